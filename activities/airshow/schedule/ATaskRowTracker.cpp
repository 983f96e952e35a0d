/*
 * Passes each step of a tray's drag on to its row, after the base tracker has handled the event,
 * so the row reads the tray's position last.
 */
#include "activities/airshow/schedule/ATaskRowTracker.h"

#include "activities/airshow/log/ADraggedRow.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"

ATaskRowTracker::ATaskRowTracker(ADraggedRow *row, AScheduleTextTray *tray, const XEvent &press)
    : XAnimationTracker(tray, press, false), row_(row) {}

void ATaskRowTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    row_->FollowDrag();
}

void ATaskRowTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    row_->EndDrag();
}
