#pragma once
// XScanPointer: the picture that shows the current scan target, drawn over the window after the
// panes. It is composed off screen: what lies under it in the screen buffer of the pane 'PixM'
// is copied into a working copy, the picture goes over that with its transparent pixels left
// out, and the result is drawn in one piece. Position is in window coordinates.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>

class XDrawer;
class XPixelMap;
class XWindow;

class XScanPointer {
public:
    explicit XScanPointer(XWindow *window);
    virtual ~XScanPointer();
    XScanPointer(const XScanPointer &) = delete;
    XScanPointer &operator=(const XScanPointer &) = delete;

    virtual void SetVisible(int32_t visible);
    // Damages the pointer's area when it shows, or always with force.
    virtual void Invalidate(int32_t force);
    virtual void MoveTo(const XPoint &point);
    // Takes the picture over.
    virtual void SetPicture(XPixelMap *picture);
    // Throws when the image is missing.
    virtual void SetPictureID(int32_t imageId);
    virtual void SetWindow(XWindow *window);
    virtual void Draw(XDrawer &drawer, const XRect *clip);

    bool IsVisible() const { return visible_ != 0; }
    const XPoint &GetPosition() const { return position_; }
    XWindow *GetWindow() const { return window_; }
    XPixelMap *GetPicture() const { return picture_.get(); }

private:
    XWindow *window_;
    XPoint position_;
    std::unique_ptr<XPixelMap> picture_;
    std::unique_ptr<XPixelMap> backup_;
    int32_t visible_ = 0;
};
