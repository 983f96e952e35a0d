/*
 * Keeps at most one letter tab selected across all instances through a file-wide pointer.
 * Selecting a tab shows its letter's sprite, clears the tab selected before and can post a command
 * to the owner.
 */
#include "activities/rebus/CTabAnimation.h"

#include "framework/core/XCmdTarget.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XSprite.h"

namespace {

CTabAnimation *gSelected = nullptr;

} // namespace

CTabAnimation *CTabAnimation::GetSelected() {
    return gSelected;
}

CTabAnimation::CTabAnimation(XAnimationLayer *layer, int32_t x, int32_t y, char letter,
                             XCmdTarget *owner)
    : XSpriteAnimation(layer), letter_(letter), owner_(owner) {
    XSprite size(kSizeSprite);
    size.Preload();
    size_ = size.GetSize();
    MoveTo(XPoint(x, y));
}

CTabAnimation::~CTabAnimation() {
    // Clears the shared pointer so that a later Select does not reach a deleted tab.
    if (gSelected == this) {
        gSelected = nullptr;
    }
}

bool CTabAnimation::HitTest(const XPoint &point) {
    if (shown_) {
        return XSpriteAnimation::HitTest(point);
    }
    // An unselected tab has no sprite to test, so the size measured in the constructor keeps it
    // clickable.
    return XRect(GetPosition(), size_).Contains(point);
}

bool CTabAnimation::HandleMouseDown(const XEvent &) {
    Select();
    return true;
}

int32_t CTabAnimation::Select(bool notify) {
    if (shown_) {
        return 0;
    }
    // The cast keeps letters above 127 from giving a negative offset where char is signed.
    SetSpriteIDAndMoveTo(kSpriteBase + static_cast<unsigned char>(letter_), GetPosition());
    shown_ = true;
    if (gSelected != nullptr && gSelected != this) {
        gSelected->SetSprite(nullptr);
        gSelected->shown_ = false;
    }
    gSelected = this;
    if (notify && owner_ != nullptr) {
        PostCommand(owner_, kCommandBase + static_cast<unsigned char>(letter_));
    }
    return 1;
}
