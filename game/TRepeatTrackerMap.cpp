/*
 * Looks trackers up by key in an ordered map and creates them on request, giving each the mode_ in
 * force at that moment.
 */
#include "game/TRepeatTrackerMap.h"

#include "game/TRandomRepeatTracker.h"

TRepeatTrackerMap::TRepeatTrackerMap() = default;
TRepeatTrackerMap::~TRepeatTrackerMap() = default;

TRandomRepeatTracker *TRepeatTrackerMap::Find(uint32_t key) const {
    const auto found = map_.find(key);
    return found != map_.end() ? found->second.get() : nullptr;
}

TRandomRepeatTracker *TRepeatTrackerMap::Create(uint32_t key, int32_t count) {
    if (Find(key) != nullptr) {
        return nullptr;
    }
    auto tracker = std::make_unique<TRandomRepeatTracker>(count, mode_);
    tracker->SetKey(key);
    // Taken before the move below empties tracker.
    TRandomRepeatTracker *created = tracker.get();
    map_.emplace(key, std::move(tracker));
    return created;
}
