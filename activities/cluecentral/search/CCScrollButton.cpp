/*
 * Runs a button from press to release. The press pauses the pane, locks the population through the
 * display, posts the first step and starts the timer. The tracker's end calls Activate, which
 * stops the timer and posts the completion that undoes both the pause and the lock.
 */
#include "activities/cluecentral/search/CCScrollButton.h"

#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/search/CCScrollButtonCallBack.h"
#include "activities/cluecentral/search/CCScrollButtonTracker.h"
#include "activities/cluecentral/search/CCScrollCompletionCallback.h"
#include "activities/cluecentral/search/CCScrollTimer.h"
#include "activities/cluecentral/search/MResultsBrowser.h"
#include "text/CToolTipManager.h"

namespace {

CToolTipManager *TipsOf(const MResultsBrowser *display) {
    const MCluePane *pane = display != nullptr ? display->GetPane() : nullptr;
    return pane != nullptr ? pane->GetToolTips() : nullptr;
}

} // namespace

CCScrollButton::CCScrollButton(int32_t command, MResultsBrowser *display, XAnimationLayer *layer,
                               const XPoint &position, const FWButtonImages &images,
                               const FWButtonSounds *sounds)
    : FWButton(command, display->GetCommandTarget(), layer, position, images, sounds),
      display_(display) {}

CCScrollButton::~CCScrollButton() {
    // A live timer marks a press that Activate has not ended. The completion gets a null display,
    // so it only resumes the pane.
    if (timer_) {
        // Held while its display goes: the pane must not stay paused.
        timer_.reset();
        (new CCScrollCompletionCallback(nullptr, display_->GetPane()))->Post();
    }
}

bool CCScrollButton::HandleMouseDown(const XEvent &event) {
    // A press in any other state is consumed here, before it takes a pause or a lock that no
    // release would match.
    if (GetState() != kNormal) {
        return true;
    }
    if (MCluePane *pane = display_->GetPane()) {
        pane->PauseForGrowSlide();
    }
    display_->LockForScroll();
    const bool taken = FWButton::HandleMouseDown(event);
    (new CCScrollButtonCallBack(display_, command_))->Post();
    if (!timer_) {
        timer_ = std::make_unique<CCScrollTimer>(display_, command_, kFirstRepeatMs);
    }
    return taken;
}

// States other than normal and dimmed leave the tip as it was.
void CCScrollButton::SetState(int32_t state, bool redraw) {
    if (CToolTipManager *tips = TipsOf(display_)) {
        if (state == kNormal) {
            tips->EnableTip(this);
        } else if (state == kDimmed) {
            tips->DisableTip(this);
        }
    }
    FWButton::SetState(state, redraw);
}

XTracker *CCScrollButton::CreateTracker(const XEvent &, FWButton *, int32_t upId, int32_t downId) {
    return new CCScrollButtonTracker(this, this, upId, downId, images_.dimmed);
}

void CCScrollButton::Activate() {
    timer_.reset();
    // A button that a step dimmed during the hold, at the end of the list, stays dimmed.
    if (GetState() != kDimmed) {
        SetState(kNormal, true);
    }
    PlayClickSound();
    PostCommand();
    (new CCScrollCompletionCallback(display_, display_->GetPane()))->Post();
}
