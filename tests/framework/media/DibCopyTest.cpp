// The copies, fills and colour searches of CDibG, against the drawing rules' own cases and
// against a per-pixel model of the rules on random rectangles that reach past both buffers.

#include "framework/media/CDibG.h"

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/Exceptions.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/media/RowOrderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

// A picture as plain rows, independent of the buffer's row order.
struct Picture {
    int32_t w = 0;
    int32_t h = 0;
    std::vector<uint8_t> px;
    uint8_t &at(int32_t x, int32_t y) { return px[static_cast<size_t>(y * w + x)]; }
    bool Holds(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool operator==(const Picture &) const = default;
};

Picture Read(const CDibG &dib) {
    Picture p{dib.GetWidth(), dib.GetHeight(), {}};
    for (int32_t y = 0; y < p.h; ++y) {
        for (int32_t x = 0; x < p.w; ++x) {
            p.px.push_back(dib.GetPixel(x, y));
        }
    }
    return p;
}

void Write(CDibG &dib, const Picture &p) {
    for (int32_t y = 0; y < p.h; ++y) {
        for (int32_t x = 0; x < p.w; ++x) {
            *dib.GetPixelAddress(x, y) = p.px[static_cast<size_t>(y * p.w + x)];
        }
    }
}

void Put(Picture &dest, int64_t x, int64_t y, uint8_t value, bool transparent) {
    if (!transparent || value != 0) {
        dest.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = value;
    }
}

// A whole number from lo to hi, both included.
int Pick(std::mt19937 &random, int lo, int hi) {
    return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1));
}

// Fills the buffer with random pixels, about a third of them 0, and answers them.
Picture Scatter(CDibG &dib, std::mt19937 &random) {
    Picture p = Read(dib);
    for (auto &v : p.px) {
        v = random() % 3 == 0 ? 0 : static_cast<uint8_t>(Pick(random, 1, 255));
    }
    Write(dib, p);
    return p;
}

// ---- The model: each destination pixel and the source pixel the rules give it. A source pixel
// outside the source buffer (or, for the mirrored forms, outside the source rectangle) leaves
// the destination pixel as it was. ----

XRect ClipOf(const Picture &dest, const std::optional<XRect> &clip) {
    XRect d(0, 0, dest.w, dest.h);
    return clip ? d.Intersect(*clip) : d;
}

void ModelStraight(Picture &dest, Picture &src, XPoint a, XPoint b, XSize size,
                   const std::optional<XRect> &clip, bool transparent) {
    const XRect area = XRect(b, size).Intersect(ClipOf(dest, clip));
    const XRect from(a, size);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const XPoint q(x - b.x + a.x, y - b.y + a.y);
            if (from.Contains(q) && src.Holds(q.x, q.y)) {
                Put(dest, x, y, src.at(q.x, q.y), transparent);
            }
        }
    }
}

void ModelMirrored(Picture &dest, Picture &src, XPoint a, XPoint b, XSize size,
                   const std::optional<XRect> &clip, uint32_t flags) {
    const XRect area = XRect(b, size).Intersect(ClipOf(dest, clip));
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            int32_t cx = x - b.x, cy = y - b.y; // within the rectangle
            if (flags & CDibG::kMirror) {
                cx = size.width - 1 - cx;
            }
            if (flags & CDibG::kFlip) {
                cy = size.height - 1 - cy;
            }
            if (src.Holds(a.x + cx, a.y + cy)) {
                Put(dest, x, y, src.at(a.x + cx, a.y + cy), flags & CDibG::kTransparent);
            }
        }
    }
}

