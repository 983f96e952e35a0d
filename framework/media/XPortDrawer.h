#pragma once
// XPortDrawer: the drawer whose target is a device context, a window's (the window's paint,
// panes that draw straight to the window, the screen fader) or one its creator hands it. Every
// operation becomes one or two calls on the context: shapes become regions filled or framed in
// the colour, lines a one-pixel pen, text the context's DrawText, and pixel maps are put on the
// context by their off-screen buffer.
//
// The context's own rules hold: its clip is a region in device coordinates (SetClipRect and
// SetClipRgn take device coordinates, the exclude and intersect operations logical ones), the
// viewport origin is the drawer's origin, and a plain colour lands on the nearest colour the
// context can show. The transfer mode is accepted and not used. Clips and origins set through
// the drawer stay in the context; only what one operation changes for itself (pen, text colour)
// is put back.
//
// The drawer reaches the framework's windows and panes through two small interfaces: a window
// lends its device context and gives its client size; a pane names the window that shows it
// and its top-left corner in that window.

#include "framework/media/XDrawer.h"

namespace platform {
class DeviceContext;
}

// What the drawer asks of a framework window.
class MDrawingWindow {
public:
    virtual ~MDrawingWindow() = default;
    // A device context of the window with the application's palette selected; given back with
    // ReleaseDC. Null when the window has none.
    virtual platform::DeviceContext *GetDC() = 0;
    virtual void ReleaseDC(platform::DeviceContext *dc) = 0;
    virtual XSize GetClientSize() = 0;
};

// What the drawer asks of a pane.
class MDrawingPane {
public:
    virtual ~MDrawingPane() = default;
    // The window that shows the pane, or null when it is not under a top pane.
    virtual MDrawingWindow *GetDrawingWindow() = 0;
    // The pane's top-left corner in window coordinates.
    virtual XPoint GetWindowOrigin() = 0;
};

class XPortDrawer : public XDrawer {
public:
    // Draws into a context the caller owns; with a pane, set up for it.
    explicit XPortDrawer(platform::DeviceContext *dc, MDrawingPane *pane = nullptr);
    // Draws into the pane's window, set up for the pane. Without a window there is no context
    // and the drawer must not draw.
    explicit XPortDrawer(MDrawingPane *pane);
    // Draws into the window's context with no origin set.
    explicit XPortDrawer(MDrawingWindow *window);
    // Gives a borrowed context back to its window.
    ~XPortDrawer() override;

    XSize GetSize() override;
    XPoint GetOrigin() override;
    void SetOrigin(const XPoint &origin) override;
    void ClipToBounds() override;
    // XRangeException when the clip cannot be read.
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
    // The map's buffer draws itself; with the transparent flag its 0 pixels leave what is on
    // the context showing. Mirroring and flipping do not apply.
    void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest, const XRect *clip,
                    uint32_t flags) override;

    // The origin becomes the pane's corner in window coordinates.
    virtual void SetupForPane(MDrawingPane &pane);

    platform::DeviceContext *GetDC() const { return dc_; }

protected:
    platform::DeviceContext *dc_ = nullptr;
    // The window the context was borrowed from, or null when the creator owns it.
    MDrawingWindow *window_ = nullptr;
};
