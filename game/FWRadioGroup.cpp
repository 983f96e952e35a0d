/*
 * Keeps the selection purely in the members' own button states: the selected one is whichever
 * GetSelected finds latched. Dimming overwrites that state, so DisableAll and EnableAll carry the
 * selection across in savedSelection_.
 */
#include "game/FWRadioGroup.h"

#include "game/FWRadioButton.h"

void FWRadioGroup::AddAndSelect(FWRadioButton *button) {
    members_.Append(button);
    Select(button, false);
}

void FWRadioGroup::Select(FWRadioButton *button, bool redraw) {
    if (button != nullptr && members_.Find(button) != nullptr) {
        button->SetState(FWButton::kLatched, redraw);
    }
}

FWRadioButton *FWRadioGroup::GetSelected() const {
    for (auto position = members_.GetHeadPosition(); position != nullptr;) {
        FWRadioButton *member = members_.GetNext(position);
        if (member->GetState() == FWButton::kLatched) {
            return member;
        }
    }
    return nullptr;
}

void FWRadioGroup::ReleaseSelected() {
    if (FWRadioButton *selected = GetSelected()) {
        selected->SetState(FWButton::kNormal, false);
    }
}

void FWRadioGroup::DisableAll(bool redraw) {
    // Read before the loop: once the members are dimmed, GetSelected finds no latched one.
    savedSelection_ = GetSelected();
    FWRadioButton *last = nullptr;
    for (auto position = members_.GetHeadPosition(); position != nullptr;) {
        last = members_.GetNext(position);
        last->SetState(FWButton::kDimmed, false);
    }
    // An empty group has nothing to draw through.
    if (redraw && last != nullptr) {
        last->Redraw();
    }
}

void FWRadioGroup::EnableAll(bool redraw) {
    for (auto position = members_.GetHeadPosition(); position != nullptr;) {
        members_.GetNext(position)->SetState(FWButton::kNormal, false);
    }
    // Latched last, since the loop has just put every member in the normal state. Select ignores a
    // button that is no member.
    if (savedSelection_ != nullptr) {
        Select(savedSelection_, redraw);
    }
}
