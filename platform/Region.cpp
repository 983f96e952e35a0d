/*
 * Areas of whole pixels kept as horizontal bands of rows, each band holding the spans of columns
 * it covers, with right and bottom edges exclusive. Bands run from top to bottom and spans from
 * left to right; the builders, Combine and AddRect send their bands through AppendBand, which
 * drops empty ones and fuses equal neighbours. The point and box queries lean on that order and
 * that compact form. CRgn puts GDI-style calls on top: it owns at most one Region, which a Create
 * call must supply before the other calls have something to work on.
 */
#include "platform/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Callers add in 64 bits and saturate here, so an edge pushed past the range stops at the limit
// instead of wrapping: 2147483647 + 10 stays 2147483647.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Swaps edges given the wrong way round, so {10, 0, 2, 5} becomes {2, 0, 10, 5}. Equal edges stay
// equal; callers must still test for an empty rectangle.
IntRect Ordered(IntRect r) {
    if (r.left > r.right) {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom) {
        std::swap(r.top, r.bottom);
    }
    return r;
}

bool Keep(bool inA, bool inB, int32_t mode) {
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    // Combine answers RGN_COPY before it gets here, so that mode does not depend on this branch.
    default:
        return inA;
    }
}

// Whether the spans, from index `at` on, hold column x; moves `at` past the spans left of x.
bool Holds(const std::vector<Region::Span> &spans, size_t &at, int32_t x) {
    // The right edge is exclusive: the span 2 to 5 is already passed at x = 5. As `at` never moves
    // back, a caller reusing it must ask with rising x.
    while (at < spans.size() && spans[at].right <= x) {
        ++at;
    }
    return at < spans.size() && spans[at].left <= x;
}

// Cuts the row at the edges of both lists and decides cell by cell. With a = {0, 10} and b = {5,
// 15} the edges are 0, 5, 10, 15; RGN_XOR drops the shared cell 5 to 10 and leaves {0, 5} and {10,
// 15}, while RGN_OR keeps all three cells and fuses them into {0, 15}. `out` must not be one of
// the inputs, since it is cleared first.
void CombineSpans(const std::vector<Region::Span> &a, const std::vector<Region::Span> &b,
                  int32_t mode, std::vector<Region::Span> &out) {
    out.clear();
    std::vector<int32_t> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const auto *list : {&a, &b}) {
        for (const Region::Span &s : *list) {
            xs.push_back(s.left);
            xs.push_back(s.right);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t ia = 0;
    size_t ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // No span starts or ends inside a cell, so testing its leftmost column settles the whole
        // cell.
        const bool inA = Holds(a, ia, xs[i]);
        const bool inB = Holds(b, ib, xs[i]);
        if (!Keep(inA, inB, mode)) {
            continue;
        }
        // Touching cells must fuse: AppendBand compares span lists for equality, and the same
        // columns cut up differently would not match.
        if (!out.empty() && out.back().right == xs[i]) {
            out.back().right = xs[i + 1];
        } else {
            out.push_back({xs[i], xs[i + 1]});
        }
    }
}

// The half width of row `row` of an ellipse `width` x `height`, as the inset of its span from
// the ellipse's left edge. Rows are measured at their centres, so the shape is symmetric.
int32_t EllipseInset(int32_t row, int32_t width, int32_t height) {
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    // The row centre's distance from the middle, as a fraction of the half height; height must not
    // be 0. For a 4 x 4 ellipse, row 0 gives -0.75, a half width of about 1.32 and an inset of 1;
    // row 1 gives -0.25 and an inset of 0.
    const double dy = (row + 0.5 - ry) / ry;
    const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    return static_cast<int32_t>(std::lround(rx - half));
}

} // namespace

