/*
 * Keeps which plane circles in which slot and tells the plane when that changes. The slots hold
 * plain pointers that they do not own, so a plane must be released before it is destroyed.
 */
#include "activities/airshow/planes/LevelSlots.h"

#include "activities/airshow/planes/LevelSlotTenant.h"

LevelSlots::LevelSlots() {
    Clear();
}

void LevelSlots::Clear() {
    for (int32_t i = 0; i < kLevels; ++i) {
        levels_[static_cast<size_t>(i)] = Level{i, 0, {}};
    }
}

bool LevelSlots::FindSlot(const LevelSlotTenant *plane, int32_t &levelIndex, int32_t &slot) const {
    for (const Level &level : levels_) {
        for (int32_t s = 0; s < kSlots; ++s) {
            // A null plane would match an empty slot, so callers must rule it out first.
            if (level.slots[static_cast<size_t>(s)] == plane) {
                levelIndex = level.index;
                slot = s;
                return true;
            }
        }
    }
    return false;
}

void LevelSlots::TakeSlot(LevelSlotTenant *plane, int32_t levelIndex, bool withEntryPath) {
    if (plane == nullptr) {
        return;
    }
    // Leaving first lets a plane that rejoins its own level find its old slot free. It also comes
    // before the range check, so an index outside 0-2 just takes the plane out.
    ReleaseSlot(plane, withEntryPath);
    if (levelIndex < 0 || levelIndex >= kLevels) {
        return;
    }
    Level &level = levels_[static_cast<size_t>(levelIndex)];
    for (int32_t s = 0; s < kSlots; ++s) {
        if (level.slots[static_cast<size_t>(s)] == nullptr) {
            level.slots[static_cast<size_t>(s)] = plane;
            ++level.count;
            plane->EnterSlot(levelIndex, s, withEntryPath);
            return;
        }
    }
}

void LevelSlots::ReleaseSlot(LevelSlotTenant *plane, bool withLeavePath) {
    int32_t levelIndex = 0;
    int32_t slot = 0;
    if (plane == nullptr || !FindSlot(plane, levelIndex, slot)) {
        return;
    }
    Level &level = levels_[static_cast<size_t>(levelIndex)];
    // The slot is emptied before LeaveSlot is called, so the plane is already out when it queues
    // its way out.
    level.slots[static_cast<size_t>(slot)] = nullptr;
    if (level.count > 0) {
        --level.count;
    }
    if (withLeavePath) {
        plane->LeaveSlot();
    }
}
