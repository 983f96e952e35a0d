#pragma once
// LevelSlots: the two circling slots of each air level (levels 1-3, indices 0-2). A plane that
// joins a level takes the first free slot and circles on that slot's paths; a third plane finds
// both taken and gets no circling path.

#include <array>
#include <cstddef>
#include <cstdint>

class LevelSlotTenant;

class LevelSlots {
public:
    static constexpr int32_t kLevels = 3;
    static constexpr int32_t kSlots = 2;

    struct Level {
        int32_t index = 0;
        int32_t count = 0;
        std::array<LevelSlotTenant *, kSlots> slots{};
    };

    LevelSlots();

    // Leaves any slot first (with the leave path when entering); then the first free slot of the
    // level takes the plane, which queues its entry path (when asked) and its circling paths.
    void TakeSlot(LevelSlotTenant *plane, int32_t levelIndex, bool withEntryPath);
    // Empties the slot that holds the plane (the lowest level first); with the leave path the
    // plane drops its paths and queues the way out.
    void ReleaseSlot(LevelSlotTenant *plane, bool withLeavePath);
    void Clear();

    const Level &GetLevel(int32_t index) const { return levels_.at(static_cast<size_t>(index)); }
    // The level index and slot of the plane; false when it holds none.
    bool FindSlot(const LevelSlotTenant *plane, int32_t &levelIndex, int32_t &slot) const;

private:
    std::array<Level, kLevels> levels_;
};
