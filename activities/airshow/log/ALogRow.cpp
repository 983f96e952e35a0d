/*
 * Ties one slot of the log to its tray. A press goes to the tray first; when it lands on the
 * frame, a tracker moves the tray and calls FollowDrag and EndDrag, which give the log a snapped
 * slot top instead of the raw height. The slot number changes only in MoveToSlot, so dragging
 * alone does not renumber the row.
 */
#include "activities/airshow/log/ALogRow.h"

#include "activities/airshow/dialogs/ADragDropDialog.h"
#include "activities/airshow/engine/AGameCommand.h"
#include "activities/airshow/log/ALogRowTracker.h"
#include "activities/airshow/log/ALogTile.h"
#include "activities/airshow/log/ALogTray.h"
#include "activities/airshow/log/MFlightLog.h"

#include <algorithm>

ALogRow::ALogRow(MFlightLog *log, int32_t index, int32_t count)
    : log_(log), slot_(static_cast<int16_t>(index)), tray_(std::make_unique<ALogTray>(log)) {
    rowCount_ = static_cast<int16_t>(std::clamp(count, 0, kMaxRows));
    tray_->MoveTo(XPoint(log->GetLeft() + ALogTray::kTrayOffset, SlotTop(index)));
    tray_->SetOrder(ALogTray::kOrder);
}

ALogRow::~ALogRow() = default;

int32_t ALogRow::PressAt(const XEvent &event, bool test) {
    const int32_t result = tray_->PressAt(event, test);
    if (result == ALogTray::kOnTray && !test) {
        BeginDrag(event);
    }
    // Only a test answer is changed: a tile counts as part of the tray. A real press on a tile has
    // already taken it out and returns kTookTile.
    return test && result == ALogTray::kOnTile ? ALogTray::kOnTray : result;
}

void ALogRow::BeginDrag(const XEvent &event) {
    tray_->SetLifted(true);
    auto *tracker = new ALogRowTracker(this, tray_.get(), event);
    const int32_t left = log_->GetLeft() + ALogTray::kTrayOffset;
    // The limit is exactly as wide as the tray, which leaves no room for sideways movement.
    tracker->SetLimitRect(XRect(left, kFirstTop, left + tray_->GetBoundsRect().Width(), 480));
    log_->PickUp(SnappedTop());
}

void ALogRow::FollowDrag() {
    log_->MoveDraggedRow(SnappedTop());
}

void ALogRow::EndDrag() {
    log_->Drop(SnappedTop());
}

int32_t ALogRow::SnappedTop() const {
    return ADragDropDialog::SnappedSlotTop(tray_->GetPosition().y, kFirstTop, rowCount_,
                                           kBelowRows);
}

void ALogRow::MoveToSlot(int32_t slot) {
    tray_->MoveToRowTop(SlotTop(slot));
    slot_ = static_cast<int16_t>(slot);
}

void ALogRow::AddPlaneTile(int32_t code) {
    tray_->AddPlaneTile(code);
}

void ALogRow::SetActionTile(int32_t code) {
    tray_->SetActionTile(code);
}

void ALogRow::FillFromCommand(const AGameCommand &command) {
    for (int32_t p = 0; p < AGameCommand::kPlaneCount; ++p) {
        if (command.IsPlane(p)) {
            tray_->AddPlaneTile(p + 1);
        }
    }
    switch (command.GetKind()) {
    case AGameCommand::CmdAltitude:
        // Altitude argument 2 gives tile code 2 + 7 = 9; trick argument 4 below gives 4 + 11 = 15.
        tray_->SetActionTile(LogTileCode(command.GetArg() + ALogTile::kFirstLevel));
        break;
    case AGameCommand::CmdRefuel:
        tray_->SetActionTile(ALogTile::kRefuel);
        break;
    case AGameCommand::CmdTrick:
        tray_->SetActionTile(LogTileCode(command.GetArg() + ALogTile::kFirstTrick));
        break;
    default:
        break;
    }
    // The mark must come last, because adding a plane or changing the action resets it to 0.
    tray_->SetMark(command.GetStatus());
}