void ModelMirroredScale(Picture &dest, Picture &src, const XRect &dr, const XRect &sr,
                        const std::optional<XRect> &clip, uint32_t flags) {
    const int32_t w = sr.Width(), h = sr.Height();
    if (dr.Width() <= 0 || dr.Height() <= 0 || w <= 0 || h <= 0) {
        return;
    }
    const int64_t fx = (int64_t{w} * 65536) / dr.Width();
    const int64_t fy = (int64_t{h} * 65536) / dr.Height();
    const XRect d = dr.Intersect(ClipOf(dest, clip));
    if (d.IsEmpty()) {
        return;
    }
    // Positions count from the whole destination rectangle's corner, however it is cut.
    const bool mirror = flags & CDibG::kMirror, flip = flags & CDibG::kFlip;
    for (int32_t y = d.top; y < d.bottom; ++y) {
        const int64_t rowPos =
            flip ? (h - 1) * int64_t{65536} - (y - dr.top) * fy : (y - dr.top) * fy;
        const int64_t row = std::min<int64_t>(rowPos / 65536, h - 1);
        for (int32_t x = d.left; x < d.right; ++x) {
            const int64_t index = std::min<int64_t>(((x - dr.left) * fx) >> 16, w);
            const int64_t column = mirror ? w - 1 - index : index;
            if (row >= 0 && column >= 0 && column < w &&
                src.Holds(sr.left + column, sr.top + row)) {
                Put(dest, x, y,
                    src.at(static_cast<int32_t>(sr.left + column),
                           static_cast<int32_t>(sr.top + row)),
                    flags & CDibG::kTransparent);
            }
        }
    }
}

// Plain scaled copies are left out of the model: their mapping is checked on hand-worked cases,
// and on random rectangles only for what any mapping must keep (ScaledCopyStaysInsideItsArea).
bool IsPlainScale(const XRect &d, const XRect &s, uint32_t flags) {
    return (flags & 6) == 0 && d.Size() != s.Size();
}

void ModelCopyBits(Picture &dest, Picture &src, const XRect &d, const XRect &s,
                   const std::optional<XRect> &clip, uint32_t flags) {
    if ((flags & 6) == 0) {
        ModelStraight(dest, src, s.TopLeft(), d.TopLeft(), s.Size(), clip, flags & 1);
    } else if (d.Size() == s.Size()) {
        ModelMirrored(dest, src, s.TopLeft(), d.TopLeft(), s.Size(), clip, flags);
    } else {
        ModelMirroredScale(dest, src, d, s, clip, flags);
    }
}

// What any scaled copy must keep, whatever its mapping: pixels outside the destination
// rectangle or the clip stay as they were, and a pixel it changes takes a value found in the
// part of the source rectangle inside the source (never 0 when the copy is transparent).
void ExpectScaledCopyInside(const Picture &after, const Picture &before, Picture &src, XRect d,
                            XRect s, const std::optional<XRect> &clip, bool transparent) {
    d.Normalize();
    s.Normalize();
    const XRect area = d.Intersect(ClipOf(before, clip));
    std::vector<bool> inSource(256, false);
    // A source rectangle with no width (or height) steps by 0 and so repeats its first column
    // (or row).
    s.right = std::max(s.right, s.left + 1);
    s.bottom = std::max(s.bottom, s.top + 1);
    const XRect readable = s.Intersect(XRect(0, 0, src.w, src.h));
    for (int32_t y = readable.top; y < readable.bottom; ++y) {
        for (int32_t x = readable.left; x < readable.right; ++x) {
            inSource[src.at(x, y)] = true;
        }
    }
    for (int32_t y = 0; y < before.h; ++y) {
        for (int32_t x = 0; x < before.w; ++x) {
            const size_t i = static_cast<size_t>(y * before.w + x);
            if (after.px[i] == before.px[i]) {
                continue;
            }
            ASSERT_TRUE(area.Contains(XPoint(x, y))) << "changed outside: " << x << "," << y;
            ASSERT_TRUE(inSource[after.px[i]]) << "not from the source: " << x << "," << y;
            ASSERT_FALSE(transparent && after.px[i] == 0) << x << "," << y;
        }
    }
}

class DibCopyTest : public dibtest::RowOrderTest {
protected:
    // A buffer whose pixel (x, y) is 10 y + x + 1 (or the given picture).
    static std::unique_ptr<CDibG> Make(int32_t w, int32_t h, uint8_t fill = 0) {
        auto dib = std::make_unique<CDibG>();
        dib->Create(w, h, nullptr);
        dib->Fill(fill);
        return dib;
    }
    static std::unique_ptr<CDibG> Numbered(int32_t w, int32_t h) {
        auto dib = Make(w, h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                *dib->GetPixelAddress(x, y) = static_cast<uint8_t>(10 * y + x + 1);
            }
        }
        return dib;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothRowOrders, DibCopyTest, ::testing::Bool(), dibtest::RowOrderName);

