/*
 * Slides a dialog between its home rectangle and a spot outside one edge, in fixed steps along one
 * axis. The constructor parks it outside; kAnimateIn and kAnimateOut then reach SlideIn and
 * SlideOut through HandleCommand, and both loop over MoveStep. The loops block, so the command
 * returns only when the slide is over. clip_ is 1 while the dialog moves and 0 once the slide has
 * ended.
 */
#include "activities/airshow/dialogs/ASlidingDialog.h"

#include "framework/core/XStopWatch.h"

ASlidingDialog::ASlidingDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home,
                               int32_t order, int32_t direction, int16_t step, int32_t openSound,
                               int32_t closeSound)
    : AAnimDialog(faceSpriteId, owner, home, order, openSound, closeSound), direction_(direction),
      step_(step) {
    const XRect bounds = GetBoundsRect();
    switch (direction_) {
    // Entering from the left or above needs the dialog's own size: with home.left 100 and a width
    // of 80 it starts at x 20, its right edge touching home.
    case kFromLeft:
        MoveTo(XPoint(home.left - bounds.Width(), home.top));
        break;
    case kFromRight:
        MoveTo(XPoint(home.right, home.top));
        break;
    case kFromBelow:
        MoveTo(XPoint(home.left, home.bottom));
        break;
    case kFromAbove:
        MoveTo(XPoint(home.left, home.top - bounds.Height()));
        break;
    default:
        break;
    }
}

int ASlidingDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kAnimateIn) {
        SlideIn();
        return 1;
    }
    if (command == kAnimateOut) {
        SlideOut();
        return 1;
    }
    return XAnimDialog::HandleCommand(command, sender);
}

void ASlidingDialog::MoveStep(int32_t dx, int32_t dy) {
    OffsetBy(dx, dy);
    UpdateOwnerNow();
    XDelay(kStepDelayMs);
}

void ASlidingDialog::SlideIn() {
    clip_ = 1;
    PlaySoundIfSet(openSound_);
    // A step of 0 or less would never arrive: the dialog is simply placed home.
    if (step_ > 0) {
        const int32_t s = step_;
        switch (direction_) {
        case kFromLeft:
            // Stops before a step would reach or pass home: from 0 to 100 by 30 it goes 30, 60,
            // 90, and the MoveTo after the switch covers the rest.
            while (GetPosition().x + s < homeRect_.left) {
                MoveStep(s, 0);
            }
            break;
        case kFromRight:
            while (GetPosition().x - s > homeRect_.left) {
                MoveStep(-s, 0);
            }
            break;
        case kFromBelow:
            while (GetPosition().y - s > homeRect_.top) {
                MoveStep(0, -s);
            }
            break;
        case kFromAbove:
            while (GetPosition().y + s < homeRect_.top) {
                MoveStep(0, s);
            }
            break;
        default:
            break;
        }
    }
    MoveTo(homeRect_.TopLeft());
    UpdateOwnerNow();
    clip_ = 0;
    // Comes last, when the dialog is home and no longer clipped; a derived dialog overrides it to
    // show its contents.
    ShowContents(true);
}

void ASlidingDialog::SlideOut() {
    PlaySoundIfSet(closeSound_);
    clip_ = 1;
    const XRect bounds = GetBoundsRect();
    if (step_ > 0) {
        const int32_t s = step_;
        switch (direction_) {
        case kFromLeft:
            // Unlike SlideIn, this may overshoot: from 100 to 20 by 30 it goes 70, 40, 10 and
            // stops there.
            while (GetPosition().x > homeRect_.left - bounds.Width()) {
                MoveStep(-s, 0);
            }
            break;
        case kFromRight:
            while (GetPosition().x < homeRect_.right) {
                MoveStep(s, 0);
            }
            break;
        case kFromBelow:
            while (GetPosition().y < homeRect_.bottom) {
                MoveStep(0, s);
            }
            break;
        case kFromAbove:
            while (GetPosition().y > homeRect_.top - bounds.Height()) {
                MoveStep(0, -s);
            }
            break;
        default:
            break;
        }
    }
    clip_ = 0;
}
