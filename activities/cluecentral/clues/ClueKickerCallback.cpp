/*
 * Chooses what the pane plays next: the quiet loop while a sound clue plays or when no clue is
 * left to find, otherwise the prompt with kStartIdle as its done command.
 */
#include "activities/cluecentral/clues/ClueKickerCallback.h"

#include "activities/cluecentral/CluePaneIds.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/mystery/CCMystery.h"

void ClueKickerCallback::Run() {
    auto *pane = dynamic_cast<MCluePane *>(pane_.Get());
    // Covers a pane that is gone, one of another kind and one without a mystery.
    if (pane == nullptr || pane->GetMystery() == nullptr) {
        return;
    }
    if (IsSoundCluePlaying(pane->GetCurrentMystery()) || pane->GetMystery()->AllCluesFound()) {
        pane->Play(CluePaneIds::kQuietLoop, kNoDoneCommand);
    } else {
        pane->Play(CluePaneIds::kPromptClues, CluePaneIds::kStartIdle);
    }
}