TEST_P(DibCopyTest, StraightCopyFromANegativeDestinationPoint) {
    auto src = Numbered(8, 6);
    auto dest = Make(8, 6, 0xEE);
    dest->StraightCopy(*src, XPoint(0, 0), XPoint(-3, -2), XSize(8, 6), nullptr);
    EXPECT_EQ(dest->GetPixel(0, 0), 24); // source (3, 2)
    EXPECT_EQ(dest->GetPixel(4, 3), 58); // source (7, 5)
    EXPECT_EQ(dest->GetPixel(5, 0), 0xEE);
    EXPECT_EQ(dest->GetPixel(0, 4), 0xEE);
}

TEST_P(DibCopyTest, StraightCopyStopsAtTheNarrowerBuffer) {
    // A source of 5 columns copied from (0, 0) to (-3, 0) with a 10-wide rectangle holds only
    // columns 3 and 4 for the destination: nothing past the source's last column is read.
    auto src = Numbered(5, 1);
    auto dest = Make(12, 1, 0xEE);
    dest->StraightCopy(*src, XPoint(0, 0), XPoint(-3, 0), XSize(10, 1), nullptr);
    EXPECT_EQ(dest->GetPixel(0, 0), 4);
    EXPECT_EQ(dest->GetPixel(1, 0), 5);
    EXPECT_EQ(dest->GetPixel(2, 0), 0xEE);
}

TEST_P(DibCopyTest, ScaledCopyDoublesEveryPixel) {
    auto src = Numbered(10, 10);
    auto dest = Make(20, 20);
    dest->ScaleCopy(*src, XRect(0, 0, 20, 20), XRect(0, 0, 10, 10), nullptr);
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            ASSERT_EQ(dest->GetPixel(x, y), src->GetPixel(x / 2, y / 2)) << x << "," << y;
        }
    }
}

// Scaled copies of one row (source pixels 1, 2, 3, ...): each destination pixel takes the source
// pixel its position falls in at the ratio of the two rectangles, and a clip or a destination
// that starts off the buffer keeps every pixel where the unclipped copy puts it.
TEST_P(DibCopyTest, ScaledCopiesTakeThePixelTheirPositionFallsIn) {
    struct Case {
        const char *name;
        int32_t sourceWidth;
        int32_t destWidth;
        XRect dest;
        XRect source;
        std::optional<XRect> clip;
        std::vector<uint8_t> expected;
    };
    const std::vector<Case> cases = {
        {"doubled", 4, 8, XRect(0, 0, 8, 1), XRect(0, 0, 4, 1), {}, {1, 1, 2, 2, 3, 3, 4, 4}},
        {"doubled, clipped",
         4,
         8,
         XRect(0, 0, 8, 1),
         XRect(0, 0, 4, 1),
         XRect(2, 0, 6, 1),
         {0, 0, 2, 2, 3, 3, 0, 0}},
        {"doubled from off the left",
         4,
         4,
         XRect(-2, 0, 6, 1),
         XRect(0, 0, 4, 1),
         {},
         {2, 2, 3, 3}},
        {"doubled, clipped at an odd column",
         4,
         8,
         XRect(0, 0, 8, 1),
         XRect(0, 0, 4, 1),
         XRect(1, 0, 7, 1),
         {0, 1, 2, 2, 3, 3, 4, 0}},
        {"halved", 8, 4, XRect(0, 0, 4, 1), XRect(0, 0, 8, 1), {}, {1, 3, 5, 7}},
        {"halved, clipped",
         8,
         4,
         XRect(0, 0, 4, 1),
         XRect(0, 0, 8, 1),
         XRect(1, 0, 3, 1),
         {0, 3, 5, 0}},
        // The step is 16.16 fixed point, cut: 2 / 6 steps by 0x5555, so the fourth pixel
        // (0xFFFF) still falls in the first source pixel.
        {"tripled from the middle",
         6,
         6,
         XRect(0, 0, 6, 1),
         XRect(2, 0, 4, 1),
         {},
         {3, 3, 3, 3, 4, 4}},
        {"two thirds", 6, 4, XRect(0, 0, 4, 1), XRect(0, 0, 6, 1), {}, {1, 2, 4, 5}},
        {"two thirds, clipped",
         6,
         4,
         XRect(0, 0, 4, 1),
         XRect(0, 0, 6, 1),
         XRect(1, 0, 4, 1),
         {0, 2, 4, 5}},
    };
    for (const Case &c : cases) {
        auto src = Numbered(c.sourceWidth, 1);
        auto dest = Make(c.destWidth, 1);
        dest->CopyBits(*src, c.dest, c.source, c.clip ? &*c.clip : nullptr, 0);
        EXPECT_EQ(Read(*dest).px, c.expected) << c.name;
    }

    // Down the rows the same: a 2 x 2 source doubled, its top row starting off the buffer.
    auto src = Numbered(2, 2); // 1 2 / 11 12
    auto dest = Make(4, 3);
    dest->CopyBits(*src, XRect(0, -1, 4, 3), XRect(0, 0, 2, 2), nullptr, 0);
    EXPECT_EQ(Read(*dest).px, (std::vector<uint8_t>{1, 1, 2, 2, 11, 11, 12, 12, 11, 11, 12, 12}));
}

