#pragma once
// AScheduleDialog: the list of the current challenge's tasks, sliding up from the bottom of the
// pane, one row per task of the engine's task list (at most 18). The child drags the rows into
// another order, and that order becomes the order in which the task list tries its tasks:
// the only change the dialog makes to the engine's data. While a show flies the rows show each
// task's progress, and a hint highlights the tasks of one plane goal.
//
// The trays stand on the pane's layer and are the rows' own; a layer that goes first deletes
// them itself.

#include "activities/airshow/dialogs/ADragDropDialog.h"
#include "activities/airshow/engine/AirGameSchedule.h"
#include "activities/airshow/schedule/MScheduleDialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class ATaskList;
class ATaskRow;
class AirShowDialogHost;
class CTextBox;

class AScheduleDialog : public ADragDropDialog, public AirGameSchedule, public MScheduleDialog {
public:
    static constexpr int32_t kFace = 600130;
    static constexpr int32_t kOrder = 5000;
    static constexpr int32_t kStep = 30;
    static constexpr int32_t kMaxRows = 18;
    static constexpr int32_t kCaptionEvery = 691235;
    static constexpr int32_t kCaptionCount = 691236;
    static constexpr int32_t kCaptionOrder = 5002;

    // The caption number is the engine's schedule rows.
    AScheduleDialog(FarwindPane *pane, ATaskList *tracker, uint16_t captionNumber);
    ~AScheduleDialog() override;

    static XRect HomeRect(int32_t count);
    // The caption text: the kind's text, the first "%" and the two characters after it giving
    // way to the number in three characters unless every task must be done.
    static std::string CaptionText(const std::string &text, int32_t kind, uint16_t number);

    bool HandleMouseDown(const XEvent &event) override;
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnOpen() override;
    void OnClose() override;
    void ShowContents(bool show) override;

    using ADragDropDialog::Drop;
    using ADragDropDialog::PickUp;
    void PickUp(int32_t top) override;
    void Drop(int32_t top) override;
    void MoveDraggedRow(int32_t top) override;

    // AirGameSchedule.
    void Refresh() override;
    void DisableDrag() override { dragEnabled_ = 0; }
    void EnableDrag() { dragEnabled_ = 1; }

    // Highlights the tasks of the next plane goal and has the pane say its hint.
    void ShowNextHint();
    int32_t ClearHighlights();

    void SetHost(AirShowDialogHost *host) { host_ = host; }
    XAnimationLayer *GetRowLayer() const override { return GetLayer(); }
    int32_t GetRowCount() const override { return rowCount_; }
    int32_t GetLockedCount() const override { return lockedCount_; }
    bool IsDragEnabled() const { return dragEnabled_ != 0; }
    // The row at array place i (slot order), null outside the rows.
    ATaskRow *GetRow(int32_t i) const;
    CTextBox *GetCaption() const { return caption_.get(); }

private:
    int32_t SlotOf(int32_t top) const;

    ATaskList *tracker_;
    AirShowDialogHost *host_ = nullptr;
    int32_t rowCount_;
    std::array<std::unique_ptr<ATaskRow>, kMaxRows> rows_;
    ATaskRow *draggedRow_ = nullptr;
    std::unique_ptr<CTextBox> caption_;
    uint16_t captionNumber_;
    int32_t dragEnabled_ = 1;
    int32_t lockedCount_ = 0;
};
