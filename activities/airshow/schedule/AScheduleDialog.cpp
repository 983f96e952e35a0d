/*
 * Builds a panel that slides up with a caption and one draggable row per task of the task list.
 * The rows are made at the first opening and then kept, and their place in the array is their
 * slot. A drag runs through PickUp, MoveDraggedRow and Drop: the rows change places in the array
 * while it lasts, and the task list gets the new order only at the drop. A task that came back
 * null leaves an empty place, so the loops test each pointer.
 */
#include "activities/airshow/schedule/AScheduleDialog.h"

#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRow.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "game/FWSharedIds.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A missing list counts as no rows. The clamp keeps the count within the array of rows: a list of
// 25 tasks shows its first 18.
int32_t TaskCount(const ATaskList *tracker) {
    return tracker != nullptr
               ? std::clamp<int32_t>(tracker->GetCount(), 0, AScheduleDialog::kMaxRows)
               : 0;
}

} // namespace

// The bottom edge stays at 480 and the top rises by 22 a row: 6 rows give a top of 273, and the
// full 18 a top of 9.
XRect AScheduleDialog::HomeRect(int32_t count) {
    return XRect(70, 405 - 22 * count, 310, 480);
}

std::string AScheduleDialog::CaptionText(const std::string &text, int32_t kind, uint16_t number) {
    std::string caption = text;
    const size_t mark = caption.find('%');
    if (kind != ATaskList::kEveryTask && mark != std::string::npos) {
        char digits[8];
        // A 16-bit number has at most five digits, so the buffer holds it with its terminator. 5
        // is padded to two blanks and a 5, while 1234 takes four characters and makes the caption
        // one longer.
        std::snprintf(digits, sizeof digits, "%3d", number);
        caption.replace(mark, std::min<size_t>(3, caption.size() - mark), digits);
    }
    return caption;
}

// The base is built before the members, so its rectangle counts the tasks from the parameter;
// rowCount_ is not set yet at that point.
AScheduleDialog::AScheduleDialog(FarwindPane *pane, ATaskList *tracker, uint16_t captionNumber)
    : ADragDropDialog(kFace, pane, HomeRect(TaskCount(tracker)), kOrder, kFromBelow, kStep,
                      &kAirShowMediaIds),
      tracker_(tracker), rowCount_(TaskCount(tracker)), captionNumber_(captionNumber) {}

// The dragged row is a bare pointer into the rows, so it is cleared before they go. The rows hold
// a pointer to this dialog and are deleted here, while it is still whole.
AScheduleDialog::~AScheduleDialog() {
    draggedRow_ = nullptr;
    for (std::unique_ptr<ATaskRow> &row : rows_) {
        row.reset();
    }
    caption_.reset();
}

void AScheduleDialog::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The layer is going and deletes the trays (some may be gone already).
        for (std::unique_ptr<ATaskRow> &row : rows_) {
            if (row) {
                row->ReleaseTray();
            }
        }
    }
    ADragDropDialog::SetLayer(layer, attached);
}

ATaskRow *AScheduleDialog::GetRow(int32_t i) const {
    return i >= 0 && i < rowCount_ ? rows_[static_cast<size_t>(i)].get() : nullptr;
}

void AScheduleDialog::OnOpen() {
    // The caption doubles as the sign that the contents exist, so opening again builds nothing
    // twice.
    if (!caption_ && tracker_ != nullptr) {
        lockedCount_ = 0;
        for (int32_t i = 0; i < rowCount_; ++i) {
            ATask *task = tracker_->GetTask(i);
            if (task == nullptr) {
                continue;
            }
            rows_[static_cast<size_t>(i)] = std::make_unique<ATaskRow>(
                this, tracker_->GetMode(), task, i, rowCount_, ATaskRow::kOrder);
            // Counted only while the rows are built: a task that gets under way later does not
            // change the number.
            if (task->IsUnderWay() || task->IsDone()) {
                ++lockedCount_;
            }
        }
        // The caption's top lies 35 below the top of HomeRect whatever the row count: with 6 rows,
        // 308 against 273.
        const XRect box(84, 440 - 22 * rowCount_, 84 + 212, 440 - 22 * rowCount_ + 40);
        caption_ = ATaskRow::MakeBox(layer_, box, fw::kDefaultFont,
                                     FindNearestPaletteIndex(1, 250, 250, 9, 247), kCaptionOrder);
        caption_->SetFontNumber(static_cast<int16_t>(caption_->GetFontNumber() + 1));
        const int32_t kind = tracker_->GetMode();
        const CTextBuffer text(kind == ATaskList::kEveryTask ? kCaptionEvery : kCaptionCount);
        const std::string caption =
            CaptionText(std::string(text.GetChars(), static_cast<size_t>(text.GetLength())), kind,
                        captionNumber_);
        caption_->SetText(CTextBuffer(caption.c_str()));
        caption_->Reflow(nullptr, false);
    }
    // The base opens last, when the rows and the caption are there for it to show.
    ADragDropDialog::OnOpen();
}

