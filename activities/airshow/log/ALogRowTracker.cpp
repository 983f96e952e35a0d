/*
 * Drags a tray and keeps its tiles and its row in step with it.
 */
#include "activities/airshow/log/ALogRowTracker.h"

#include "activities/airshow/log/ADraggedRow.h"
#include "activities/airshow/log/ALogTray.h"

ALogRowTracker::ALogRowTracker(ADraggedRow *row, ALogTray *tray, const XEvent &press)
    : XAnimationTracker(tray, press, false), row_(row), tray_(tray) {}

void ALogRowTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    // Passing the tray its own height puts it back in its column and brings the tiles along,
    // before the row reads the position.
    tray_->MoveToRowTop(tray_->GetPosition().y);
    row_->FollowDrag();
}

void ALogRowTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    tray_->SetLifted(false);
    row_->EndDrag();
}