// Bands must arrive from top to bottom without overlap, because only the last one is looked at for
// fusing. No band without spans is stored, which lets Box read the first and last span unchecked.
void Region::AppendBand(int32_t top, int32_t bottom, std::vector<Span> &&spans) {
    if (spans.empty() || top >= bottom) {
        return;
    }
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::FromRect(IntRect rect) {
    rect = Ordered(rect);
    Region r;
    // Only the width needs a test here; AppendBand turns away a rectangle without height.
    if (rect.left < rect.right) {
        r.AppendBand(rect.top, rect.bottom, {{rect.left, rect.right}});
    }
    return r;
}

// `rows`, when given, limits which rows are built; only its top and bottom count. The insets still
// come from the full ellipse, so the result is a slice of the same shape.
Region Region::Elliptic(IntRect rect, const IntRect *rows) {
    rect = Ordered(rect);
    Region r;
    // Taken in 64 bits because the distance between two int32 edges can exceed the int32 range.
    const int64_t width = int64_t{rect.right} - rect.left;
    const int64_t height = int64_t{rect.bottom} - rect.top;
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int32_t>::max() ||
        height > std::numeric_limits<int32_t>::max()) {
        return r;
    }
    int64_t first = 0;
    int64_t last = height;
    if (rows != nullptr) {
        first = std::max<int64_t>(0, int64_t{rows->top} - rect.top);
        last = std::min<int64_t>(height, int64_t{rows->bottom} - rect.top);
    }
    for (int64_t r64 = first; r64 < last; ++r64) {
        const auto row = static_cast<int32_t>(r64);
        const int32_t inset =
            EllipseInset(row, static_cast<int32_t>(width), static_cast<int32_t>(height));
        // Near the tips of a narrow ellipse the two insets can meet and leave no column. At 2 wide
        // and 20 high, row 0 has an inset of 1, so it is left out.
        if (2 * int64_t{inset} < width) {
            r.AppendBand(static_cast<int32_t>(rect.top + r64),
                         static_cast<int32_t>(rect.top + r64 + 1),
                         {{Clamp32(int64_t{rect.left} + inset), Clamp32(rect.right - inset)}});
        }
    }
    return r;
}

// The corner sizes are the full width and height of the corner ellipse, not its radii. Their sign
// is ignored and they are capped at the rectangle's own size.
Region Region::RoundRect(IntRect rect, int32_t cornerWidth, int32_t cornerHeight) {
    rect = Ordered(rect);
    const int64_t width = int64_t{rect.right} - rect.left;
    const int64_t height = int64_t{rect.bottom} - rect.top;
    const int32_t cw =
        static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{cornerWidth}), width));
    const int32_t ch =
        static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{cornerHeight}), height));
    // A corner ellipse 1 high has no corner rows and one 1 wide rounds to an inset of 0, so the
    // plain rectangle is the answer.
    if (width <= 0 || height <= 0 || cw < 2 || ch < 2) {
        return FromRect(rect);
    }
    Region r;
    // An odd height leaves its centre row to the straight middle: 5 gives 2 corner rows at each
    // end.
    const int32_t cornerRows = ch / 2;
    // Top corners, the straight middle, bottom corners (mirrored).
    for (int32_t row = 0; row < cornerRows; ++row) {
        const int32_t inset = EllipseInset(row, cw, ch);
        r.AppendBand(rect.top + row, rect.top + row + 1, {{rect.left + inset, rect.right - inset}});
    }
    // When the corners take up the full height, as with 10 rows and a corner height of 10, top
    // equals bottom here and AppendBand drops the band.
    r.AppendBand(rect.top + cornerRows, rect.bottom - cornerRows, {{rect.left, rect.right}});
    // Counts down so that the bands still arrive from top to bottom; row 0, the most inset, lands
    // on the last row of the rectangle.
    for (int32_t row = cornerRows - 1; row >= 0; --row) {
        const int32_t inset = EllipseInset(row, cw, ch);
        const int32_t y = rect.bottom - 1 - row;
        r.AppendBand(y, y + 1, {{rect.left + inset, rect.right - inset}});
    }
    return r;
}

// Works on rows as CombineSpans does on columns: between two neighbouring band edges neither
// region changes, so one span merge serves the whole strip. RGN_COPY never reads `b`.
Region Region::Combine(const Region &a, const Region &b, int32_t mode) {
    if (mode == RGN_COPY) {
        return a;
    }
    std::vector<int32_t> ys;
    ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
    for (const auto *region : {&a, &b}) {
        for (const Band &band : region->bands_) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    static const std::vector<Span> kNone;
    Region out;
    size_t ia = 0;
    size_t ib = 0;
    std::vector<Span> spans;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const int32_t y = ys[i];
        // The strips only move down, so both indexes only move forward and no band is looked up
        // twice from the start.
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y) {
            ++ia;
        }
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y) {
            ++ib;
        }
        const bool inA = ia < a.bands_.size() && a.bands_[ia].top <= y;
        const bool inB = ib < b.bands_.size() && b.bands_[ib].top <= y;
        CombineSpans(inA ? a.bands_[ia].spans : kNone, inB ? b.bands_[ib].spans : kNone, mode,
                     spans);
        // A strip left without spans vanishes here, and one equal to the strip above extends it,
        // so cuts that made no difference do not remain.
        out.AppendBand(y, ys[i + 1], std::move(spans));
        spans = {};
    }
    return out;
}