TEST_P(DibCopyTest, MirroredCopiesReverseWithinTheSourceRectangle) {
    auto src = Make(8, 2);
    const uint8_t row[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int32_t x = 0; x < 8; ++x) {
        *src->GetPixelAddress(x, 0) = row[x];
        *src->GetPixelAddress(x, 1) = static_cast<uint8_t>(row[x] + 10);
    }
    auto dest = Make(4, 2);
    dest->CopyBits(*src, XRect(0, 0, 4, 1), XRect(0, 0, 4, 1), nullptr, CDibG::kMirror);
    EXPECT_EQ(Read(*dest).px, (std::vector<uint8_t>{4, 3, 2, 1, 0, 0, 0, 0}));

    // Away from the origin the mirror stays inside the rectangle (5-8 read backwards).
    dest->CopyBits(*src, XRect(0, 0, 4, 2), XRect(4, 0, 8, 2), nullptr,
                   CDibG::kMirror | CDibG::kFlip);
    EXPECT_EQ(Read(*dest).px, (std::vector<uint8_t>{18, 17, 16, 15, 8, 7, 6, 5}));
}

TEST_P(DibCopyTest, TransparentCopiesOfEmptySourcesChangeNothing) {
    for (const XPoint at : {XPoint(4, 1), XPoint(3, 1)}) { // word path, byte path
        auto src = Make(16, 4, 0);
        auto dest = Numbered(24, 6);
        const Picture before = Read(*dest);
        dest->StraightCopyTransparent(*src, XPoint(0, 0), at, XSize(16, 4), nullptr);
        EXPECT_EQ(Read(*dest), before) << at.x;
        dest->CopyBits(*src, XRect(at, XSize(12, 3)), XRect(0, 0, 16, 4), nullptr,
                       CDibG::kTransparent);
        EXPECT_EQ(Read(*dest), before) << at.x;
    }
}

TEST_P(DibCopyTest, OverlappingCopiesWithinOneBufferMoveThePicture) {
    for (uint32_t flags : {0u, CDibG::kTransparent}) {
        for (const XPoint to : {XPoint(2, 1), XPoint(-1, -1), XPoint(3, 0), XPoint(-2, 0)}) {
            auto dib = Numbered(9, 7);
            Picture expected = Read(*dib);
            Picture source = expected;
            ModelStraight(expected, source, XPoint(1, 1), XPoint(1, 1) + to, XSize(6, 5),
                          std::nullopt, flags != 0);
            dib->CopyBits(*dib, XRect(XPoint(1, 1) + to, XSize(6, 5)), XRect(1, 1, 7, 6), nullptr,
                          flags);
            EXPECT_EQ(Read(*dib), expected) << to.x << "," << to.y << " flags " << flags;
        }
    }
}

