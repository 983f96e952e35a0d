/*
 * Decodes run-length coded 8-bit pictures into guarded memory areas and checks the pixels, the
 * clipping and the bytes that must stay untouched. Encoded wraps bare code bytes and a decoder,
 * while Canvas supplies the target rows and reads them back in picture coordinates. Short
 * hand-written streams fix the basic rules, and seeded random ones compare the fast and clipped
 * paths with a picture or a plain reference decoder. The tests in between build PCX and GCD
 * headers, damage single fields and expect the data classes to refuse them.
 */
#include "framework/media/XPcxBits.h"

#include "framework/media/XGcdPcxData.h"
#include "framework/media/XPcxData.h"
#include "platform/Exceptions.h"
#include "tests/support/ByteWriter.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using imagewriter::Picture;
using testsupport::ByteWriter;

namespace {

// Canvases start out filled with this value, and a pixel that still holds it counts as not
// written. The hand-written streams therefore avoid 238 as a pixel value.
constexpr uint8_t kUntouched = 0xEE;

// Decode passes each value through a table, and this one changes nothing. It is static so that the
// returned pointer stays valid.
uint8_t *IdentityTable() {
    static uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
    }
    return table;
}

// A destination of `width` x `height` with rows of `stride` bytes, surrounded by guard bytes
// that must never be written. Rows run top-down, or bottom-up with `bottomUp`.
struct Canvas {
    static constexpr size_t kGuard = 64;

    // The guard lies once before and once after all rows: for 3 rows of 4 bytes the vector has 64
    // + 12 + 64 bytes.
    Canvas(int32_t w, int32_t h, int32_t rowBytes, bool upward = false)
        : width(w), height(h), stride(rowBytes), bottomUp(upward),
          bytes(kGuard * 2 + static_cast<size_t>(rowBytes) * h, kUntouched) {}

    XPixelRows Rows() {
        XPixelRows rows;
        rows.width = width;
        rows.height = height;
        // For a bottom-up area the first picture row is the last in memory and the step is
        // negative. With 3 rows of 4 bytes, the rows start at 72, 68 and 64.
        rows.rowStep = bottomUp ? -stride : stride;
        rows.bits =
            bytes.data() + kGuard + (bottomUp ? static_cast<size_t>(stride) * (height - 1) : 0);
        return rows;
    }
    // Takes picture coordinates with y = 0 at the top for both directions, so tests need not know
    // how the rows are stored.
    uint8_t At(int32_t x, int32_t y) const {
        const int32_t row = bottomUp ? height - 1 - y : y;
        return bytes[kGuard + static_cast<size_t>(row) * stride + static_cast<size_t>(x)];
    }
    // Looks only at the 64 bytes at each end. Writes into the padding between rows do not show up
    // here; a test that cares has to look at bytes itself.
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != kUntouched || bytes[bytes.size() - 1 - i] != kUntouched) {
                return false;
            }
        }
        return true;
    }

    int32_t width;
    int32_t height;
    int32_t stride;
    bool bottomUp;
    std::vector<uint8_t> bytes;
};

// A decoder over bare encoded rows.
struct Encoded {
    // The arguments of bits are the offset of the codes from the base, their length, width,
    // height, bits per pixel and bytes per line. SetBase then supplies the address the offset
    // counts from.
    Encoded(std::vector<uint8_t> codes, int16_t w, int16_t h, int32_t bytesPerLine)
        : bytes(std::move(codes)),
          bits(0, static_cast<int32_t>(bytes.size()), w, h, 8, bytesPerLine) {
        bits.SetBase(bytes.data());
    }
    // Using the same rectangle as source and destination asks for the picture unclipped, provided
    // the canvas is at least that large.
    void DecodeWhole(Canvas &canvas) {
        const XRect whole(0, 0, bits.GetWidth(), bits.GetHeight());
        bits.Decode(canvas.Rows(), whole, whole, IdentityTable());
    }

    // Must stay declared before bits, because members are initialised in this order and bits takes
    // its length from this vector.
    std::vector<uint8_t> bytes;
    XPcxBits bits;
};