// Adds the rectangle in place, giving the area Combine would with RGN_OR but rebuilding only the
// bands near it.
void Region::AddRect(IntRect rect) {
    rect = Ordered(rect);
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        return;
    }
    // Bands [first, last) share rows with the rectangle.
    const auto firstIt = std::upper_bound(bands_.begin(), bands_.end(), rect.top,
                                          [](int32_t y, const Band &b) { return y < b.bottom; });
    // Both searches need the bands sorted and disjoint. A band ending at rect.top or starting at
    // rect.bottom merely touches and stays outside the range.
    const auto lastIt = std::lower_bound(firstIt, bands_.end(), rect.bottom,
                                         [](const Band &b, int32_t y) { return b.top < y; });
    const size_t first = static_cast<size_t>(firstIt - bands_.begin());
    const size_t last = static_cast<size_t>(lastIt - bands_.begin());

    // The new bands from the one above the rectangle's rows to the one below them, merged as
    // they are appended; everything outside that stretch stays as it was.
    const size_t from = first > 0 ? first - 1 : first;
    // The neighbours join in because they may now fuse. Adding columns 0 to 10 on rows 5 to 8
    // below a band with the same columns on rows 0 to 5 must leave one band, rows 0 to 8.
    const size_t to = last < bands_.size() ? last + 1 : last;
    Region mid;
    mid.bands_.reserve(to - from + 2 * (last - first) + 2);
    for (size_t k = from; k < first; ++k) {
        mid.AppendBand(bands_[k].top, bands_[k].bottom, std::move(bands_[k].spans));
    }
    const Span added{rect.left, rect.right};
    // The first row of the rectangle not yet written; a gap between bands, or below the last one,
    // is filled with the rectangle's columns alone.
    int32_t y = rect.top;
    for (size_t k = first; k < last; ++k) {
        Band &band = bands_[k];
        if (band.top < rect.top) {
            // A copy, since the band's spans are read again below.
            mid.AppendBand(band.top, rect.top, std::vector<Span>(band.spans));
        }
        const int32_t top = std::max(band.top, rect.top);
        const int32_t bottom = std::min(band.bottom, rect.bottom);
        if (y < top) {
            mid.AppendBand(y, top, {added});
        }
        // The band's spans with the rectangle's columns: spans that meet or touch them fuse.
        std::vector<Span> spans;
        spans.reserve(band.spans.size() + 1);
        // Adding {3, 6} to {0, 3}, {5, 8}, {20, 25} grows this to {0, 6}, then {0, 8}; it is
        // stored just before {20, 25}, which keeps the list sorted.
        Span merged = added;
        bool placed = false;
        for (const Span &s : band.spans) {
            if (s.right < merged.left) {
                spans.push_back(s);
            } else if (s.left > merged.right) {
                if (!placed) {
                    spans.push_back(merged);
                    placed = true;
                }
                spans.push_back(s);
            } else {
                merged.left = std::min(merged.left, s.left);
                merged.right = std::max(merged.right, s.right);
            }
        }
        // No span lay to the right of the merged one, so it goes last.
        if (!placed) {
            spans.push_back(merged);
        }
        if (band.bottom > rect.bottom) {
            mid.AppendBand(top, bottom, std::move(spans));
            // Rows below the rectangle keep their old spans, which can be moved now that nothing
            // reads them again.
            mid.AppendBand(rect.bottom, band.bottom, std::move(band.spans));
        } else {
            mid.AppendBand(top, bottom, std::move(spans));
        }
        y = bottom;
    }
    if (y < rect.bottom) {
        mid.AppendBand(y, rect.bottom, {added});
    }
    for (size_t k = last; k < to; ++k) {
        mid.AppendBand(bands_[k].top, bands_[k].bottom, std::move(bands_[k].spans));
    }

    // Splice: reuse the slots of the old stretch, then grow or shrink by the difference.
    const size_t oldCount = to - from;
    const size_t newCount = mid.bands_.size();
    if (newCount > oldCount) {
        // The empty bands only make room; the move below overwrites the whole stretch, including
        // slots whose spans were moved out.
        bands_.insert(bands_.begin() + static_cast<ptrdiff_t>(to), newCount - oldCount, Band{});
    } else if (newCount < oldCount) {
        bands_.erase(bands_.begin() + static_cast<ptrdiff_t>(from + newCount),
                     bands_.begin() + static_cast<ptrdiff_t>(to));
    }
    std::move(mid.bands_.begin(), mid.bands_.end(), bands_.begin() + static_cast<ptrdiff_t>(from));
}

void Region::Offset(int32_t dx, int32_t dy) {
    for (Band &band : bands_) {
        band.top = Clamp32(int64_t{band.top} + dy);
        band.bottom = Clamp32(int64_t{band.bottom} + dy);
        for (Span &span : band.spans) {
            span.left = Clamp32(int64_t{span.left} + dx);
            span.right = Clamp32(int64_t{span.right} + dx);
        }
    }
}

