#pragma once
// AScheduleBoard: six task rows at the lower left of the Air Show pane that show a window of
// the task list while a show is flown: the last tasks, with any earlier task not yet done
// pushing in at the top.
//
// The trays and boxes stand on the pane's layer without being the layer's: the board deletes
// them whichever of the two goes first.

#include "framework/core/XRect.h"

#include <array>
#include <cstdint>
#include <memory>

class AScheduleTextTray;
class ATask;
class ATaskList;
class CTextBox;
class FarwindPane;

class AScheduleBoard {
public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kRowStep = 21;
    static constexpr XPoint kOrigin{78, 315};
    static constexpr int32_t kFrame = 600112;
    static constexpr int32_t kUnderWayFrame = 690112;
    static constexpr int32_t kDoneFrame = 690212;
    static constexpr int32_t kTrayOrder = 10;
    static constexpr int32_t kBoxOrder = 11;

    AScheduleBoard(FarwindPane *pane, const XPoint &origin);
    ~AScheduleBoard();
    AScheduleBoard(const AScheduleBoard &) = delete;
    AScheduleBoard &operator=(const AScheduleBoard &) = delete;

    // Keeps the list (not owned) and shows it.
    void SetList(ATaskList *tracker);
    void SetRowCount(int32_t rows);
    void Refresh();
    void SetRow(int32_t row, const ATask &task);
    void ClearRow(int32_t row);
    void HideRow(int32_t row);
    // Every row, or only those showing a task.
    void HideAll(bool all);

    AScheduleTextTray &GetTray(int32_t row) const { return *trays_.at(static_cast<size_t>(row)); }
    CTextBox &GetNameBox(int32_t row) const { return *boxes_.at(static_cast<size_t>(row)); }
    int32_t GetRowCount() const { return rowCount_; }

private:
    FarwindPane *pane_;
    ATaskList *tracker_ = nullptr;
    int16_t rowCount_ = kRows;
    std::array<std::unique_ptr<CTextBox>, kRows> boxes_;
    std::array<std::unique_ptr<AScheduleTextTray>, kRows> trays_;
};
