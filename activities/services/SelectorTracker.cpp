/*
 * Drags the level marker along its bar and turns its position into the slide's level, during the
 * drag and once more at the release.
 */
#include "activities/services/SelectorTracker.h"

#include "activities/services/GrossSelector.h"
#include "activities/services/GrossSlide.h"
#include "activities/services/GrossSlideBar.h"

SelectorTracker::SelectorTracker(GrossSlideBar *bar, const XEvent &press)
    : XAnimationTracker(bar->GetSelector(), press, false), bar_(bar) {
    // A negative inset widens the limit by kMargin on each side of the bar.
    XRect limit = bar->GetBoundsRect();
    limit.Inset(-kMargin, -kMargin);
    SetLimitRect(limit);
}

void SelectorTracker::FollowSelector(int32_t moveBar) {
    const XRect selector = bar_->GetSelector()->GetBoundsRect();
    // The marker's middle decides the level: edges at 40 and 60 ask for the level at 50.
    const int16_t level = bar_->LevelAt((selector.left + selector.right) / 2);
    if (GrossSlide *slide = GrossSlide::GetCurrent()) {
        slide->SetLevel(level, moveBar, 1);
    }
}

void SelectorTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    FollowSelector(0);
}

void SelectorTracker::TrackEnd(const XEvent &event) {
    // Moves the marker to the release point first, so the final level is read from there.
    XAnimationTracker::TrackMove(event);
    XAnimationTracker::TrackEnd(event);
    FollowSelector(1);
}
