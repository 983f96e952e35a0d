#pragma once
// ATaskRow: one task of the schedule dialog: its tray, the task's name and its points. Rows of
// tasks under way or done are locked; the others can be dragged to another slot.

#include "activities/airshow/log/ADraggedRow.h"
#include "framework/core/XEvent.h"
#include "framework/core/XRect.h"

#include <array>
#include <cstdint>
#include <memory>

class AScheduleTextTray;
class ATask;
class MScheduleDialog;
class CTextBox;
class XAnimationLayer;

class ATaskRow : public ADraggedRow {
public:
    static constexpr int32_t kLeft = 80;
    static constexpr int32_t kRowStep = 21;
    static constexpr int32_t kOrder = 5001;
    static constexpr int32_t kLiftedOrder = kOrder + 5;
    static constexpr int32_t kBoxOrder = 5002;
    static constexpr int32_t kLiftedBoxOrder = INT32_MAX - 999;
    static constexpr uint8_t kPointsAlignment = 2;
    // Frames by style (0 plain, 1 with points): open, lifted, done, under way, lifted under way,
    // highlighted, lifted highlighted.
    static constexpr std::array<std::array<int32_t, 7>, 2> kFrames{
        std::array<int32_t, 7>{600135, 600134, 690500, 690501, 690502, 690503, 690504},
        std::array<int32_t, 7>{600133, 600132, 690505, 690506, 690507, 690508, 690509}};

    ATaskRow(MScheduleDialog *dialog, int32_t kind, ATask *task, int32_t slot, int32_t count,
             int32_t order);
    ~ATaskRow();
    ATaskRow(const ATaskRow &) = delete;
    ATaskRow &operator=(const ATaskRow &) = delete;

    // The top of the first row for a dialog of `count` tasks.
    static int32_t FirstRowTop(int32_t count) { return 475 - kRowStep * count; }
    // A text box off the layer's ownership, in the palette index nearest to the colour.
    static std::unique_ptr<CTextBox> MakeBox(XAnimationLayer *layer, const XRect &bounds,
                                             int32_t font, uint8_t colour, int32_t order);

    bool IsLocked() const;
    // Starts a drag when the press hits the row and its task may move; false otherwise.
    bool HitAndBeginDrag(const XEvent &event);
    void FollowDrag() override;
    void EndDrag() override;
    int32_t SnappedTop() const;
    void MoveToSlot(int32_t slot);
    void UpdateSprite();
    void SetVisible(bool visible);
    void SetHighlighted(bool highlighted);
    // The layer is going and deletes the tray itself.
    void ReleaseTray();

    ATask *GetTask() const { return task_; }
    int32_t GetSlot() const { return slot_; }
    bool IsHighlighted() const { return highlighted_ != 0; }
    AScheduleTextTray &GetTray() const { return *tray_; }
    CTextBox &GetNameBox() const { return *nameBox_; }
    CTextBox &GetPointsBox() const { return *pointsBox_; }

private:
    void Lift(bool lifted);

    MScheduleDialog *dialog_;
    ATask *task_;
    int16_t slot_;
    int32_t order_;
    int32_t style_;
    std::unique_ptr<AScheduleTextTray> tray_;
    std::unique_ptr<CTextBox> nameBox_;
    std::unique_ptr<CTextBox> pointsBox_;
    int32_t highlighted_ = 0;
    int32_t lifted_ = 0;
};
