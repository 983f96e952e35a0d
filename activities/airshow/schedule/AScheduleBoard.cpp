/*
 * Shows a task list as a column of framed trays, each with a text box for the task's name. Trays
 * and boxes are made once and reused: Refresh chooses the tasks for the first rowCount_ rows,
 * passes each row to SetRow or ClearRow, and hides the rest. The board does not own the list and
 * hands the trays pointers to its tasks, so it needs a Refresh when the list changes.
 */
#include "activities/airshow/schedule/AScheduleBoard.h"

#include "activities/airshow/schedule/AScheduleTextTray.h"
#include "activities/airshow/schedule/ATask.h"
#include "activities/airshow/schedule/ATaskList.h"
#include "activities/airshow/schedule/ATaskRow.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <vector>

AScheduleBoard::AScheduleBoard(FarwindPane *pane, const XPoint &origin) : pane_(pane) {
    XAnimationLayer *layer = pane != nullptr ? pane->GetAnimationLayer() : nullptr;
    const uint8_t black = FindNearestPaletteIndex(0, 0, 0, 9, 247);
    for (size_t i = 0; i < trays_.size(); ++i) {
        auto tray = std::make_unique<AScheduleTextTray>(layer, nullptr);
        tray->SetAttached(false);
        tray->SetSpriteIDAndMoveTo(kFrame, origin + XPoint(0, kRowStep * static_cast<int32_t>(i)));
        tray->SetOrder(kTrayOrder);
        tray->SetBadgeRoom(true);
        boxes_[i] =
            ATaskRow::MakeBox(layer, tray->GetFrameBounds(), fw::kTipFont, black, kBoxOrder);
        boxes_[i]->SetFontNumber(static_cast<int16_t>(boxes_[i]->GetFontNumber() + 1));
        trays_[i] = std::move(tray);
    }
}

AScheduleBoard::~AScheduleBoard() {
    for (std::unique_ptr<CTextBox> &box : boxes_) {
        box.reset();
    }
    for (std::unique_ptr<AScheduleTextTray> &tray : trays_) {
        tray.reset();
    }
    tracker_ = nullptr;
}

void AScheduleBoard::SetList(ATaskList *tracker) {
    tracker_ = tracker;
    Refresh();
}

// Only stores the count, so the rows change at the next Refresh. A negative count becomes 0 and a
// large one kRows.
void AScheduleBoard::SetRowCount(int32_t rows) {
    rowCount_ = static_cast<int16_t>(std::clamp(rows, 0, kRows));
}

void AScheduleBoard::Refresh() {
    const int32_t n = rowCount_;
    std::vector<const ATask *> shown(static_cast<size_t>(n), nullptr);
    const int32_t count = tracker_ != nullptr ? tracker_->GetCount() : 0;
    if (count > n) {
        int32_t filled = 0;
        // With more tasks than rows, the last n fill the board from the bottom up. The window then
        // slides towards earlier tasks until it meets a done one. With 3 rows and tasks 0 to 4, it
        // starts as 2, 3, 4; if 1 is not done and 0 is, it ends as 1, 2, 3.
        for (int32_t t = count - 1; t >= 0; --t) {
            const ATask *task = tracker_->GetTask(t);
            if (filled < n) {
                shown[static_cast<size_t>(n - 1 - filled)] = task;
                ++filled;
            } else if (task->IsDone()) {
                break;
            } else if (n > 0) {
                // An earlier task still to fly pushes in at the top.
                std::rotate(shown.rbegin(), shown.rbegin() + 1, shown.rend());
                // The rotation brought the bottom row's task round to the top, and this overwrites
                // it, so the latest task drops off the board.
                shown[0] = task;
            }
        }
    } else {
        // A list that fits starts at the top, and the rows left over stay null and are cleared
        // below.
        for (int32_t t = 0; t < count; ++t) {
            shown[static_cast<size_t>(t)] = tracker_->GetTask(t);
        }
    }
    for (int32_t row = 0; row < n; ++row) {
        if (const ATask *task = shown[static_cast<size_t>(row)]) {
            SetRow(row, *task);
        } else {
            ClearRow(row);
        }
    }
    for (int32_t row = n; row < kRows; ++row) {
        HideRow(row);
    }
}

void AScheduleBoard::SetRow(int32_t row, const ATask &task) {
    AScheduleTextTray &tray = GetTray(row);
    tray.SetTask(&task);
    // Done is tested first, so it wins over under way.
    tray.SetSpriteID(task.IsDone() ? kDoneFrame : (task.IsUnderWay() ? kUnderWayFrame : kFrame));
    tray.Invalidate(true);
    tray.SetVisible(true);
    XRect frame = tray.GetFrameBounds();
    // The name starts to the right of the icons: two icons move the left edge by 2 * kIconStep +
    // 5.
    frame.left += task.GetIconCount() * AScheduleTextTray::kIconStep + 5;
    frame += XPoint(0, 5);
    CTextBox &box = GetNameBox(row);
    box.SetFrame(frame);
    box.SetVisible(true);
    box.SetText(CTextBuffer(task.GetName()));
    // Comes last so that the new text is laid out in the new frame.
    box.Reflow(nullptr, false);
}

void AScheduleBoard::ClearRow(int32_t row) {
    AScheduleTextTray &tray = GetTray(row);
    tray.SetTask(nullptr);
    tray.SetSpriteID(kFrame);
    tray.Invalidate(true);
    GetNameBox(row).SetVisible(false);
    const int32_t kind = tracker_ != nullptr ? tracker_->GetMode() : 0;
    // In list modes 2 and 3 an empty last row loses its frame as well; other empty rows are not
    // hidden here.
    if (row == kRows - 1 && (kind == 2 || kind == 3)) {
        tray.SetVisible(false);
    }
}

void AScheduleBoard::HideRow(int32_t row) {
    GetTray(row).SetTask(nullptr);
    GetTray(row).SetVisible(false);
    GetNameBox(row).SetVisible(false);
}

void AScheduleBoard::HideAll(bool all) {
    for (int32_t row = 0; row < kRows; ++row) {
        // When all is false, rows without a task are left as they are. The trays keep their tasks,
        // unlike in HideRow, and a later Refresh makes the task rows visible again.
        if (all || GetTray(row).GetTask() != nullptr) {
            GetTray(row).SetVisible(false);
            GetNameBox(row).SetVisible(false);
        }
    }
}
