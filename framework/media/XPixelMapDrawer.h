#pragma once
// XPixelMapDrawer: the drawer of every off-screen buffer. It writes straight into an 8-bit pixel
// map with its own span, line and ellipse code (ZRaster.h), matches each shape's colour to a
// palette index once per call, and draws text through a one-bit mask that puts the text
// colour's index on the glyphs' pixels and leaves every other pixel as it was.
//
// The clip is a region in drawer coordinates; without one nothing is clipped. Lines are clipped
// to the clip's bounding box with its right and bottom edges inside, and the first line drawn
// without a clip gives the drawer one: the target's bounds less its last column and row. Fills
// do not consult the clip; they are cut to the target and to the part of it at and after the
// origin.
//
// Nothing is ever written outside the target, whatever the coordinates: shapes, text and copies
// are cut to it, and a round rectangle or oval that lies wholly off it is not walked.

#include "framework/media/CRegion.h"
#include "framework/media/XDrawer.h"
#include "framework/media/ZRaster.h"

class XPixelMap;

class XPixelMapDrawer : public XDrawer {
public:
    // Round rectangles and ovals wider or taller than this draw nothing: their walk would take
    // seconds for a shape no screen shows.
    static constexpr int64_t kMaxEllipseSize = int64_t{1} << 20;

    // The target must outlive the drawer.
    explicit XPixelMapDrawer(XPixelMap &target);
    ~XPixelMapDrawer() override;

    XSize GetSize() override;
    XPoint GetOrigin() override { return origin_; }
    void SetOrigin(const XPoint &origin) override;
    void ClipToBounds() override;
    void GetClip(CRegion &region) override;
    void SetClipRgn(const CRegion &region) override;
    void SetClipRect(const XRect &rect) override;
    int32_t ExcludeClipRect(const XRect &rect) override;
    int32_t IntersectClipRect(const XRect &rect) override;
    XRect GetClipBox() override;
    bool RectVisible(const XRect &rect) override;
    bool PointVisible(const XPoint &point) override;

    void DrawLine(const XPoint &from, const XPoint &to, const XRGBColor &color,
                  int32_t mode = kCopyMode) override;
    void FrameRect(const XRect &rect, const XRGBColor &color, const XPoint &penSize = XPoint(1, 1),
                   int32_t mode = kCopyMode) override;
    void FillRect(const XRect &rect, const XRGBColor &color, int32_t mode = kCopyMode) override;
    void FrameRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                        const XRGBColor &color, const XPoint &penSize = XPoint(1, 1),
                        int32_t mode = kCopyMode) override;
    void FillRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                       const XRGBColor &color, int32_t mode = kCopyMode) override;
    void FrameOval(const XRect &rect, const XRGBColor &color, const XPoint &penSize = XPoint(1, 1),
                   int32_t mode = kCopyMode) override;
    void FillOval(const XRect &rect, const XRGBColor &color, int32_t mode = kCopyMode) override;
    void DrawText(const char *text, const XRect &rect, const XTextSpec &style) override;
    // As DrawText, the glyphs cut to `clip` (drawer coordinates); the clip region, which the
    // fills and the text leave alone, stays as it is.
    void DrawClippedText(const char *text, const XRect &rect, const XTextSpec &style,
                         const XRect &clip) override;
    void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest, const XRect *clip,
                    uint32_t flags) override;

    XPixelMap &GetTarget() const { return target_; }
    const CRegion &GetClipRegion() const { return clip_; }

private:
    XRect TargetBounds() const;
    // DrawText with the glyphs cut to `limit` (target coordinates, inside the target).
    void DrawTextWithin(const char *text, const XRect &rect, const XTextSpec &style,
                        const XRect &limit);
    // The palette index of a shape's colour in the target's palette.
    uint8_t ShapeIndex(const XRGBColor &color) const;
    // The box lines are clipped to, in target coordinates, edges inside; makes the default
    // clip when there is none.
    XRect LineBox();
    // The span routine: the rectangle (target coordinates) cut to the part of the target at and
    // after the origin.
    void Span(const ZRaster &raster, const XRect &rect, uint8_t index, int32_t mode) const;
    // Round rectangles and ovals: the walk, the plots and what follows them.
    void DrawEllipse(const XRect &rect, int32_t cornerWidth, int32_t cornerHeight, bool roundRect,
                     bool fill, const XRGBColor &color, const XPoint &penSize, int32_t mode);

    XPixelMap &target_;
    XPoint origin_;
    CRegion clip_;
};