void AScheduleDialog::OnClose() {
    ADragDropDialog::OnClose();
    if (caption_) {
        caption_->SetVisible(false);
    }
    UpdateOwnerNow();
}

void AScheduleDialog::ShowContents(bool show) {
    for (int32_t i = 0; i < rowCount_; ++i) {
        if (ATaskRow *row = rows_[static_cast<size_t>(i)].get()) {
            row->SetVisible(show);
        }
    }
    if (caption_) {
        caption_->SetVisible(show);
    }
}

bool AScheduleDialog::HandleMouseDown(const XEvent &event) {
    // With dragging off, the press gets the same answer as one that hit a row, and no row is
    // asked.
    if (dragEnabled_ == 0) {
        return true;
    }
    for (int32_t i = 0; i < rowCount_; ++i) {
        ATaskRow *row = rows_[static_cast<size_t>(i)].get();
        if (row != nullptr && row->HitAndBeginDrag(event)) {
            return true;
        }
    }
    return false;
}

// Division cuts toward zero, so a top less than one step above the first row still gives slot 0,
// and the clamp catches anything further out. The inner max keeps the upper bound from falling
// below 0 when there are no rows, which std::clamp does not allow.
int32_t AScheduleDialog::SlotOf(int32_t top) const {
    return std::clamp((std::abs(top) - ATaskRow::FirstRowTop(rowCount_)) / ATaskRow::kRowStep, 0,
                      std::max(rowCount_ - 1, 0));
}

void AScheduleDialog::PickUp(int32_t top) {
    const int32_t slot = SlotOf(top);
    // This is null when the slot is empty; MoveDraggedRow then does nothing and Drop leaves the
    // task list's order alone.
    draggedRow_ = GetRow(slot);
    SetDraggedSlot(slot);
    ADragDropDialog::PickUp();
}

void AScheduleDialog::MoveDraggedRow(int32_t top) {
    if (draggedRow_ == nullptr) {
        return;
    }
    const int32_t target = SlotOf(top);
    ShiftRows(rows_.data(), GetDraggedSlot(), target);
    // The slot just reached is the starting point of the next move, so it must follow every shift.
    SetDraggedSlot(target);
}

// Each row settles in the slot of its array place, and the tasks are gathered in that same order.
// The task list is told only if a row was really picked up.
void AScheduleDialog::Drop(int32_t top) {
    ADragDropDialog::Drop();
    std::vector<const ATask *> order;
    for (int32_t i = 0; i < rowCount_; ++i) {
        if (ATaskRow *row = rows_[static_cast<size_t>(i)].get()) {
            row->MoveToSlot(i);
            order.push_back(row->GetTask());
        }
    }
    if (draggedRow_ != nullptr && tracker_ != nullptr) {
        tracker_->Reorder(order);
    }
    draggedRow_ = nullptr;
    static_cast<void>(top);
}

void AScheduleDialog::Refresh() {
    for (int32_t i = 0; i < rowCount_; ++i) {
        if (ATaskRow *row = rows_[static_cast<size_t>(i)].get()) {
            row->UpdateSprite();
            row->GetTray().Invalidate(true);
        }
    }
    UpdateOwnerNow();
}

// Returns the number of row places, empty ones included, not how many highlights were on.
int32_t AScheduleDialog::ClearHighlights() {
    for (int32_t i = 0; i < rowCount_; ++i) {
        if (ATaskRow *row = rows_[static_cast<size_t>(i)].get()) {
            row->SetHighlighted(false);
        }
    }
    return rowCount_;
}

// Old highlights go first, so they vanish even when there is no further hint. Goals count from 1
// and 0 means none: goal 3 lights the rows of hint group 3 and says hint 2.
void AScheduleDialog::ShowNextHint() {
    ClearHighlights();
    if (tracker_ == nullptr) {
        return;
    }
    const int32_t goal = tracker_->NextHint();
    if (goal == 0) {
        return;
    }
    for (int32_t i = 0; i < rowCount_; ++i) {
        ATaskRow *row = rows_[static_cast<size_t>(i)].get();
        if (row != nullptr && row->GetTask()->GetHintGroup() == goal) {
            row->SetHighlighted(true);
        }
    }
    if (host_ != nullptr) {
        host_->SayEvent(tracker_->GetHint(goal - 1), 0, 0);
    }
}
