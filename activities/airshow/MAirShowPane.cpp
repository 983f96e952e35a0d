/*
 * Passes tip requests on to the manager that GetToolTips returns, asked for anew on each call so
 * that none is kept here.
 */
#include "activities/airshow/MAirShowPane.h"

#include "game/FWButton.h"
#include "game/FWToolTips.h"

void MAirShowPane::AddTip(XAnimation *animation, int32_t textId) {
    FWToolTips::AddToolTip(GetToolTips(), animation, textId);
}

void MAirShowPane::RemoveTip(XAnimation *animation) {
    FWToolTips::RemoveToolTip(GetToolTips(), animation);
}

void MAirShowPane::SetTipEnabled(XAnimation *animation, bool enabled) {
    FWToolTips::EnableToolTip(GetToolTips(), animation, enabled);
}

// A null button is ignored, so callers need not check that it exists. Hiding a button turns its
// tip off even when `withTip` is true.
void MAirShowPane::SetButton(FWButton *button, int32_t state, bool withTip) {
    if (button == nullptr) {
        return;
    }
    button->SetState(state, true);
    SetTipEnabled(button, withTip && state != FWButton::kHidden);
}
