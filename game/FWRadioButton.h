#pragma once
// FWRadioButton: a latching button of an FWRadioGroup. Latching it releases the group's
// selected member first; a press on the latched one does nothing. It does not join its group
// by itself: the group's owner adds it (FWRadioGroup::AddAndSelect).

#include "game/FWLatchButton.h"

class FWRadioGroup;

class FWRadioButton : public FWLatchButton {
public:
    FWRadioButton(FWRadioGroup *group, int32_t command, XCmdTarget *target, XAnimationLayer *layer,
                  const XPoint &position, const FWButtonImages &images,
                  const FWButtonSounds *sounds);

    bool HandleMouseDown(const XEvent &event) override;
    void SetState(int32_t state, bool redraw) override;
    void Activate() override;

    FWRadioGroup *GetGroup() const { return group_; }

private:
    FWRadioGroup *group_;
};
