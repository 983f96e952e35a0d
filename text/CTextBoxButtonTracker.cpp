/*
 * Turns the begin, moves and end of a press into changes of the button's look and, at release, a
 * posted command. TrackBegin starts the timer, whose ticks reach RepeatTick, and both it and
 * TrackMove keep the last event for Repeat. Two clocks run side by side: pressTime_ stays at the
 * press, while lastTime_ restarts whenever a move lands outside.
 */
#include "text/CTextBoxButtonTracker.h"

#include "framework/core/XPostedCmd.h"
#include "framework/core/XStopWatch.h"
#include "framework/display/XBasicPane.h"
#include "platform/Clock.h"
#include "text/CTextBoxButtonTimer.h"
#include "text/CTextSpriteAnimation.h"
#include "text/MTextButton.h"

// pressTime_ copies lastTime_, so lastTime_ must stay declared before it in the class.
CTextBoxButtonTracker::CTextBoxButtonTracker(const XEvent &press, MTextButton *button,
                                             int32_t repeatMs, int32_t holdMs)
    : CTextSpriteTracker(press, button->GetButtonSprite(), true), button_(button), lastTime_(platform::TickCount()),
      pressTime_(lastTime_), repeatMs_(repeatMs), holdMs_(holdMs) {}

CTextBoxButtonTracker::~CTextBoxButtonTracker() = default;

void CTextBoxButtonTracker::Updated(int32_t changed) {
    if (changed != 0) {
        if (XBasicPane *pane = GetPane()) {
            pane->Update();
        }
    }
}

bool CTextBoxButtonTracker::IsInside(const XPoint &point) const {
    return button_->GetButtonSprite()->GetBoundsRect().Contains(point);
}

void CTextBoxButtonTracker::TrackBegin(const XEvent &event) {
    timer_ = std::make_unique<CTextBoxButtonTimer>(repeatMs_, this);
    Updated(button_->ShowPressed());
    lastEvent_ = event;
    inside_ = 1;
    lastTime_ = platform::TickCount();
}

void CTextBoxButtonTracker::TrackMove(const XEvent &event) {
    lastEvent_ = event;
    inside_ = IsInside(event.GetWhere()) ? 1 : 0;
    if (inside_ == 0) {
        lastTime_ = platform::TickCount();
    }
    Updated(inside_ != 0 ? button_->ShowPressed() : button_->ShowNormal());
}

void CTextBoxButtonTracker::RepeatTick() {
    // The unsigned difference stays right when the tick count wraps. lastTime_ is not advanced
    // here, so past the hold time each further tick repeats until a move outside restarts it.
    if (static_cast<int32_t>(platform::TickCount() - lastTime_) > holdMs_) {
        Repeat(lastEvent_);
    }
}

void CTextBoxButtonTracker::Repeat(const XEvent &) {}

void CTextBoxButtonTracker::TrackEnd(const XEvent &event) {
    const auto held = static_cast<int32_t>(platform::TickCount() - pressTime_);
    // With a hold time of 133 and a release after 50 ms, this waits 83 ms.
    if (held < holdMs_) {
        XDelay(holdMs_ - held); // the pressed look lasts at least the hold time
    }
    Updated(button_->ShowNormal());
    if (!IsInside(event.GetWhere())) {
        inside_ = 0;
        PostCommand(button_->GetPaneTarget(), MTextButton::kOutsideCommand);
        return;
    }
    inside_ = 1;
    if (button_->GetCommand() != 0) {
        // The activation and the release event are set before the command is posted, so they are
        // in place for whoever handles it.
        button_->SetActivation(MTextButton::kByMouse);
        button_->SetReleaseEvent(event);
        button_->PostCommand();
    } else {
        PostCommand(button_->GetPaneTarget(), MTextButton::kOutsideCommand);
    }
}