TEST_P(DibCopyTest, RandomRectanglesMatchThePerPixelRules) {
    std::mt19937 random(GetParam() ? 7 : 8);
    auto pick = [&](int lo, int hi) { return Pick(random, lo, hi); };
    for (int round = 0; round < 3000; ++round) {
        auto src = Make(pick(1, 37), pick(1, 23));
        auto dest = Make(pick(1, 41), pick(1, 29));
        Picture srcPicture = Scatter(*src, random);
        Picture expected = Read(*dest);
        for (auto &v : expected.px) {
            v = static_cast<uint8_t>(pick(0, 255));
        }
        Write(*dest, expected);

        auto rect = [&](int w, int h) {
            const int l = pick(-w / 2 - 4, w + 2), t = pick(-h / 2 - 4, h + 2);
            // Mostly a size of their own; sometimes the size of the other rectangle.
            return XRect(l, t, l + pick(0, w + 6), t + pick(0, h + 6));
        };
        const XRect s = rect(src->GetWidth(), src->GetHeight());
        XRect d = rect(dest->GetWidth(), dest->GetHeight());
        if (round % 3 == 0) {
            d = XRect(d.TopLeft(), s.Size());
        }
        std::optional<XRect> clip;
        if (round % 2 == 0) {
            clip = rect(dest->GetWidth(), dest->GetHeight());
        }
        const uint32_t flags = static_cast<uint32_t>(pick(0, 7));
        if (IsPlainScale(d, s, flags)) {
            dest->CopyBits(*src, d, s, clip ? &*clip : nullptr, flags);
            ExpectScaledCopyInside(Read(*dest), expected, srcPicture, d, s, clip, flags & 1);
            if (HasFailure()) {
                FAIL() << "round " << round << " flags " << flags << " src " << s.left << ","
                       << s.top << "," << s.right << "," << s.bottom << " dest " << d.left << ","
                       << d.top << "," << d.right << "," << d.bottom << " clip "
                       << (clip ? clip->left : 0) << "," << (clip ? clip->top : 0) << ","
                       << (clip ? clip->right : 0) << "," << (clip ? clip->bottom : 0) << " sizes "
                       << src->GetWidth() << "x" << src->GetHeight() << " " << dest->GetWidth()
                       << "x" << dest->GetHeight();
            }
            continue;
        }
        ModelCopyBits(expected, srcPicture, d, s, clip, flags);
        dest->CopyBits(*src, d, s, clip ? &*clip : nullptr, flags);
        ASSERT_EQ(Read(*dest), expected)
            << "round " << round << " flags " << flags << " src " << s.left << "," << s.top << ","
            << s.right << "," << s.bottom << " dest " << d.left << "," << d.top << "," << d.right
            << "," << d.bottom;
    }
}

// A clip only cuts a copy: inside it every pixel is the one the unclipped copy puts there, for
// every form of copy, scaled, mirrored and flipped ones included.
TEST_P(DibCopyTest, ClippedCopiesShowTheUnclippedCopysPixels) {
    std::mt19937 random(GetParam() ? 11 : 12);
    auto pick = [&](int lo, int hi) { return Pick(random, lo, hi); };
    for (int round = 0; round < 2000; ++round) {
        auto src = Make(pick(1, 19), pick(1, 13));
        Scatter(*src, random);
        auto whole = Make(pick(1, 29), pick(1, 17), 0xEE);
        auto clipped = Make(whole->GetWidth(), whole->GetHeight(), 0xEE);
        auto rect = [&](int w, int h) {
            const int l = pick(-w / 2 - 2, w), t = pick(-h / 2 - 2, h);
            return XRect(l, t, l + pick(1, w + 6), t + pick(1, h + 6));
        };
        const XRect s = rect(src->GetWidth(), src->GetHeight());
        const XRect d = rect(whole->GetWidth(), whole->GetHeight());
        const XRect clip = rect(whole->GetWidth(), whole->GetHeight());
        const uint32_t flags = static_cast<uint32_t>(pick(0, 7));
        whole->CopyBits(*src, d, s, nullptr, flags);
        clipped->CopyBits(*src, d, s, &clip, flags);
        const Picture a = Read(*whole);
        const Picture b = Read(*clipped);
        for (int32_t y = 0; y < a.h; ++y) {
            for (int32_t x = 0; x < a.w; ++x) {
                const size_t i = static_cast<size_t>(y * a.w + x);
                ASSERT_EQ(b.px[i], clip.Contains(XPoint(x, y)) ? a.px[i] : 0xEE)
                    << "round " << round << " flags " << flags << " at " << x << "," << y << " src "
                    << s.left << "," << s.top << "," << s.right << "," << s.bottom << " dest "
                    << d.left << "," << d.top << "," << d.right << "," << d.bottom << " clip "
                    << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom;
            }
        }
    }
}

