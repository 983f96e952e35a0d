/*
 * Makes tip managers in fixed colours and replaces an animation's records by clearing them before
 * adding the new one.
 */
#include "game/FWToolTips.h"

#include "game/FWSharedIds.h"
#include "text/CToolTipManager.h"
#include "text/ModulePalette.h"

std::unique_ptr<CToolTipManager> FWToolTips::MakeManager() {
    // The nearest index depends on the palette, so it is looked up for each manager made.
    const uint8_t black =
        FindNearestPaletteIndex(0, 0, 0, fw::kFirstTipColour, fw::kTipColourCount);
    const uint8_t yellow =
        FindNearestPaletteIndex(255, 255, 100, fw::kFirstTipColour, fw::kTipColourCount);
    auto tips = std::make_unique<CToolTipManager>(fw::kTipFont, black, yellow, black);
    tips->CreateTipBox();
    return tips;
}

void FWToolTips::AddToolTip(CToolTipManager *tips, XAnimation *animation, int32_t tipId) {
    if (tips != nullptr && animation != nullptr) {
        RemoveToolTip(tips, animation);
        tips->AddTip(animation, tipId, fw::kTipDelay);
    }
}

void FWToolTips::RemoveToolTip(CToolTipManager *tips, XAnimation *animation) {
    if (tips != nullptr && animation != nullptr) {
        // RemoveTip is repeated until it returns 0, because an animation may hold several records
        // and one call need not clear them.
        while (tips->RemoveTip(animation) != 0) {
        }
    }
}

void FWToolTips::EnableToolTip(CToolTipManager *tips, XAnimation *animation, bool enabled) {
    if (tips != nullptr && animation != nullptr) {
        tips->SetTipEnabled(animation, enabled);
    }
}
