#pragma once
// LevelSlotTenant: what the circling slots of the air levels ask of a plane that takes or leaves
// one: to queue its entry and circling paths, or its way out.

#include <cstdint>

class LevelSlotTenant {
public:
    virtual ~LevelSlotTenant() = default;

    // The plane took slot `slot` of the level; it queues its entry path (when asked) and its
    // circling paths.
    virtual void EnterSlot(int32_t levelIndex, int32_t slot, bool withEntryPath) = 0;
    // The plane lost its slot; it drops its paths and queues the way out.
    virtual void LeaveSlot() = 0;
};
