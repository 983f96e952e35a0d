/*
 * Draws one task as a tray sprite with two text boxes and carries it through a drag.
 * HitAndBeginDrag lifts the row and starts a tracker, which calls FollowDrag on each move and
 * EndDrag at the end. The row reports only snapped slot tops to the dialog. The tray's position
 * leads throughout: the texts are placed from it, and the snapped top is worked out from it.
 */
#include "activities/airshow/schedule/ATaskRow.h"

#include "activities/airshow/dialogs/ADragDropDialog.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRowTracker.h"
#include "activities/airshow/schedule/MScheduleDialog.h"
#include "game/FWSharedIds.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/ModulePalette.h"

#include <string>

// The box comes back empty and not reflowed; the caller gives it text and then calls Reflow.
std::unique_ptr<CTextBox> ATaskRow::MakeBox(XAnimationLayer *layer, const XRect &bounds,
                                            int32_t font, uint8_t colour, int32_t order) {
    CTextCharMap map;
    CTextFont::CopyCharMap(font, map, colour);
    auto box = std::make_unique<CTextBox>(bounds, 0, CTextBuffer(""), fw::kDefaultFont, 0,
                                          XRect(0, 0, 0, 0));
    box->SetFont(font);
    box->SetCharMap(map);
    // A new box may have joined the current pane's layer as the layer's own: it is ours, and
    // presses on it are the dialog's.
    box->SetLayer(layer, false);
    box->SetAttached(false);
    box->SetOrder(order);
    return box;
}

// Style 1, the one that shows points, is used for every kind but free play and every-task.
ATaskRow::ATaskRow(MScheduleDialog *dialog, int32_t kind, ATask *task, int32_t slot, int32_t count,
                   int32_t order)
    : dialog_(dialog), task_(task), slot_(static_cast<int16_t>(slot)), order_(order),
      style_(kind == ATaskList::kFreePlay || kind == ATaskList::kEveryTask ? 0 : 1) {
    tray_ = std::make_unique<AScheduleTextTray>(dialog->GetRowLayer(), task);
    UpdateSprite();
    // The tray has to stand in its slot before the boxes are made, since both take their bounds
    // from it.
    tray_->MoveTo(XPoint(kLeft, FirstRowTop(count) + kRowStep * slot));
    tray_->SetOrder(kOrder);

    const uint8_t black = FindNearestPaletteIndex(0, 0, 0, 9, 247);
    // The name starts after the task's icons: one kIconStep for each, plus 5 pixels, so a task
    // without icons has its name 5 pixels in.
    const int16_t offset =
        static_cast<int16_t>(task->GetIconCount() * AScheduleTextTray::kIconStep + 5);
    tray_->SetTextOffset(offset);
    XRect name = tray_->GetBoundsRect();
    name.left += offset;
    name += XPoint(0, 5);
    nameBox_ = MakeBox(dialog->GetRowLayer(), name, fw::kTipFont, black, kBoxOrder);
    nameBox_->SetText(CTextBuffer(task->GetName()));
    nameBox_->Reflow(nullptr, false);

    XRect points = tray_->GetBoundsRect();
    points.left += 5;
    points.top += 5;
    points.right -= 5;
    pointsBox_ = MakeBox(dialog->GetRowLayer(), points, fw::kTipFont, black, kBoxOrder);
    pointsBox_->SetAlignment(kPointsAlignment);
    // A task worth 0 points gets an empty text rather than a "0".
    const std::string shown = task->GetPoints() != 0 ? std::to_string(task->GetPoints()) : "";
    pointsBox_->SetText(CTextBuffer(shown.c_str()));
    pointsBox_->Reflow(nullptr, false);
    SetVisible(true);
}

ATaskRow::~ATaskRow() {
    nameBox_.reset();
    pointsBox_.reset();
    tray_.reset();
}

// Gives the tray up without deleting it. From here tray_ is null, which the destructor copes with,
// but the methods that move or redraw the row must not be called any more.
void ATaskRow::ReleaseTray() {
    static_cast<void>(tray_.release());
}

bool ATaskRow::IsLocked() const {
    return task_->IsUnderWay() || task_->IsDone();
}

