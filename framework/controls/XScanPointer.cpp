/*
 * Keeps the scan picture's place, visibility and window, and turns each change into damage on the
 * window, so that the picture appears or goes when the window next draws. Each setter damages the
 * old area before it changes the state and the new area after it. Draw then composes the picture
 * in a second pixel map of the same size and puts that on the drawer.
 */
#include "framework/controls/XScanPointer.h"

#include "framework/core/FourCharCode.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

XScanPointer::XScanPointer(XWindow *window) : window_(window) {}

XScanPointer::~XScanPointer() = default;

void XScanPointer::SetVisible(int32_t visible) {
    if ((visible != 0) != (visible_ != 0)) {
        visible_ = visible != 0 ? 1 : 0;
        // Forced, because on hiding the flag is already 0 and a plain Invalidate would leave the
        // old picture on the screen.
        Invalidate(1);
    }
}

void XScanPointer::Invalidate(int32_t force) {
    if (window_ != nullptr && picture_ && (force != 0 || visible_ != 0)) {
        window_->Invalidate(XRect(position_, picture_->GetSize()));
    }
}

void XScanPointer::MoveTo(const XPoint &point) {
    if (point == position_) {
        return;
    }
    Invalidate(0);
    position_ = point;
    Invalidate(0);
}

void XScanPointer::SetPicture(XPixelMap *picture) {
    std::unique_ptr<XPixelMap> taken(picture);
    Invalidate(0);
    // The clone gives the working copy the picture's own size. It is made before the move, which
    // empties the local pointer; a null picture clears both.
    backup_ = taken ? taken->Clone() : nullptr;
    picture_ = std::move(taken);
    Invalidate(0);
}

void XScanPointer::SetPictureID(int32_t imageId) {
    SetPicture(new XPixelMap(imageId));
}

void XScanPointer::SetWindow(XWindow *window) {
    // The window being left must repaint the area too, so it is damaged before the pointer to it
    // is replaced.
    Invalidate(0);
    window_ = window;
    Invalidate(0);
}

void XScanPointer::Draw(XDrawer &drawer, const XRect *clip) {
    if (!picture_ || !backup_ || visible_ == 0) {
        return;
    }
    const XSize size = backup_->GetSize();
    XTopPane *top = window_ != nullptr ? window_->GetTopPane() : nullptr;
    XBasicPane *found = top != nullptr ? top->FindByID(MakeFourCharCode("PixM")) : nullptr;
    if (auto *layerPane = dynamic_cast<XLayerPane *>(found)) {
        if (XPixelMap *screen = layerPane->GetScreenBuffer()) {
            // The buffer is in the layer pane's coordinates, the pointer in the window's.
            const XPoint under = layerPane->WindowToLocal(position_);
            screen->CopyBits(XRect(under, size), *backup_, XRect(XPoint(0, 0), size), nullptr, 0);
        }
    }
    picture_->CopyTo(*backup_, nullptr, 1);
    drawer.DrawPixelMapAt(position_, *backup_, clip, 0);
}
