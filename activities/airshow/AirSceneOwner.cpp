#include "activities/airshow/AirSceneOwner.h"

#include "activities/airshow/AirShowPaneLayout.h"
#include "game/FWButton.h"
#include "text/CToolTipManager.h"

void AirSceneOwner::AddTip(XAnimation *animation, int32_t textId) {
    if (CToolTipManager *tips = GetToolTips(); tips != nullptr && animation != nullptr) {
        tips->AddTip(animation, textId, airshowlayout::kTipDelay);
    }
}

void AirSceneOwner::RemoveTip(XAnimation *animation) {
    if (CToolTipManager *tips = GetToolTips(); tips != nullptr && animation != nullptr) {
        tips->RemoveTip(animation);
    }
}

void AirSceneOwner::SetTipEnabled(XAnimation *animation, bool enabled) {
    if (CToolTipManager *tips = GetToolTips(); tips != nullptr && animation != nullptr) {
        tips->SetTipEnabled(animation, enabled);
    }
}

void AirSceneOwner::SetButton(FWButton *button, int32_t state, bool withTip) {
    if (button == nullptr) {
        return;
    }
    button->SetState(state, true);
    SetTipEnabled(button, withTip && state != FWButton::kHidden);
}
