#include "activities/cluecentral/MCluePane.h"

#include "game/FarwindPane.h"

MCluePane *MCluePane::GetCurrent() {
    return dynamic_cast<MCluePane *>(MMysteryHost::GetCurrent());
}

void MCluePane::Play(int32_t sequenceId, int32_t doneCommand) {
    Play(sequenceId, doneCommand, nullptr, FarwindPane::kUsualOrder);
}
