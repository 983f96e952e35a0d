#include "game/TRepeatTrackerMap.h"

#include "game/TRandomRepeatTracker.h"

TRepeatTrackerMap::~TRepeatTrackerMap() {
    ZRBNode *position = map_.First();
    uint32_t key = 0;
    TRandomRepeatTracker *tracker = nullptr;
    while (map_.NextPair(position, key, tracker)) {
        delete tracker;
    }
    map_.RemoveAll();
}

TRandomRepeatTracker *TRepeatTrackerMap::Find(uint32_t key) const {
    TRandomRepeatTracker *const *found = map_.Find(key);
    return found != nullptr ? *found : nullptr;
}

TRandomRepeatTracker *TRepeatTrackerMap::Create(uint32_t key, int32_t count) {
    if (Find(key) != nullptr) {
        return nullptr;
    }
    auto *tracker = new TRandomRepeatTracker(count, mode_);
    tracker->SetKey(key);
    map_.Insert(key, tracker);
    return tracker;
}
