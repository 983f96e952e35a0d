/*
 * Adds a per-entry charge to the resource size looked up at construction: 10 entries add 600 bytes
 * once preloaded.
 */
#include "game/TXSequence.h"

#include "framework/media/ResourceChain.h"

TXSequence::TXSequence(uint32_t type, int32_t id, int32_t alternateID)
    : XSequence(type, id, alternateID), dataSize_(GetResourceSizeInChain(type, id)) {}

int64_t TXSequence::GetMemorySize() const {
    const int64_t referenced = IsPreloaded() ? GetEntryCount() : 0;
    return int64_t{dataSize_} + referenced * 60;
}
