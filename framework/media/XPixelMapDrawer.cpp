/*
 * Draws lines, rectangles, ellipses, text and pixel map copies into an 8-bit target held in
 * memory. A shape method first rejects unknown modes, adds origin_ to pass from drawer to target
 * coordinates, looks up a palette index and, where it draws lines, fetches the line box; only then
 * does it lock the target and plot through Line or Span. origin_ and clip_ are the shared state:
 * clip_ is kept in drawer coordinates and must move when the origin does. A clip_ without a handle
 * means no clip, and some methods create one on demand.
 */
#include "framework/media/XPixelMapDrawer.h"

#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XFontSpec.h"
#include "framework/media/XPixelMap.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <vector>

using namespace ZRasterOps;

namespace {

// The callers in this file hold an XLocker on the map before taking its raster, and keep it until
// the last pixel is written.
ZRaster RasterOf(XPixelMap &map) {
    return ZRaster::Of(map.GetPixelRows());
}

// A shape asked for in another mode draws nothing, and returns before LineBox can create a default
// clip.
bool IsDrawingMode(int32_t mode) {
    return mode == XDrawer::kCopyMode || mode == XDrawer::kXorMode;
}

// Calls fn (c) for each c in [0, count) whose value base + sign x c lies in [0, limit): the pen
// loops of the frames visit only the lines that can reach the target.
template <class F>
void ForReaching(int64_t count, int64_t base, int64_t sign, int64_t limit, F &&fn) {
    int64_t lo = 0;
    int64_t hi = 0;
    if (sign > 0) {
        lo = std::max<int64_t>(0, -base);
        hi = std::min<int64_t>(count, limit - base);
    } else {
        lo = std::max<int64_t>(0, base - limit + 1);
        hi = std::min<int64_t>(count, base + 1);
    }
    for (int64_t c = lo; c < hi; ++c) {
        fn(static_cast<int32_t>(c));
    }
}

} // namespace

XPixelMapDrawer::XPixelMapDrawer(XPixelMap &target) : target_(target) {}

XPixelMapDrawer::~XPixelMapDrawer() = default;

XRect XPixelMapDrawer::TargetBounds() const {
    return target_.GetBounds();
}

XSize XPixelMapDrawer::GetSize() {
    return target_.GetSize();
}

void XPixelMapDrawer::SetOrigin(const XPoint &origin) {
    if (clip_.HasHandle()) {
        // Moves the clip by old origin minus new so that it stays on the same target pixels, which
        // is why origin_ is assigned afterwards. A clip edge at 10 with origin 5 lies on target
        // column 15; with origin 8 it becomes 7, still column 15.
        clip_.Offset(origin_.x - origin.x, origin_.y - origin.y);
    }
    origin_ = origin;
}

void XPixelMapDrawer::ClipToBounds() {
    SetClipRect(TargetBounds() - origin_);
}

void XPixelMapDrawer::GetClip(CRegion &region) {
    if (clip_.HasHandle()) {
        region.CopyFrom(clip_);
    } else {
        // Without a clip the caller gets a rectangle of the whole target rather than a region
        // without a handle, so passing it back to SetClipRgn installs a real clip.
        region.SetRect(GetClipBox());
    }
}

void XPixelMapDrawer::SetClipRgn(const CRegion &region) {
    // A region without a handle leaves the present clip in force; it does not remove it.
    if (region.HasHandle()) {
        clip_.CopyFrom(region);
    }
}

void XPixelMapDrawer::SetClipRect(const XRect &rect) {
    clip_.SetRect(rect);
}

int32_t XPixelMapDrawer::ExcludeClipRect(const XRect &rect) {
    // Subtraction needs a region to start from, so having no clip is first turned into a clip of
    // the whole target.
    if (!clip_.HasHandle()) {
        ClipToBounds();
    }
    return clip_.SubtractRect(rect);
}

int32_t XPixelMapDrawer::IntersectClipRect(const XRect &rect) {
    if (!clip_.HasHandle()) {
        ClipToBounds();
    }
    return clip_.IntersectRect(rect);
}

XRect XPixelMapDrawer::GetClipBox() {
    // Unlike LineBox, this leaves clip_ alone when there is none and only computes the answer.
    return clip_.HasHandle() ? clip_.GetBounds() : TargetBounds() - origin_;
}

bool XPixelMapDrawer::RectVisible(const XRect &rect) {
    // With no clip the answer is true even for a rectangle that lies off the target.
    return !clip_.HasHandle() || clip_.IntersectsRect(rect);
}

