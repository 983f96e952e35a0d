#pragma once
// XDrawer: the one interface all drawing goes through. Panes, layers, animations, controls and
// the text engine draw lines, rectangles, round rectangles, ovals, text and pixel maps through
// it without knowing whether the pixels land in an off-screen pixel map (XPixelMapDrawer), a
// window's device context (XPortDrawer) or a printed page (XPrinterDrawer).
//
// A drawer has an origin and a clip. The origin is added to every coordinate a caller passes,
// so a pane draws in its own coordinates into a buffer that covers its parent; the clip limits
// drawing, and a drawer without a clip region draws anywhere in its target. The clip operations
// take and give drawer coordinates.
//
// Colours are true colours; each drawer finds the pixel value itself. Rectangles have their
// right and bottom edges outside. Modes: 0 draws the colour, 1 combines it with what is there
// by exclusive-or (a drawer may ignore the mode). Copy flags are those of the pixel-map copy:
// 1 leaves the target alone where the source is 0, 2 mirrors left to right, 4 flips top to
// bottom.

#include "framework/core/XPoint.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>

class CRegion;
class XPixelMap;
class XTextSpec;

namespace platform {
class DeviceContext;
}

class XDrawer {
public:
    static constexpr int32_t kCopyMode = 0;
    static constexpr int32_t kXorMode = 1;

    XDrawer() = default;
    virtual ~XDrawer() = default;
    XDrawer(const XDrawer &) = delete;
    XDrawer &operator=(const XDrawer &) = delete;

    // The size of the drawing target.
    virtual XSize GetSize() = 0;
    virtual XPoint GetOrigin() = 0;
    // Moves the origin; the clip stays on the same target pixels.
    virtual void SetOrigin(const XPoint &origin) = 0;
    // Every drawer moves its origin by the same rule.
    virtual void OffsetOrigin(const XPoint &delta) { SetOrigin(GetOrigin() + delta); }
    // The clip becomes the target's bounds.
    virtual void ClipToBounds() = 0;
    // Copies the clip into the region (a region without handle: no clip).
    virtual void GetClip(CRegion &region) = 0;
    virtual void SetClipRgn(const CRegion &region) = 0;
    virtual void SetClipRect(const XRect &rect) = 0;
    // Each answers the clip's complexity code, 0 on error.
    virtual int32_t ExcludeClipRect(const XRect &rect) = 0;
    virtual int32_t IntersectClipRect(const XRect &rect) = 0;
    virtual XRect GetClipBox() = 0;
    virtual bool RectVisible(const XRect &rect) = 0;
    virtual bool PointVisible(const XPoint &point) = 0;

    virtual void DrawLine(const XPoint &from, const XPoint &to, const XRGBColor &color,
                          int32_t mode = kCopyMode) = 0;
    virtual void FrameRect(const XRect &rect, const XRGBColor &color,
                           const XPoint &penSize = XPoint(1, 1), int32_t mode = kCopyMode) = 0;
    virtual void FillRect(const XRect &rect, const XRGBColor &color, int32_t mode = kCopyMode) = 0;
    virtual void FrameRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                                const XRGBColor &color, const XPoint &penSize = XPoint(1, 1),
                                int32_t mode = kCopyMode) = 0;
    virtual void FillRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                               const XRGBColor &color, int32_t mode = kCopyMode) = 0;
    virtual void FrameOval(const XRect &rect, const XRGBColor &color,
                           const XPoint &penSize = XPoint(1, 1), int32_t mode = kCopyMode) = 0;
    virtual void FillOval(const XRect &rect, const XRGBColor &color, int32_t mode = kCopyMode) = 0;
    // A null or empty text draws nothing.
    virtual void DrawText(const char *text, const XRect &rect, const XTextSpec &style) = 0;
    // DrawText's text, laid out in `rect` as DrawText lays it, with no pixel drawn outside
    // `clip`: a scrolled text box shows only the part of its text inside the box. This one
    // narrows the drawer's clip for the call (a device context then clips the glyphs).
    virtual void DrawClippedText(const char *text, const XRect &rect, const XTextSpec &style,
                                 const XRect &clip);
    virtual void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest,
                            const XRect *clip, uint32_t flags) = 0;

    void DrawPixelMap(const XRect &dest, const XPixelMap &map, const XRect &source,
                      const XRect *clip, uint32_t flags) {
        CopyPixMap(map, source, dest, clip, flags);
    }
    // The whole map at its own size with its top-left corner at the point.
    void DrawPixelMapAt(const XPoint &point, const XPixelMap &map, const XRect *clip,
                        uint32_t flags);
    // The part of `size` at `sourceTopLeft` of the map, at the same size at the point.
    void DrawPixelMapPart(const XPoint &point, const XPixelMap &map, const XPoint &sourceTopLeft,
                          const XSize &size, const XRect *clip, uint32_t flags);

    // Puts text into the rectangle of a device context the way every drawer does: the style's
    // format flags with DT_NOPREFIX and DT_EXPANDTABS added (and DT_SINGLELINE when they ask
    // for vertical centring or bottom alignment), in the style's font. Answers DrawText's
    // height, 0 when nothing could be drawn. CResourceException when the style's font has no
    // logical font.
    static int32_t DrawTextInDC(platform::DeviceContext *dc, const XRect &rect, const char *text,
                                const XTextSpec &style);
    // The format flags DrawTextInDC passes on.
    static uint32_t TextFormat(int32_t styleFormat);
};

// The colour as the graphics layer takes it: red | green << 8 | blue << 16.
constexpr uint32_t ToColorRef(const XRGBColor &color) {
    return uint32_t{color.GetRed()} | (uint32_t{color.GetGreen()} << 8) |
           (uint32_t{color.GetBlue()} << 16);
}
