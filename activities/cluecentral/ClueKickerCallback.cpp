/*
 * Picks what plays when it runs: the quiet loop if a sound clue is playing or no clue is left to
 * find, else the prompt, which carries kStartIdle as its done command.
 */
#include "activities/cluecentral/ClueKickerCallback.h"

#include "activities/cluecentral/CCSoundClue.h"
#include "activities/cluecentral/CluePane.h"

void ClueKickerCallback::Run() {
    auto *pane = dynamic_cast<CluePane *>(pane_.Get());
    if (pane == nullptr || pane->GetMystery() == nullptr) {
        return;
    }
    if (IsSoundCluePlaying() || pane->GetMystery()->AllCluesFound()) {
        pane->Play(CluePane::kQuietLoop, kNoDoneCommand);
    } else {
        pane->Play(CluePane::kPromptClues, CluePane::kStartIdle);
    }
}
