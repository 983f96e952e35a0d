/*
 * Passes the log's tip requests to the pane's tip manager and sets its buttons, skipping whatever
 * is null, so the log can call in before it has a host or controls.
 */
#include "activities/airshow/log/ALogControls.h"

#include "activities/airshow/dialogs/AirShowDialogHost.h"
#include "game/FWButton.h"
#include "text/CToolTipManager.h"

void ALogTips::Add(XSpriteAnimation *animation, int32_t textId) {
    // The manager is looked up on each call. A tip added before SetHost is dropped, not kept for
    // later.
    CToolTipManager *tips = host_ != nullptr ? host_->GetToolTips() : nullptr;
    if (tips != nullptr && animation != nullptr) {
        tips->AddTip(animation, textId, kReserved);
    }
}

void ALogTips::Remove(XSpriteAnimation *animation) {
    CToolTipManager *tips = host_ != nullptr ? host_->GetToolTips() : nullptr;
    if (tips != nullptr && animation != nullptr) {
        tips->RemoveTip(animation);
    }
}

void ALogTips::Replace(XSpriteAnimation *animation, int32_t textId) {
    Remove(animation);
    Add(animation, textId);
}

namespace logbuttons {

void SetState(FWButton *button, int32_t state) {
    if (button != nullptr) {
        button->SetState(state, true);
    }
}

void Show(FWButton *button, bool show) {
    if (button != nullptr) {
        // A button in the hidden state stays out of sight when the contents are shown, as the
        // free-play close button does in flight.
        button->SetVisible(show && button->GetState() != FWButton::kHidden);
    }
}

} // namespace logbuttons
