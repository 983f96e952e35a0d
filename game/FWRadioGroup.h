#pragma once
// FWRadioGroup: radio buttons of which at most one is latched (state 4). The group owns none of
// them. DisableAll remembers the selection so that EnableAll can bring it back.

#include "framework/core/XPtrList.h"

class FWRadioButton;

class FWRadioGroup {
public:
    FWRadioGroup() = default;
    FWRadioGroup(const FWRadioGroup &) = delete;
    FWRadioGroup &operator=(const FWRadioGroup &) = delete;

    // Appends the button and selects it without a redraw.
    void AddAndSelect(FWRadioButton *button);
    // Latches a member (releasing the old selection); a stranger is ignored.
    void Select(FWRadioButton *button, bool redraw);
    // The first member in state 4, or null.
    FWRadioButton *GetSelected() const;
    void ReleaseSelected();
    void DisableAll(bool redraw);
    void EnableAll(bool redraw);

    int32_t GetMemberCount() const { return members_.GetCount(); }

private:
    FWRadioButton *savedSelection_ = nullptr;
    XPtrList<FWRadioButton *> members_;
};
