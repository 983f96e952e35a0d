/*
 * Adds the drag feedback and the slot arithmetic for dialogs with movable rows. PickUp and Drop
 * pair a sound with a cursor change; a null media record turns into sound id 0, which
 * PlaySoundIfSet skips, so the cursor still changes.
 */
#include "activities/airshow/dialogs/ADragDropDialog.h"

ADragDropDialog::ADragDropDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home,
                                 int32_t order, int32_t direction, int16_t step,
                                 const AMediaIds *mediaIds)
    : ASlidingDialog(faceSpriteId, owner, home, order, direction, step,
                     mediaIds != nullptr ? mediaIds->open : 0,
                     mediaIds != nullptr ? mediaIds->close : 0),
      mediaIds_(mediaIds) {}

ADragDropDialog::~ADragDropDialog() = default;

void ADragDropDialog::SetDragCursor() {
    if (!dragCursor_) {
        dragCursor_ = std::make_unique<XCursorID>(kDragCursor);
    }
    SetCursorById(*dragCursor_);
    Invalidate(true);
}

void ADragDropDialog::SetArrowCursor() {
    SetCursorById(XCursorID(kArrowCursor));
}

void ADragDropDialog::PickUp() {
    PlaySoundIfSet(mediaIds_ != nullptr ? mediaIds_->pickUp : 0);
    SetDragCursor();
}

void ADragDropDialog::Drop() {
    PlaySoundIfSet(mediaIds_ != nullptr ? mediaIds_->drop : 0);
    SetArrowCursor();
}

int32_t ADragDropDialog::SnappedSlotTop(int32_t y, int32_t first, int32_t count, int32_t below) {
    constexpr int32_t kStep = 21;
    // Each slot claims tops up to 10 pixels below its own. With first 100 and count 6, y 125
    // passes 110 and stops at 131, giving top 121.
    int32_t off = first + 10;
    for (int32_t i = 0; i < count; ++i) {
        if (off >= y) {
            break;
        }
        off += kStep;
    }
    const int32_t last = first + kStep * count - kStep;
    // A y beyond all the slots runs the loop to its end, one step too far; the minimum brings it
    // back to the last slot, 205 in that example.
    const int32_t top = std::min(last, off - 10);
    return y > first + below ? -top : top;
}
