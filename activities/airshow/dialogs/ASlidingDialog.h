#pragma once
// ASlidingDialog: an Air Show dialog that slides into its home rectangle from outside one of its
// edges and slides back out (the simulator). Each step moves the dialog by the step, redraws the
// pane and waits 50 ms through the framework's one busy wait, so a slide runs at a steady pace
// whatever the machine, and a headless run only moves its clock on.

#include "activities/airshow/dialogs/AAnimDialog.h"

class ASlidingDialog : public AAnimDialog {
public:
    enum Direction : int32_t { kFromLeft = 0, kFromRight = 1, kFromBelow = 2, kFromAbove = 3 };
    static constexpr int32_t kStepDelayMs = 50;

    // The dialog starts just outside the home rectangle, on the side it enters from.
    ASlidingDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home, int32_t order,
                   int32_t direction, int16_t step, int32_t openSound, int32_t closeSound);

    void ShowContents(bool) override {}
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    int32_t GetDirection() const { return direction_; }
    int32_t GetStep() const { return step_; }

private:
    void SlideIn();
    void SlideOut();
    void MoveStep(int32_t dx, int32_t dy);

    int32_t direction_;
    int32_t step_;
};