// The first state that holds picks the column: lifted, then highlighted, under way, done. A style
// 1 row that is highlighted and under way but not lifted gets column 5, frame 690508, not the
// under-way frame 690506.
void ATaskRow::UpdateSprite() {
    const std::array<int32_t, 7> &frames = kFrames[static_cast<size_t>(style_)];
    size_t column = 0;
    if (lifted_ != 0) {
        column = highlighted_ != 0 ? 6 : (task_->IsUnderWay() ? 4 : 1);
    } else if (highlighted_ != 0) {
        column = 5;
    } else if (task_->IsUnderWay()) {
        column = 3;
    } else if (task_->IsDone()) {
        column = 2;
    }
    tray_->SetSpriteID(frames[column]);
}

void ATaskRow::SetVisible(bool visible) {
    tray_->SetVisible(visible);
    nameBox_->SetVisible(visible);
    pointsBox_->SetVisible(visible && style_ != 0);
}

void ATaskRow::SetHighlighted(bool highlighted) {
    highlighted_ = highlighted ? 1 : 0;
    UpdateSprite();
}

// The texts are shifted relative to where they are, so lifts and drops must come in pairs; a
// second lift in a row would raise them another 2 pixels.
void ATaskRow::Lift(bool lifted) {
    lifted_ = lifted ? 1 : 0;
    UpdateSprite();
    tray_->SetOrder(lifted ? kLiftedOrder : order_);
    tray_->SetLift(static_cast<int16_t>(lifted ? -1 : 0));
    const int32_t dy = lifted ? -2 : 2;
    for (CTextBox *box : {nameBox_.get(), pointsBox_.get()}) {
        box->OffsetBy(0, dy);
        box->SetOrder(lifted ? kLiftedBoxOrder : kBoxOrder);
    }
}

bool ATaskRow::HitAndBeginDrag(const XEvent &event) {
    if (IsLocked()) {
        return false;
    }
    const XPoint where = event.GetWhere();
    // The name, the tray and the points each count as the row, the points only while they are
    // visible.
    if (!nameBox_->GetBoundsRect().Contains(where) && !tray_->GetBoundsRect().Contains(where) &&
        !(pointsBox_->IsVisible() && pointsBox_->GetBoundsRect().Contains(where))) {
        return false;
    }
    Lift(true);
    auto *tracker = new ATaskRowTracker(this, tray_.get(), event);
    const int32_t first = FirstRowTop(dialog_->GetRowCount());
    // The top limit keeps the row below the locked ones, which are taken to fill the first slots.
    // With 6 tasks, 2 of them locked, the first row is at 475 - 126 = 349 and the limit at 349 +
    // 42 = 391.
    tracker->SetLimitRect(XRect(kLeft, first + kRowStep * dialog_->GetLockedCount(), 300, 480));
    dialog_->PickUp(SnappedTop());
    return true;
}

void ATaskRow::FollowDrag() {
    const XPoint at = tray_->GetPosition();
    // The texts sit 3 pixels down instead of the resting 5, which keeps the 2 pixel lift;
    // EndDrag's Lift(false) adds those 2 back.
    nameBox_->MoveTo(at + XPoint(tray_->GetTextOffset(), 3));
    pointsBox_->MoveTo(at + XPoint(5, 3));
    dialog_->MoveDraggedRow(SnappedTop());
}

void ATaskRow::EndDrag() {
    Lift(false);
    dialog_->Drop(SnappedTop());
}

// Used for pick-up, move and drop alike, so the dialog gets its heights from the same calculation
// at each stage of a drag.
int32_t ATaskRow::SnappedTop() const {
    const int32_t count = dialog_->GetRowCount();
    return ADragDropDialog::SnappedSlotTop(tray_->GetPosition().y, FirstRowTop(count), count,
                                           kRowStep * ATaskList::kMaxTasks);
}

// Places the parts for a row at rest, with the texts 5 pixels down. The height depends on the
// dialog's current row count, so that has to be right before this is called: slot 2 of 6 rows is
// at 349 + 42 = 391.
void ATaskRow::MoveToSlot(int32_t slot) {
    const XPoint at(kLeft, FirstRowTop(dialog_->GetRowCount()) + kRowStep * slot);
    tray_->MoveTo(at);
    nameBox_->MoveTo(at + XPoint(tray_->GetTextOffset(), 5));
    pointsBox_->MoveTo(at + XPoint(5, 5));
    slot_ = static_cast<int16_t>(slot);
}
