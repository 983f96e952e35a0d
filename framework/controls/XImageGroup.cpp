/*
 * Cuts one wide picture into equal frames and draws or hit-tests a single frame by its index.
 * GetSize derives the frame size from the picture and the count, and GetFrameOrigin and
 * GetFrameRect build on it for the drawing and hit-testing methods. The index is not checked
 * against the count, and a null picture draws nothing.
 */
#include "framework/controls/XImageGroup.h"

#include "framework/core/XException.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

#include <string>

int32_t XImageGroup::CheckedCount(int32_t count) {
    if (count < 1) {
        throw XRangeException("An image strip needs at least one frame, not " +
                              std::to_string(count) + ".");
    }
    return count;
}

// count_ is declared before picture_, so a bad count throws before the pixel map is allocated.
XImageGroup::XImageGroup(int32_t count, int32_t imageId)
    : count_(CheckedCount(count)), picture_(new XPixelMap(imageId)), ownsPicture_(true) {}

XImageGroup::XImageGroup(int32_t count, XImageResource *image)
    : count_(CheckedCount(count)), picture_(new XPixelMap(image)), ownsPicture_(true) {}

// The count is checked in the body, not in the initialiser list, because a constructor that throws
// never reaches its destructor; the catch block must delete an owned picture itself.
XImageGroup::XImageGroup(int32_t count, XPixelMap *picture, bool ownsPicture)
    : count_(1), picture_(picture), ownsPicture_(ownsPicture) {
    try {
        count_ = CheckedCount(count);
    } catch (...) {
        if (ownsPicture_) {
            delete picture_;
        }
        throw;
    }
}

XImageGroup::~XImageGroup() {
    if (ownsPicture_) {
        delete picture_;
    }
}

XSize XImageGroup::GetSize() const {
    if (picture_ == nullptr) {
        return XSize(0, 0);
    }
    // Integer division: a picture 100 wide with 3 frames gives frames 33 wide.
    return XSize(picture_->GetWidth() / count_, picture_->GetHeight());
}

XPoint XImageGroup::GetFrameOrigin(int32_t index) const {
    return XPoint(index * GetSize().width, 0);
}

XRect XImageGroup::GetFrameRect(int32_t index) const {
    return XRect(GetFrameOrigin(index), GetSize());
}

bool XImageGroup::IsTransparentAt(int32_t index, const XPoint &point) const {
    const XRect frame = GetFrameRect(index);
    // Moves the point from frame to strip coordinates: with frames 16 wide, (3, 4) in frame 2
    // becomes (35, 4).
    const XPoint at = point + frame.TopLeft();
    if (picture_ == nullptr || !frame.Contains(at) || !picture_->GetBounds().Contains(at)) {
        return true;
    }
    return picture_->IsTransparentAt(at);
}

void XImageGroup::DrawFrame(int32_t index, XDrawer &drawer, const XPoint &position,
                            const XRect *clip, uint32_t mode) const {
    if (picture_ == nullptr) {
        return;
    }
    drawer.DrawPixelMapPart(position, *picture_, GetFrameOrigin(index), GetSize(), clip, mode);
}

void XImageGroup::DrawFrameInto(int32_t index, XPixelMap &dest, const XPoint &point, uint32_t mode,
                                uint32_t flags) const {
    if (picture_ == nullptr) {
        return;
    }
    // The mode of a pixel-map copy is its flags; a transparent mode keeps what lies beneath.
    picture_->CopyBits(GetFrameRect(index), dest, XRect(point, GetSize()), nullptr,
                       flags | (mode != 0 ? 1u : 0u));
}
