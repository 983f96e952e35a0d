#pragma once
// TRepeatTrackerMap: the random-repeat trackers of one pane, by key; it owns them. Media sets
// key their tracker by sequence tag, group and set (TMediaSet.cpp).

#include <cstdint>
#include <map>
#include <memory>

class TRandomRepeatTracker;

class TRepeatTrackerMap {
public:
    TRepeatTrackerMap();
    ~TRepeatTrackerMap();
    TRepeatTrackerMap(const TRepeatTrackerMap &) = delete;
    TRepeatTrackerMap &operator=(const TRepeatTrackerMap &) = delete;

    TRandomRepeatTracker *Find(uint32_t key) const;
    // A new tracker of the count in the map's mode under the key; null, and the present one
    // left alone, when the key is taken.
    TRandomRepeatTracker *Create(uint32_t key, int32_t count);

    int32_t GetMode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    int32_t GetCount() const { return static_cast<int32_t>(map_.size()); }

private:
    std::map<uint32_t, std::unique_ptr<TRandomRepeatTracker>> map_;
    int32_t mode_ = 0;
};