bool XPixelMapDrawer::PointVisible(const XPoint &point) {
    return !clip_.HasHandle() || clip_.ContainsPoint(point.x, point.y);
}

uint8_t XPixelMapDrawer::ShapeIndex(const XRGBColor &color) const {
    const CDibG *dib = target_.GetDib();
    const CPalId *palette = dib != nullptr ? dib->GetPalette() : nullptr;
    // A target without a buffer or palette gets index 0 for any colour.
    if (palette == nullptr || !palette->HasHandle()) {
        return 0;
    }
    return static_cast<uint8_t>(palette->GetNearestPaletteIndex(ToColorRef(color)));
}

XRect XPixelMapDrawer::LineBox() {
    if (!clip_.HasHandle()) {
        // The target less its last column and row, in drawer coordinates, so that with the
        // box's edges inside it covers exactly the target.
        const XSize size = GetSize();
        // For a 640 by 480 target at origin (0, 0) this is (0, 0, 639, 479). It stays as the
        // drawer's clip, so later calls to GetClipBox, RectVisible and CopyPixMap work from it
        // too.
        clip_.SetRect(
            XRect(-origin_.x, -origin_.y, size.width - 1 - origin_.x, size.height - 1 - origin_.y));
    }
    return clip_.GetBounds() + origin_;
}

void XPixelMapDrawer::Span(const ZRaster &raster, const XRect &rect, uint8_t index,
                           int32_t mode) const {
    // The limit has the raster's size but starts at the origin, so pixels left of or above the
    // origin are not filled even where the target has them.
    const XRect atOrigin(origin_, XSize(raster.width, raster.height));
    Fill(raster, rect.Intersect(atOrigin), index, mode);
}

void XPixelMapDrawer::DrawLine(const XPoint &from, const XPoint &to, const XRGBColor &color,
                               int32_t mode) {
    if (!IsDrawingMode(mode)) {
        return;
    }
    const uint8_t index = ShapeIndex(color);
    const XRect box = LineBox();
    XLocker lock(target_);
    Line(RasterOf(target_), box, from + origin_, to + origin_, index, mode);
}

void XPixelMapDrawer::FillRect(const XRect &rect, const XRGBColor &color, int32_t mode) {
    if (!IsDrawingMode(mode)) {
        return;
    }
    const uint8_t index = ShapeIndex(color);
    XLocker lock(target_);
    // Span's own limit is shifted by the origin and can pass the target's right or bottom edge, so
    // the rectangle is cut to the target here first.
    Span(RasterOf(target_), (rect + origin_).Intersect(TargetBounds()), index, mode);
}

void XPixelMapDrawer::FrameRect(const XRect &rect, const XRGBColor &color, const XPoint &penSize,
                                int32_t mode) {
    if (!IsDrawingMode(mode)) {
        return;
    }
    const uint8_t index = ShapeIndex(color);
    const XRect box = LineBox();
    const XRect r = rect + origin_;
    XLocker lock(target_);
    const ZRaster raster = RasterOf(target_);
    // The callback plots with the raster, index and mode that DrawShape hands it, not with the
    // outer ones.
    DrawShape(raster, index, mode, [&](const ZRaster &out, uint8_t idx, int32_t m) {
        // Bottom and top edges, growing outward row by row; then left and right.
        ForReaching(penSize.y, int64_t{r.bottom} - 1, 1, out.height, [&](int32_t i) {
            // For a rectangle (10, 10, 20, 20) and a 2 by 2 pen the rows are 19 and 20, then 10
            // and 9. The strips are not lengthened as they move out, so pixel (9, 9) stays
            // untouched.
            Line(out, box, {r.left, r.bottom - 1 + i}, {r.right, r.bottom - 1 + i}, idx, m);
        });
        // Rows move up here, hence the sign of -1: with r.top at 1 and a pen height of 4, only
        // rows 1 and 0 are drawn.
        ForReaching(penSize.y, r.top, -1, out.height, [&](int32_t i) {
            Line(out, box, {r.right - 1, r.top - i}, {r.left, r.top - i}, idx, m);
        });
        ForReaching(penSize.x, r.left, -1, out.width, [&](int32_t i) {
            Line(out, box, {r.left - i, r.top}, {r.left - i, r.bottom}, idx, m);
        });
        ForReaching(penSize.x, int64_t{r.right} - 1, 1, out.width, [&](int32_t i) {
            Line(out, box, {r.right - 1 + i, r.bottom - 1}, {r.right - 1 + i, r.top}, idx, m);
        });
    });
}

