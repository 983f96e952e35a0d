/*
 * Animates by resizing homeRect_ itself, which the base class's Draw uses as its clip while clip_
 * is set. Each step invalidates the dialog and redraws the pane before the next.
 */
#include "activities/airshow/dialogs/APopupDialog.h"

int APopupDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kAnimateIn) {
        Grow();
        return 1;
    }
    if (command == kAnimateOut) {
        Shrink();
        return 1;
    }
    return XAnimDialog::HandleCommand(command, sender);
}

void APopupDialog::Grow() {
    clip_ = 1;
    PlaySoundIfSet(openSound_);
    const XRect home = homeRect_;
    const XPoint centre(home.left + home.Width() / 2, home.top + home.Height() / 2);
    homeRect_ = XRect(centre.x, centre.y, centre.x + 1, centre.y + 1);
    // Height alone ends the loop. For a 640 by 480 home the square grows from 1 to 481 in 12 steps
    // of 40, still narrower than the home; restoring the saved rectangle below gives the full
    // width.
    while (homeRect_.Height() < home.Height()) {
        homeRect_.Inflate(kGrowth, kGrowth);
        homeRect_.CenterIn(home);
        Invalidate(true);
        UpdateOwnerNow();
    }
    homeRect_ = home;
    Invalidate(true);
    UpdateOwnerNow();
    // Clipping ends before the contents appear, so they are shown on a dialog at rest.
    clip_ = 0;
    ShowContents(true);
}

void APopupDialog::Shrink() {
    ShowContents(false);
    PlaySoundIfSet(closeSound_);
    clip_ = 1;
    // Each step takes 40 off the height, so 480 reaches 0 after 12.
    while (homeRect_.Height() > 0) {
        homeRect_.Inflate(-kGrowth, -kGrowth);
        Invalidate(true);
        UpdateOwnerNow();
    }
    clip_ = 0;
}
