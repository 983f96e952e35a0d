/*
 * Carries a log row's drag to the log: the base tracker handles each event first, then the row's
 * snapped top goes to the log, as a move while dragging and as a drop at the end.
 */
#include "activities/airshow/ALogRowTracker.h"

#include "activities/airshow/AFlightLog.h"
#include "activities/airshow/ALogRow.h"
#include "activities/airshow/ALogTray.h"

ALogRowTracker::ALogRowTracker(ALogRow *row, ALogTray *tray, const XEvent &press)
    : XAnimationTracker(tray, press, false), row_(row), tray_(tray) {}

void ALogRowTracker::TrackMove(const XEvent &event) {
    XAnimationTracker::TrackMove(event);
    tray_->MoveToRowTop(tray_->GetPosition().y);
    tray_->GetLog()->MoveDraggedRow(row_->SnappedTop());
}

void ALogRowTracker::TrackEnd(const XEvent &event) {
    XAnimationTracker::TrackEnd(event);
    // The tray is no longer lifted by the time the log handles the drop.
    tray_->SetLifted(false);
    tray_->GetLog()->Drop(row_->SnappedTop());
}