void XPixelMapDrawer::DrawEllipse(const XRect &rect, int32_t cornerWidth, int32_t cornerHeight,
                                  bool roundRect, bool fill, const XRGBColor &color,
                                  const XPoint &penSize, int32_t mode) {
    const XRect r = rect + origin_;
    // The sides are measured in 64 bits because right minus left may not fit in 32; after this
    // test Width and Height can be used freely.
    if (!IsDrawingMode(mode) || r.IsEmpty() || int64_t{r.right} - r.left > kMaxEllipseSize ||
        int64_t{r.bottom} - r.top > kMaxEllipseSize) {
        return;
    }
    // A shape wholly off the target is not walked at all; a frame's pen reaches beyond the
    // rectangle to the right and below.
    const int64_t reachRight = int64_t{r.right} + std::max(penSize.x, 0) + 1;
    const int64_t reachBottom = int64_t{r.bottom} + std::max(penSize.y, 0) + 1;
    // With r.right at -3, a pen 4 wide reaches 2 and the shape is walked; a pen 2 wide reaches 0
    // and it is not.
    if (reachRight <= 0 || reachBottom <= 0 || r.left >= target_.GetWidth() ||
        r.top >= target_.GetHeight()) {
        return;
    }
    const uint8_t index = ShapeIndex(color);
    const XRect box = LineBox();
    int32_t w = r.Width();
    int32_t h = r.Height();
    // The clamps need an upper bound of at least 1, which holds because empty rectangles have
    // already returned.
    if (roundRect) {
        // A corner is at least a pixel and at most the rectangle.
        w = std::clamp(cornerWidth, 1, w);
        h = std::clamp(cornerHeight, 1, h);
    }
    // The last two values are the straight stretches between the corners. A 100 by 60 rectangle
    // with 20 by 10 corners gives 80 and 50; an oval gives 0 and 0.
    const Ellipse e{r.left, r.top, w, h, r.Width() - w, r.Height() - h};
    XLocker lock(target_);
    const ZRaster raster = RasterOf(target_);
    DrawShape(raster, index, mode, [&](const ZRaster &out, uint8_t idx, int32_t m) {
        // A step yields two columns and two rows, so four mirrored points are handled at once: a
        // fill joins the columns in both rows, a frame stamps the pen at all four.
        WalkEllipse(e, [&](int32_t left, int32_t right, int32_t upper, int32_t lower) {
            if (fill) {
                Line(out, box, {left + 1, lower}, {right, lower}, idx, m);
                Line(out, box, {left + 1, upper}, {right, upper}, idx, m);
                return;
            }
            for (const XPoint &p : {XPoint(right, lower), XPoint(left, lower), XPoint(right, upper),
                                    XPoint(left, upper)}) {
                // The plotted point is the pen's top-left corner, so the pen grows right and down.
                // Span does not use the line box, so the curves ignore the clip while the straight
                // edges below are cut to it.
                Span(out, XRect(p, penSize.Copy()), idx, m);
            }
        });
        if (!roundRect) {
            return;
        }
        const int32_t rx = w >> 1;
        const int32_t ry = h >> 1;
        if (fill) {
            // The band between the upper and lower corners: for the 100 by 60 example at (0, 0),
            // ry is 5 and the band starts at (1, 5) and measures 98 by 50.
            Span(out, XRect(XPoint(r.left + 1, r.top + ry), XSize(r.Width() - 2, e.extraHeight)),
                 idx, m);
            return;
        }
        const int32_t y0 = r.top + ry;
        const int32_t y1 = y0 + e.extraHeight + 1;
        // Columns grow rightward from both sides, matching the stamped curves: a pen 3 wide gives
        // columns 0 to 2 and 99 to 101 in the example.
        ForReaching(penSize.x, r.left, 1, out.width, [&](int32_t c) {
            Line(out, box, {r.left + c, y0}, {r.left + c, y1}, idx, m);
        });
        ForReaching(penSize.x, int64_t{r.right} - 1, 1, out.width, [&](int32_t c) {
            Line(out, box, {r.right - 1 + c, y0}, {r.right - 1 + c, y1}, idx, m);
        });
        const int32_t x0 = r.left + rx;
        const int32_t x1 = x0 + e.extraWidth + 1;
        ForReaching(penSize.y, r.top, 1, out.height, [&](int32_t c) {
            Line(out, box, {x0, r.top + c}, {x1, r.top + c}, idx, m);
        });
        ForReaching(penSize.y, int64_t{r.bottom} - 1, 1, out.height, [&](int32_t c) {
            Line(out, box, {x0, r.bottom - 1 + c}, {x1, r.bottom - 1 + c}, idx, m);
        });
    });
}

