/*
 * Drags the selector and turns its place on the bar into a level for the slide. The base tracker
 * moves the animation first; FollowSelector then reads the new bounds, so that order matters.
 */
#include "activities/services/slides/SelectorTracker.h"

#include "activities/services/slides/MLevelSlide.h"
#include "activities/services/slides/MSelectorBar.h"
#include "framework/display/XAnimation.h"

SelectorTracker::SelectorTracker(MSelectorBar *bar, const XEvent &press)
    : XAnimationTracker(bar->GetSelectorAnimation(), press, false), bar_(bar) {
    XRect limit = bar->GetBarBounds();
    limit.Inset(-kMargin, -kMargin);
    SetLimitRect(limit);
}

void SelectorTracker::FollowSelector(int32_t moveBar) {
    const XRect selector = bar_->GetSelectorAnimation()->GetBoundsRect();
    const int16_t level = bar_->LevelAt((selector.left + selector.right) / 2);
    if (MLevelSlide *slide = bar_->GetSlide()) {
        // During the drag moveBar is 0, since snapping to a cell would pull the selector from
        // under the pointer.
        slide->SetLevel(level, moveBar, 1);
    }
}

void SelectorTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    FollowSelector(0);
}

void SelectorTracker::TrackEnd(const XEvent &event) {
    // The release point counts as a last move, so the final level comes from where the button went
    // up.
    XAnimationTracker::TrackMove(event);
    XAnimationTracker::TrackEnd(event);
    FollowSelector(1);
}
