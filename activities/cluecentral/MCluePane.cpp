/*
 * Forwards the short Play to the full one, with no animation.
 */
#include "activities/cluecentral/MCluePane.h"

#include "game/FarwindPane.h"

void MCluePane::Play(int32_t sequenceId, int32_t doneCommand) {
    Play(sequenceId, doneCommand, nullptr, FarwindPane::kUsualOrder);
}