// The same seed gives the same picture on every run, so a failure can be repeated. About two
// pixels in three are 200, which produces the runs.
Picture RandomPicture(int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 random(seed);
    Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (auto &value : picture.pixels) {
        // Long runs and values above 191, which must be coded as runs.
        value = random() % 3 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(200);
    }
    return picture;
}

} // namespace

TEST(XPcxBitsTest, CodeBytesDecodeToValuesAndRuns) {
    struct Case {
        const char *name;
        std::vector<uint8_t> codes;
        int16_t width;
        std::vector<uint8_t> row;
    };
    // A byte from 0xC0 up holds a count in its low six bits and is followed by the value; a lower
    // byte stands for itself. So 191 is the largest plain value, {0xC3, 0xC8} gives three times
    // 200, and 0xFF starts a run of 63.
    const std::vector<Case> cases = {
        {"literal values", {1, 2, 191, 0}, 4, {1, 2, 191, 0}},
        {"run of 0 consumes its value", {0xC0, 7, 1, 2, 3, 4}, 4, {1, 2, 3, 4}},
        {"run of 1", {0xC1, 5, 0xC3, 0xC8}, 4, {5, 0xC8, 0xC8, 0xC8}},
        {"run of 63 zeros", {0xFF, 0}, 63, std::vector<uint8_t>(63, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Encoded image(c.codes, c.width, 1, c.width);
        // Rounds the row up to a multiple of four, so 63 pixels get rows of 64 bytes.
        Canvas canvas(c.width, 1, (c.width + 3) & ~3);
        image.DecodeWhole(canvas);
        for (int32_t x = 0; x < c.width; ++x) {
            EXPECT_EQ(canvas.At(x, 0), c.row[static_cast<size_t>(x)]) << "column " << x;
        }
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

TEST(XPcxBitsTest, PaddingValuesLandInRowPaddingOnlyWhenTheAreaIsAsWide) {
    // 3 x 1 with 4 bytes per line: the fourth value is padding.
    Encoded image({1, 2, 3, 9}, 3, 1, 4);
    // The area is exactly as wide as the picture, so the fourth value falls into the padding of
    // the 4-byte row, where it may be written.
    Canvas exact(3, 1, 4);
    image.DecodeWhole(exact);
    EXPECT_EQ(exact.bytes[Canvas::kGuard + 3], 9);

    // Into a wider area the padding would cover a visible pixel, so it is left out.
    Canvas wider(5, 1, 8);
    image.DecodeWhole(wider);
    EXPECT_EQ(wider.At(2, 0), 3);
    EXPECT_EQ(wider.At(3, 0), kUntouched);
}

TEST(XPcxBitsTest, RunsStopAtTheRowEndAndDataThatEndsEarlyLeavesTheRest) {
    // A run of 5 in a 2-value row stops at the row's end; the next row starts at the next code.
    Encoded crossing({0xC5, 9, 1, 2}, 2, 2, 2);
    // The canvas is one pixel wider than the picture, so it fits at both positions. Unshifted it
    // takes the fast path, shifted by one the clipped path, and both must drop the three surplus
    // nines.
    for (const int32_t left : {0, 1}) {
        SCOPED_TRACE(left == 0 ? "fast path" : "clipped path");
        Canvas canvas(3, 2, 4);
        crossing.bits.Decode(canvas.Rows(), XRect(0, 0, 2, 2), XRect(left, 0, left + 2, 2),
                             IdentityTable());
        EXPECT_EQ(canvas.At(left, 0), 9);
        EXPECT_EQ(canvas.At(left + 1, 0), 9);
        EXPECT_EQ(canvas.At(left, 1), 1);
        EXPECT_EQ(canvas.At(left + 1, 1), 2);
    }

    // Data that ends in the middle of the second row, then a run without its value byte.
    for (const auto &codes :
         {std::vector<uint8_t>{1, 2, 3, 4, 5}, std::vector<uint8_t>{1, 2, 3, 4, 5, 0xC2}}) {
        // The picture claims 3 x 3 but only five values exist, so the last one is at (1, 1). The
        // lone 0xC2 of the second stream has no value to repeat and must write nothing.
        Encoded cut(codes, 3, 3, 3);
        Canvas canvas(3, 3, 4);
        cut.DecodeWhole(canvas);
        EXPECT_EQ(canvas.At(2, 0), 3);
        EXPECT_EQ(canvas.At(1, 1), 5);
        EXPECT_EQ(canvas.At(2, 1), kUntouched);
        EXPECT_EQ(canvas.At(0, 2), kUntouched);
        Canvas clipped(3, 3, 4);
        // Source corner (1, 1) lands on (0, 0), so the last existing value, 5, shows up there and
        // its missing neighbour stays untouched.
        cut.bits.Decode(clipped.Rows(), XRect(1, 1, 3, 3), XRect(0, 0, 2, 2), IdentityTable());
        EXPECT_EQ(clipped.At(0, 0), 5);
        EXPECT_EQ(clipped.At(1, 0), kUntouched);
        EXPECT_TRUE(clipped.GuardsIntact());
    }
}

TEST(XPcxBitsTest, ClippedRectanglesMatchTheWholePicture) {
    const Picture picture = RandomPicture(23, 17, 7);
    // One more than the width, so every coded row ends in a padding value that must not show up as
    // a pixel.
    const int32_t bytesPerLine = 24;
    Encoded image(imagewriter::EncodeRows(picture, bytesPerLine), 23, 17, bytesPerLine);
    EXPECT_FALSE(image.bits.HasRowTable());

    Canvas whole(23, 17, 24);
    image.DecodeWhole(whole);
    EXPECT_FALSE(image.bits.HasRowTable()); // the fast path needs no row table
    for (int32_t y = 0; y < 17; ++y) {
        for (int32_t x = 0; x < 23; ++x) {
            ASSERT_EQ(whole.At(x, y), picture.At(x, y)) << x << "," << y;
        }
    }

    // Each draw is its own statement, which fixes the order of the random calls and so makes the
    // 200 cases repeatable.
    std::mt19937 random(11);
    for (int i = 0; i < 200; ++i) {
        const bool bottomUp = i % 2 == 1;
        // Source rectangles partly outside the picture, destinations partly outside the area.
        const int32_t sx = static_cast<int32_t>(random() % 30) - 4;
        const int32_t sy = static_cast<int32_t>(random() % 24) - 4;
        // Width and height can be 0, and the ranges also allow rectangles wholly outside, so empty
        // sources and destinations are covered too.
        const int32_t w = static_cast<int32_t>(random() % 26);
        const int32_t h = static_cast<int32_t>(random() % 20);
        const int32_t dx = static_cast<int32_t>(random() % 30) - 6;
        const int32_t dy = static_cast<int32_t>(random() % 24) - 6;
        const XRect source(sx, sy, sx + w, sy + h);
        const XRect dest(dx, dy, dx + w, dy + h);
        Canvas canvas(20, 15, 20, bottomUp);
        image.bits.Decode(canvas.Rows(), source, dest, IdentityTable());
        ASSERT_TRUE(canvas.GuardsIntact()) << i;

        // The source is clipped to the picture; its clipped corner lands on the destination's.
        const XRect clip = source.Intersect(XRect(0, 0, 23, 17));
        for (int32_t y = 0; y < 15; ++y) {
            for (int32_t x = 0; x < 20; ++x) {
                const int32_t px = x - dx + clip.left;
                const int32_t py = y - dy + clip.top;
                // dest.Contains already keeps px and py from falling below the clipped corner, so
                // only the right and bottom edges need a test.
                const bool written = dest.Contains(XPoint(x, y)) && !clip.IsEmpty() &&
                                     px < clip.right && py < clip.bottom;
                ASSERT_EQ(canvas.At(x, y), written ? picture.At(px, py) : kUntouched)
                    << "case " << i << " at " << x << "," << y;
            }
        }
    }
    // The clipped path needs to find the start of a row, so the table appears with the first such
    // decode. It takes 4 bytes for each of the 17 rows, 68 in all.
    EXPECT_TRUE(image.bits.HasRowTable());
    EXPECT_EQ(image.bits.MemorySize(), 17 * 4);
}

TEST(XPcxBitsTest, ImagesOfOtherDepthsDrawNothing) {
    std::vector<uint8_t> codes(64, 7);
    // At 24 bits, 4 pixels need 12 bytes per line, and 64 codes are more than the 48 required. The
    // header values are consistent, so the depth alone is what stops the drawing.
    XPcxBits bits(0, 64, 4, 4, 24, 12);
    bits.SetBase(codes.data());
    Canvas canvas(4, 4, 4);
    bits.Decode(canvas.Rows(), XRect(0, 0, 4, 4), XRect(0, 0, 4, 4), IdentityTable());
    EXPECT_EQ(canvas.At(0, 0), kUntouched);
}

// ---- Headers ----------------------------------------------------------------------------------

namespace {

// Builds a complete PCX file with its upper left corner at (3, -2), so tests can tell the origin
// from the default of zero and see that the size is taken from corner differences.
std::vector<uint8_t> PcxBytes(int32_t w, int32_t h, int32_t bytesPerLine) {
    std::array<imagewriter::Rgb, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 2, 3};
    }
    imagewriter::PcxOptions options;
    options.bytesPerLine = bytesPerLine;
    options.xMin = 3;
    options.yMin = -2;
    return imagewriter::WritePcx(RandomPicture(w, h, 3), palette, options);
}

// Overwrites a 16-bit header field, low byte first. offset + 1 must still lie inside the vector.
void Patch16(std::vector<uint8_t> &bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

TEST(XPcxBitsTest, PcxHeaderGivesSizeOriginAndPalette) {
    std::vector<uint8_t> bytes = PcxBytes(37, 23, 37);
    XPcxData data(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Both corners are inclusive: an x range of 3 to 39 gives 39 - 3 + 1 = 37.
    EXPECT_EQ(data.GetWidth(), 37);
    EXPECT_EQ(data.GetHeight(), 23);
    EXPECT_EQ(data.GetBitsPerPixel(), 8);
    EXPECT_EQ(data.GetBytesPerLine(), 37);
    EXPECT_EQ(data.GetOrigin(), XPoint(3, -2));
    EXPECT_EQ(data.GetDataOffset(), 128);
    // The data size counts everything after the 128-byte header, so it includes the palette stored
    // behind the rows.
    EXPECT_EQ(data.GetDataSize(), static_cast<int32_t>(bytes.size()) - 128);
}

TEST(XPcxBitsTest, HeadersThatCannotDescribeAnImageAreRefused) {
    // A valid 8 x 4 file from which the cases below are derived by cutting it short or patching
    // fields.
    const std::vector<uint8_t> good = PcxBytes(8, 4, 8);
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
    // A 256-colour PCX file ends in a marker byte and 768 palette bytes, 769 together, and only
    // 700 are left behind the header.
    cases.push_back(
        {"no room for the palette", std::vector<uint8_t>(good.begin(), good.begin() + 128 + 700)});
    // Works on a copy, so each case differs from the valid file in a single field.
    auto patched = [&](size_t offset, uint16_t value) {
        std::vector<uint8_t> b = good;
        Patch16(b, offset, value);
        return b;
    };
    // Offset 8 holds x max; 0 is below the x min of 3 and would give a width of -2.
    cases.push_back({"x max below x min", patched(8, 0)});
    cases.push_back({"width past 32767", patched(8, 0x7FFF)});
    // Offset 66 holds the bytes per line, here one less than the 8 pixels of a row.
    cases.push_back({"fewer bytes per line than the width", patched(66, 7)});
    // Offset 65 is the plane count. Three planes of 8 bits make 24 bits per pixel, and 0xFF is -1
    // as a signed byte.
    auto planes = [&](uint8_t count) {
        std::vector<uint8_t> b = good;
        b[65] = count;
        return b;
    };
    cases.push_back({"24 bits per pixel", planes(3)});
    cases.push_back({"negative planes", planes(0xFF)});
    cases.push_back({"no planes", planes(0)});
    // 32767 x 32767 claimed by a few hundred bytes: no code stream that short can hold it.
    std::vector<uint8_t> huge = good;
    // The minima become 0 and the maxima 32766, and the bytes per line match the width, so the
    // fields agree with each other. Two code bytes yield at most 63 pixels, so this picture would
    // need about 34 million bytes.
    Patch16(huge, 4, 0);
    Patch16(huge, 6, 0);
    Patch16(huge, 8, 32766);
    Patch16(huge, 10, 32766);
    Patch16(huge, 66, 32767);
    cases.push_back({"more pixels than the data can encode", huge});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(XPcxData(c.bytes.data(), static_cast<int32_t>(c.bytes.size())),
                     CResourceException);
    }
    EXPECT_THROW(XPcxData(nullptr, 0), CResourceException);
}

TEST(XPcxBitsTest, GcdHeaderInEitherByteOrder) {
    const Picture picture = RandomPicture(10, 6, 5);
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        imagewriter::GcdOptions options;
        options.bigEndian = big;
        // A negative value and one above 255 show whether sign and byte order survive in both
        // variants.
        options.originX = -4;
        options.originY = 300;
        options.gap = 6;
        const std::vector<uint8_t> bytes = imagewriter::WriteGcd(picture, 0x01020304, options);
        // Our machine is little-endian: a big-endian archive is the swapped one.
        const XGcdHeader header =
            XGcdHeader::Read(bytes.data(), static_cast<int32_t>(bytes.size()), big);
        // The extension counts what follows the first 32 bytes: 36 bytes of the second half and
        // the gap of 6. The pixel data therefore starts at 32 + 42 = 74, which is the 68 + 6
        // checked below.
        EXPECT_EQ(header.headerExtension, 36 + 6);
        EXPECT_EQ(header.width, 10);
        EXPECT_EQ(header.height, 6);
        EXPECT_EQ(header.origin, XPoint(-4, 300));
        EXPECT_EQ(header.bitsPerPixel, 8);
        EXPECT_EQ(header.bytesPerLine, 10);
        EXPECT_EQ(header.paletteId, 0x01020304);

        XGcdPcxData data(header, static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(data.GetDataOffset(), 68 + 6);
        // The decoder gets a copy as its base, so comparing it with the original afterwards
        // reveals any swapping done in place.
        std::vector<uint8_t> copy = bytes;
        data.SetBase(copy.data());
        Canvas canvas(10, 6, 12);
        data.Decode(canvas.Rows(), XRect(0, 0, 10, 6), XRect(0, 0, 10, 6), IdentityTable());
        EXPECT_EQ(canvas.At(9, 5), picture.At(9, 5));
        EXPECT_EQ(copy, bytes); // the resource's bytes are never changed
    }
}

TEST(XPcxBitsTest, GcdMarkerBytesSayAHalfIsAlreadyInOurOrder) {
    imagewriter::GcdOptions options;
    std::vector<uint8_t> bytes = imagewriter::WriteGcd(RandomPicture(5, 3, 1), 77, options);
    const int32_t size = static_cast<int32_t>(bytes.size());
    // Bytes 31 and 67 are the last of the 32-byte first half and the 36-byte second half; each
    // marks its own half only.
    bytes[31] = 1;
    bytes[67] = 1;
    // Written in our order and marked so: a swapped archive leaves both halves alone.
    XGcdHeader header = XGcdHeader::Read(bytes.data(), size, true);
    EXPECT_EQ(header.headerExtension, 36);
    EXPECT_EQ(header.width, 5);
    EXPECT_EQ(header.paletteId, 77);
    // Only the first half marked: the second is swapped.
    bytes[67] = 0;
    header = XGcdHeader::Read(bytes.data(), size, true);
    EXPECT_EQ(header.headerExtension, 36);
    // The width bytes 05 00 read in the other order give 0x0500, or 1280, and palette id 77 moves
    // to the top byte in the same way.
    EXPECT_EQ(header.width, 5 << 8);
    EXPECT_EQ(header.paletteId, 77 << 24);
}

TEST(XPcxBitsTest, GcdHeadersThatCannotDescribeAnImageAreRefused) {
    const std::vector<uint8_t> good = imagewriter::WriteGcd(RandomPicture(6, 4, 2), 5);
    const int32_t size = static_cast<int32_t>(good.size());
    // One byte less than the two halves together, 32 + 36 = 68.
    EXPECT_THROW(XGcdHeader::Read(good.data(), 67, false), CResourceException);

    struct Case {
        const char *name;
        size_t offset;
        uint16_t value;
    };
    const Case cases[] = {
        {"rows start past the end", 10, 0xFFF0},
        {"negative height", 36, 0xFFFF},
        {"zero width", 38, 0},
        {"fewer bytes per line than the width", 46, 5},
        {"more pixels than the data can encode", 38, 0x7FFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        Patch16(bytes, c.offset, c.value);
        // Read only unpacks the fields and accepts these values; the refusal comes from
        // XGcdPcxData. Keeping it outside the EXPECT_THROW pins down that division.
        const XGcdHeader header = XGcdHeader::Read(bytes.data(), size, false);
        EXPECT_THROW(XGcdPcxData(header, size), CResourceException);
    }
}

// Random code streams (long stretches of single values broken by runs at every offset, and
// streams cut short) against a decoder that takes one code byte at a time, with and without a
// translation, whole and clipped.
TEST(XPcxBitsTest, StretchesOfSingleValuesDecodeAsOneByteAtATime) {
    std::mt19937 random(23);
    // Maps each value to 255 minus itself, so a path that forgets the translation is noticed at
    // nearly any pixel.
    std::vector<uint8_t> reversed(256);
    for (int i = 0; i < 256; ++i) {
        reversed[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    }
    for (int trial = 0; trial < 300; ++trial) {
        const int16_t w = static_cast<int16_t>(1 + random() % 70);
        const int16_t h = static_cast<int16_t>(1 + random() % 5);
        // Up to two padding values per row, so stretches and runs also cross from pixels into
        // padding.
        const int32_t bytesPerLine = w + static_cast<int32_t>(random() % 3);
        const uint32_t runEvery = 2 + random() % 40;
        // The length is drawn independently of what the picture needs, from 0 to 19 bytes more
        // than one code per value, so many streams end early.
        std::vector<uint8_t> codes(static_cast<size_t>(random() % (bytesPerLine * h + 20)));
        for (uint8_t &c : codes) {
            // Runs of 0 to 63 or plain values up to 191. Whatever follows a run code is taken as
            // its value, even if it looks like another run code.
            c = random() % runEvery == 0 ? static_cast<uint8_t>(0xC0 + random() % 64)
                                         : static_cast<uint8_t>(random() % 0xC0);
        }
        // One byte at a time: the plane of bytes per line x height, and which of it is written.
        std::vector<int> plane(static_cast<size_t>(bytesPerLine) * h, -1);
        size_t pos = 0;
        for (int32_t y = 0; y < h && pos < codes.size(); ++y) {
            int32_t column = 0;
            while (column < bytesPerLine && pos < codes.size()) {
                const uint8_t code = codes[pos++];
                int32_t count = 1;
                uint8_t value = code;
                if (code >= 0xC0) {
                    if (pos >= codes.size()) {
                        // Leaves only the inner loop, but pos is at the end, so the outer loop
                        // stops as well and the remaining rows keep -1.
                        break;
                    }
                    value = codes[pos++];
                    // The part of a run beyond the row is dropped, not carried over: 0xC5 with two
                    // columns left writes two values. A count of 0 writes none but has still used
                    // up two bytes.
                    count = std::min(code & 0x3F, bytesPerLine - column);
                }
                for (int32_t i = 0; i < count; ++i, ++column) {
                    plane[static_cast<size_t>(y * bytesPerLine + column)] = value;
                }
            }
        }
        for (const bool translate : {false, true}) {
            const uint8_t *table = translate ? reversed.data() : IdentityTable();
            const XRect whole(0, 0, w, h);
            // Even trials decode the whole width; odd ones start at a random column, at most w -
            // 1, so at least one column is left.
            const XRect source =
                trial % 2 == 0 ? whole : XRect(static_cast<int32_t>(random() % w), 0, w, h);
            Encoded image(codes, w, h, bytesPerLine);
            Canvas canvas(w, h, bytesPerLine);
            // The destination starts at 0 whatever the source column, so canvas column x
            // corresponds to plane column source.left + x.
            image.bits.Decode(canvas.Rows(), source, XRect(0, 0, source.Width(), h), table);
            ASSERT_TRUE(canvas.GuardsIntact()) << trial;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < source.Width(); ++x) {
                    const int value =
                        plane[static_cast<size_t>(y * bytesPerLine + source.left + x)];
                    // The test for -1 must come before the lookup, since it is not a valid index
                    // into the table.
                    const int expected = value < 0 ? kUntouched : table[value];
                    ASSERT_EQ(canvas.At(x, y), expected) << "trial " << trial << " translated "
                                                         << translate << " at " << x << "," << y;
                }
            }
        }
    }
}
