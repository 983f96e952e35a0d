/*
 * Keeps a schedule row in step with its dragged tray: the base tracker handles each event first,
 * so the row's FollowDrag and EndDrag run after the tray's own tracking is done.
 */
#include "activities/airshow/ATaskRowTracker.h"

#include "activities/airshow/AScheduleTextTray.h"
#include "activities/airshow/ATaskRowTrackerOwner.h"

ATaskRowTracker::ATaskRowTracker(ATaskRowTrackerOwner *row, AScheduleTextTray *tray,
                                 const XEvent &press)
    : XAnimationTracker(tray, press, false), row_(row) {}

void ATaskRowTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    row_->FollowDrag();
}

void ATaskRowTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    row_->EndDrag();
}