TEST_P(DibCopyTest, FillsAndWholeBufferCopies) {
    auto dib = Make(5, 3, 7);
    EXPECT_EQ(Read(*dib).px, std::vector<uint8_t>(15, 7));
    dib->FillRect(dib->GetBounds(), 1);
    const Picture p = Read(*dib);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(dib->GetPixel(x, y), (x < 4 && y < 2) ? 1 : 7) << x << "," << y;
        }
    }
    dib->FillRect(XRect(-10, -10, 2, 1), 3);
    EXPECT_EQ(dib->GetPixel(1, 0), 3);
    EXPECT_EQ(dib->GetPixel(2, 0), 1);

    auto copy = std::make_unique<CDibG>();
    copy->CopyFrom(*dib, false);
    EXPECT_EQ(Read(*copy), Read(*dib));
    auto other = Make(4, 3, 9);
    const Picture before = Read(*other);
    other->Assign(*dib); // sizes differ: nothing
    EXPECT_EQ(Read(*other), before);
    auto same = Make(5, 3, 0);
    same->Assign(*dib);
    EXPECT_EQ(Read(*same), Read(*dib));

    CDibG empty;
    auto tiny = std::make_unique<CDibG>();
    EXPECT_THROW(tiny->CopyFrom(empty, false), CMemoryException);
}

TEST_P(DibCopyTest, CopyFromWithColoursTakesTheHeadersColours) {
    CDibG a(1), b(1);
    a.Create(4, 2, nullptr);
    b.Create(4, 2, nullptr);
    platform::BitmapInfo *header = const_cast<platform::BitmapInfo *>(a.GetHeader());
    header->SetQuad(5, platform::RgbQuad{1, 2, 3, 0});
    b.CopyFrom(a, false);
    EXPECT_NE(b.GetHeader()->Quad(5), (platform::RgbQuad{1, 2, 3, 0}));
    b.CopyFrom(a, true);
    EXPECT_EQ(b.GetHeader()->Quad(5), (platform::RgbQuad{1, 2, 3, 0}));
}

TEST(DibColorSearchTest, NearestColoursAvoidTheReservedEntries) {
    platform::PaletteDisplay::Instance().Reset();
    CPalId palette;
    std::vector<uint8_t> rgb(768, 0);
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        rgb[i * 3] = r, rgb[i * 3 + 1] = g, rgb[i * 3 + 2] = b;
    };
    for (int i = 10; i < 246; ++i) {
        set(i, 100, 100, 100);
    }
    set(40, 200, 10, 10);
    set(41, 10, 200, 10);
    set(42, 10, 200, 10); // the same colour again: the lower index wins
    palette.SetRGBColors(rgb.data());
    CDibG::SetGlobalColors(&palette);

    EXPECT_EQ(CDibG::FindNearestColor(XRGBColor(255, 0, 0)), 40); // never the static red (249)
    EXPECT_EQ(CDibG::FindNearestColor(XRGBColor(0, 255, 0)), 41);
    EXPECT_EQ(CDibG::FindNearestColor(kBlack), 40); // 220 away, never the static black
    EXPECT_EQ(CDibG::FindNearestColor(kWhite), 10);
    EXPECT_EQ(CDibG::FindNearestColorAll(XRGBColor(255, 0, 0)), 249);
    EXPECT_EQ(CDibG::FindNearestColorAll(kBlack), 1);       // dark red: index 0 is never chosen
    EXPECT_EQ(CDibG::FindColor(XRGBColor(255, 0, 0)), 249); // exact, even among the reserved
    EXPECT_EQ(CDibG::FindColor(XRGBColor(192, 192, 192)), 7);
    EXPECT_EQ(CDibG::FindColor(kBlack), 40); // index 0 is skipped, so the nearest
    EXPECT_EQ(CDibG::FindColor(XRGBColor(10, 200, 10)), 41);

    std::mt19937 random(3);
    for (int k = 0; k < 500; ++k) {
        const uint8_t found = CDibG::FindNearestColor(XRGBColor(static_cast<uint8_t>(random()),
                                                                static_cast<uint8_t>(random()),
                                                                static_cast<uint8_t>(random())));
        ASSERT_GE(found, 10);
        ASSERT_LE(found, 245);
    }
}
