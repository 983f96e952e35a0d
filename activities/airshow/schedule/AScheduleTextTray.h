#pragma once
// AScheduleTextTray: the picture of one schedule row (in the dialog and on the pane's board):
// a frame with an icon per plane the task needs and per extra plane, a check mark on each
// plane done, and the badge of the task's command status. The eleven pictures are shared by
// every tray, read with the first and let go with the last.

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class ATask;

class AScheduleTextTray : public XSpriteAnimation {
public:
    static constexpr int32_t kPlaneIcon = 600347; // + plane
    static constexpr int32_t kExtraIcon = 600353;
    static constexpr int32_t kCheck = 690399;
    static constexpr int32_t kDoneBadge = 690401;
    static constexpr int32_t kRefusedBadge = 690400;
    static constexpr int32_t kCutShortBadge = 690402;
    static constexpr int32_t kIconStep = 18;

    AScheduleTextTray(XAnimationLayer *layer, const ATask *task);
    ~AScheduleTextTray() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    // The frame and, with badge room, the place of the status badge, which reaches past the
    // frame's right edge: what the tray draws is redrawn and erased with it.
    void GetBounds(XRect &bounds) const override;
    // The frame's own rectangle, which the row's text boxes follow.
    XRect GetFrameBounds() const;
    // Set by the board, whose rows show the badges of flown commands; without it the bounds are
    // the frame's, as a dragged row of the schedule needs.
    void SetBadgeRoom(bool room);

    void SetTask(const ATask *task) { task_ = task; }
    const ATask *GetTask() const { return task_; }
    void SetTextOffset(int16_t offset) { textOffset_ = offset; }
    int16_t GetTextOffset() const { return textOffset_; }
    void SetLift(int16_t lift) { lift_ = lift; }

    static int32_t GetLiveCount();
    static bool HasPictures();

private:
    const ATask *task_;
    int16_t textOffset_ = 0;
    int16_t lift_ = 0;
    bool badgeRoom_ = false;
};
