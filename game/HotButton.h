#pragma once
// HotButton: an island button that reacts when the pointer rolls over it, in one of two modes:
// the cursor mode shows the cursor `hotId` while the pointer is over it, the image mode shows
// the picture `hotId` (0: none). Only a button in state 3 reacts to entering. Leaving puts the
// arrow or the state's picture back in every state, so a button dimmed while the pointer was
// over it does not keep its hot look. It has no rollover owner, so it gets no move calls.

#include "framework/display/MRollover.h"
#include "game/FWButton.h"

class HotButton : public FWButton, public MRollover {
public:
    enum RolloverMode : int32_t { kCursorMode = 0, kImageMode = 1 };

    HotButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer, const XPoint &position,
              const FWButtonImages &images, int32_t hotId, int32_t rolloverMode,
              const FWButtonSounds *sounds);

    int RollEnter(const XEvent &event) override;
    int RollLeave() override;

    int32_t GetHotId() const { return hotId_; }
    int32_t GetRolloverMode() const { return rolloverMode_; }

private:
    int32_t rolloverMode_;
    int32_t hotId_;
};
