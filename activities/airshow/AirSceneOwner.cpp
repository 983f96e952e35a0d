/*
 * Routes the scene's tool tip calls to the manager from GetToolTips, and sets a button's state and
 * tip together.
 */
#include "activities/airshow/AirSceneOwner.h"

#include "game/FWButton.h"
#include "game/FWToolTips.h"

void AirSceneOwner::AddTip(XAnimation *animation, int32_t textId) {
    FWToolTips::AddToolTip(GetToolTips(), animation, textId);
}

void AirSceneOwner::RemoveTip(XAnimation *animation) {
    FWToolTips::RemoveToolTip(GetToolTips(), animation);
}

void AirSceneOwner::SetTipEnabled(XAnimation *animation, bool enabled) {
    FWToolTips::EnableToolTip(GetToolTips(), animation, enabled);
}

void AirSceneOwner::SetButton(FWButton *button, int32_t state, bool withTip) {
    if (button == nullptr) {
        return;
    }
    button->SetState(state, true);
    // A hidden button's tip is disabled even when withTip is true; in other states withTip
    // decides.
    SetTipEnabled(button, withTip && state != FWButton::kHidden);
}
