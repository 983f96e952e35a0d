#pragma once
// RebusImageSets: the picture sets the Rebus pane keeps preloaded for the screen it shows (a
// mode, the grow slide, a file dialog, the word list, the sound dialog or the easel).

#include <array>
#include <cstdint>
#include <memory>

class XAnimSet;

class RebusImageSets {
public:
    RebusImageSets();
    ~RebusImageSets();
    RebusImageSets(const RebusImageSets &) = delete;
    RebusImageSets &operator=(const RebusImageSets &) = delete;

    // Lets the sets of the last screen go and preloads those of this one (none for an unknown
    // screen).
    void Load(int32_t screen);
    void Release();
    // The ids of the preloaded sets, 0 for an empty place.
    const std::array<int32_t, 4> &GetIds() const { return ids_; }

private:
    std::array<std::unique_ptr<XAnimSet>, 4> sets_;
    std::array<int32_t, 4> ids_{};
};
