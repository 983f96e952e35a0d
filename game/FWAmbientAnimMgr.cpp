/*
 * Plays random side media on a pane from a timer that draws itself a new delay at each firing.
 * Resume also draws one but leaves clockStart_ alone, so only RestartClock puts off the moment
 * when Fire suspends the timer.
 */
#include "game/FWAmbientAnimMgr.h"

#include "framework/core/Random.h"
#include "game/FarwindPane.h"
#include "platform/Clock.h"

FWAmbientAnimMgr::FWAmbientAnimMgr(FarwindPane *pane)
    : XTimer(kShortestMs), pane_(pane), clockStart_(platform::TickCount()) {}

void FWAmbientAnimMgr::DrawPeriod() {
    SetPeriod(shortestMs_ + Random(longestMs_ - shortestMs_));
}

void FWAmbientAnimMgr::SetInterval(int32_t shortestMs, int32_t longestMs) {
    shortestMs_ = shortestMs;
    longestMs_ = longestMs;
}

void FWAmbientAnimMgr::Resume() {
    DrawPeriod();
    XTimer::Resume();
    SetLastFiring(platform::TickCount());
}

void FWAmbientAnimMgr::RestartClock() {
    Resume();
    clockStart_ = platform::TickCount();
}

void FWAmbientAnimMgr::Fire() {
    DrawPeriod();
    if (!pane_->IsPlayingMedia(1) && pane_->OwnsCurrentTracker() == 0 && !entries_.empty()) {
        const auto count = static_cast<int32_t>(entries_.size());
        int32_t index = 0;
        // With a single entry the loop below could not end, because index and lastIndex_ would
        // both stay 0.
        if (count >= 2) {
            do {
                index = Random(count);
            } while (index == lastIndex_);
        }
        lastIndex_ = index;
        // A copy, so it stays valid even if entries_ grows while the pane starts the media.
        const Entry entry = entries_[static_cast<size_t>(index)];
        if (entry.kind == 0) {
            pane_->PlaySideSound(entry.id, kNoDoneCommand, 0);
        } else {
            pane_->PlaySideAnimation(entry.id, kNoDoneCommand, 0, entry.order);
        }
    }
    // Compared as a signed difference, so the counter's wrap does no harm.
    if (static_cast<int32_t>(platform::TickCount() - (clockStart_ + kQuietAfterMs)) > 0) {
        Suspend();
    }
}