void XPixelMapDrawer::FrameRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                                     const XRGBColor &color, const XPoint &penSize, int32_t mode) {
    DrawEllipse(rect, cornerWidth, cornerHeight, true, false, color, penSize, mode);
}

void XPixelMapDrawer::FillRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                                    const XRGBColor &color, int32_t mode) {
    // A fill plots without the pen; its size only enters the test for shapes off the target.
    DrawEllipse(rect, cornerWidth, cornerHeight, true, true, color, XPoint(1, 1), mode);
}

void XPixelMapDrawer::FrameOval(const XRect &rect, const XRGBColor &color, const XPoint &penSize,
                                int32_t mode) {
    DrawEllipse(rect, 0, 0, false, false, color, penSize, mode);
}

void XPixelMapDrawer::FillOval(const XRect &rect, const XRGBColor &color, int32_t mode) {
    DrawEllipse(rect, 0, 0, false, true, color, XPoint(1, 1), mode);
}

void XPixelMapDrawer::DrawText(const char *text, const XRect &rect, const XTextSpec &style) {
    DrawTextWithin(text, rect, style, TargetBounds());
}

void XPixelMapDrawer::DrawClippedText(const char *text, const XRect &rect, const XTextSpec &style,
                                      const XRect &clip) {
    // The cut to the target is required: DrawTextWithin writes every visible glyph pixel directly,
    // with no further bounds check.
    DrawTextWithin(text, rect, style, (clip + origin_).Intersect(TargetBounds()));
}

void XPixelMapDrawer::DrawTextWithin(const char *text, const XRect &rect, const XTextSpec &style,
                                     const XRect &limit) {
    if (text == nullptr || *text == 0) {
        return;
    }
    const XRect r = rect + origin_;
    const XRect visible = r.Intersect(limit);
    if (r.IsEmpty() || visible.IsEmpty()) {
        return;
    }
    // The one-bit mask covers only the part of the rectangle inside the limit; the text is laid
    // out in the whole rectangle, so alignment is as if nothing were cut.
    const int32_t vw = visible.Width();
    const int32_t vh = visible.Height();
    std::vector<uint8_t> mask(static_cast<size_t>(vw) * vh, 0);
    platform::DeviceContext dc(platform::Surface8{mask.data(), vw, vh, vw});
    // Places the layout's corner relative to the mask: a rectangle starting at -10 with its
    // visible part at 0 gives -10, so the first ten columns fall outside the mask.
    dc.SetViewportOrg(r.left - visible.left, r.top - visible.top);
    // White only marks glyph pixels as non-zero in the zeroed mask; the style's colour is looked
    // up further down.
    dc.SetTextColor(ToColorRef(kWhite));
    const int32_t height = DrawTextInDC(&dc, XRect(0, 0, r.Width(), r.Height()), text, style);
    // The text's last pixel row is not drawn.
    const int32_t rows = height - 1;
    if (rows <= 0) {
        return;
    }
    // Text is matched against the display palette, whereas ShapeIndex uses the target's own.
    const CPalId *display = GetDisplayPalette();
    const uint8_t index =
        display != nullptr && display->HasHandle()
            ? static_cast<uint8_t>(display->GetNearestPaletteIndex(ToColorRef(style.GetColor())))
            : 0;
    // Layout needs only the mask, so the target is locked just for the copy.
    XLocker lock(target_);
    const ZRaster raster = RasterOf(target_);
    if (!raster.IsValid()) {
        return;
    }
    // The row limit counts from the top of the whole rectangle, not the visible part. With r.top
    // at -5, visible.top at 0 and rows at 11, mask rows 0 to 5 are copied.
    for (int32_t y = 0; y < vh && visible.top - r.top + y < rows; ++y) {
        const uint8_t *m = mask.data() + static_cast<size_t>(y) * vw;
        uint8_t *p = raster.Pixel(visible.left, visible.top + y);
        for (int32_t x = 0; x < vw; ++x) {
            if (m[x] != 0) {
                p[x] = index;
            }
        }
    }
}

void XPixelMapDrawer::CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest,
                                 const XRect *clip, uint32_t flags) {
    // Only the clip's bounding box limits a copy, so holes cut by ExcludeClipRect do not show.
    // Both boxes are in drawer coordinates, and the origin is added once, after they are
    // intersected.
    XRect box = GetClipBox();
    if (clip != nullptr) {
        box = box.Intersect(*clip);
    }
    box += origin_;
    map.CopyBits(source, target_, dest + origin_, &box, flags);
}
