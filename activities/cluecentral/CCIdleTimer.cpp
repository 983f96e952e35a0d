/*
 * Times two idle hints, with hintCount_ telling Fire which expiry it is handling. The first expiry
 * sets up a second wait whether or not it gave a hint, and the second suspends the timer. Continue
 * begins a whole new cycle, and only if Interrupt stopped a running one.
 */
#include "activities/cluecentral/CCIdleTimer.h"

#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "framework/core/Random.h"
#include "framework/display/XBaseTracker.h"
#include "game/FarwindPane.h"
#include "platform/Clock.h"

CCIdleTimer::CCIdleTimer(MCluePane *pane) : XTimer(kPeriodMs, 1), pane_(pane) {}

void CCIdleTimer::Restart() {
    hintCount_ = 1;
    SetLastFiring(platform::TickCount());
    SetPeriod(kPeriodMs);
    Resume();
}

void CCIdleTimer::Fire() {
    const CCMystery *mystery = pane_->GetMystery();
    const bool quiet = !pane_->IsMediaPlaying() && !IsSoundCluePlaying(pane_->GetCurrentMystery());
    if (hintCount_ == 1) {
        hintCount_ = 2;
        const XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
        const bool tracking = tracker != nullptr && tracker->IsTracking();
        // The first hint needs a clue already found and one still to find; if refused, it is not
        // tried again in this cycle.
        if (quiet && !tracking && mystery != nullptr && mystery->GetFoundCount() > 0 &&
            !pane_->IsSolved() && !mystery->AllCluesFound()) {
            pane_->Play(kFirstHint, kNoDoneCommand);
        }
        SetPeriod(kPeriodMs);
        return;
    }
    if (quiet && mystery != nullptr && Random(100) < 25) {
        pane_->Play(kSecondHint, kNoDoneCommand);
    }
    Suspend();
}

void CCIdleTimer::Interrupt() {
    // A second Interrupt finds the timer suspended and leaves the mark from the first.
    if (IsRunning()) {
        interrupted_ = 1;
    }
    Suspend();
}

void CCIdleTimer::Continue() {
    if (interrupted_ != 0) {
        Restart();
    }
    interrupted_ = 0;
}