// Counting is enough because equal neighbouring bands are fused: a rectangle built from several
// pieces still ends as one band with one span.
int32_t Region::Complexity() const {
    if (bands_.empty()) {
        return NULLREGION;
    }
    return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

IntRect Region::Box() const {
    if (bands_.empty()) {
        return {};
    }
    // Top and bottom come from the first and last band, but the sides need a scan, as an ellipse
    // is widest in its middle. The extreme starting values give way to the first band.
    IntRect box{std::numeric_limits<int32_t>::max(), bands_.front().top,
                std::numeric_limits<int32_t>::min(), bands_.back().bottom};
    for (const Band &band : bands_) {
        box.left = std::min(box.left, band.spans.front().left);
        box.right = std::max(box.right, band.spans.back().right);
    }
    return box;
}

// Finds the first band ending below y, then checks that it has begun. With bands on rows 0 to 5
// and 8 to 10, y = 5 finds the second, whose top is 8, so the answer is null. The pointer goes
// stale when the bands change.
const Region::Band *Region::BandAt(int32_t y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int32_t v, const Band &band) { return v < band.bottom; });
    if (it == bands_.end() || it->top > y) {
        return nullptr;
    }
    return &*it;
}

bool Region::Contains(int32_t x, int32_t y) const {
    const Band *band = BandAt(y);
    if (band == nullptr) {
        return false;
    }
    size_t at = 0;
    return Holds(band->spans, at, x);
}

// Edges that only touch do not count, and an empty rectangle meets nothing.
bool Region::Intersects(const IntRect &rect) const {
    const IntRect r = Ordered(rect);
    if (r.left >= r.right || r.top >= r.bottom) {
        return false;
    }
    for (const Band &band : bands_) {
        if (band.bottom <= r.top) {
            continue;
        }
        // Bands are sorted, so no later one can reach the rectangle either.
        if (band.top >= r.bottom) {
            break;
        }
        for (const Span &span : band.spans) {
            if (span.left < r.right && r.left < span.right) {
                return true;
            }
        }
    }
    return false;
}

// Replaces and frees the region held before, so a Create call may be repeated on the same object.
void CRgn::Attach(Region &&region) {
    handle_ = std::make_unique<Region>(std::move(region));
}

// True even for an empty rectangle: the object then holds an empty region, which CombineRgn
// accepts, unlike an object holding none.
bool CRgn::CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Attach(Region::FromRect({left, top, right, bottom}));
    return true;
}

bool CRgn::CreateRectRgnIndirect(const IntRect &rect) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

bool CRgn::CreateRoundRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int32_t cornerWidth, int32_t cornerHeight) {
    Attach(Region::RoundRect({left, top, right, bottom}, cornerWidth, cornerHeight));
    return true;
}

bool CRgn::CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Attach(Region::Elliptic({left, top, right, bottom}));
    return true;
}

bool CRgn::CreateEllipticRgnIndirect(const IntRect &rect) {
    return CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom);
}

bool CRgn::DeleteObject() {
    const bool had = handle_ != nullptr;
    handle_.reset();
    return had;
}

// Changes an existing region only; without one the call does nothing.
void CRgn::SetRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (handle_) {
        *handle_ = Region::FromRect({left, top, right, bottom});
    }
}

// The result replaces this object's region, which must already exist. `a` or `b` may be this very
// object, because Combine builds a separate Region before the assignment. On RGN_ERROR the old
// region stays as it was.
int32_t CRgn::CombineRgn(const CRgn *a, const CRgn *b, int32_t mode) {
    if (!handle_ || mode < RGN_AND || mode > RGN_COPY || a == nullptr || !a->handle_) {
        return RGN_ERROR;
    }
    if (mode != RGN_COPY && (b == nullptr || !b->handle_)) {
        return RGN_ERROR;
    }
    // Stands in for `b` under RGN_COPY, where `b` may be null.
    static const Region kEmpty;
    *handle_ = Region::Combine(*a->handle_, mode == RGN_COPY ? kEmpty : *b->handle_, mode);
    return handle_->Complexity();
}

int32_t CRgn::OffsetRgn(int32_t dx, int32_t dy) {
    if (!handle_) {
        return RGN_ERROR;
    }
    handle_->Offset(dx, dy);
    return handle_->Complexity();
}

// On RGN_ERROR `box` is not written; an empty region succeeds with NULLREGION.
int32_t CRgn::GetRgnBox(IntRect *box) const {
    if (!handle_ || box == nullptr) {
        return RGN_ERROR;
    }
    *box = handle_->Box();
    return handle_->Complexity();
}

bool CRgn::PtInRegion(int32_t x, int32_t y) const {
    return handle_ && handle_->Contains(x, y);
}

bool CRgn::RectInRegion(const IntRect &rect) const {
    return handle_ && handle_->Intersects(rect);
}

} // namespace platform
