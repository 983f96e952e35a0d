#include "activities/cluecentral/MCluePane.h"

#include "game/FarwindPane.h"

namespace {

MCluePane *currentPane = nullptr;

} // namespace

MCluePane *MCluePane::GetCurrent() {
    return currentPane;
}

void MCluePane::SetCurrent(MCluePane *pane) {
    currentPane = pane;
}

void MCluePane::Play(int32_t sequenceId, int32_t doneCommand) {
    Play(sequenceId, doneCommand, nullptr, FarwindPane::kUsualOrder);
}
