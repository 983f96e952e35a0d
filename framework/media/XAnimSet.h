#pragma once
// XAnimSet: a handle on an animation set (XAnimSetRef): the frames of an animation ('IMG#') or
// the sounds of a scene ('IMA#', 'WAV#').
//
//   XAnimSet frames('IMG#', 200000);
//   frames.Lock(1);        // every frame loaded and pinned
//   frames.PinAll();
//   frames.FreeSetData();  // the packed set resource is gone; the frames stay
//
// Handles on one (type, id) share one set, each with its own pin flags, so one handle's Unlock
// unpins only what it pinned. A handle holds a counted reference on its set, so a set released
// from the registry at a module's close cannot disappear under a handle that outlives it.

#include "framework/media/XAnimSetRef.h"

#include <cstdint>
#include <vector>

class XAnimSet {
public:
    // Finds the set or makes it; a type other than 'IMG#', 'IMA#' and 'WAV#' throws
    // CNotSupportedException, a missing or damaged set resource CResourceException.
    XAnimSet(uint32_t setType, int32_t setId);
    ~XAnimSet();
    XAnimSet(const XAnimSet &) = delete;
    XAnimSet &operator=(const XAnimSet &) = delete;

    // Pins every member for this handle; with keep 0 they end loaded but purgeable.
    void Lock(int keep);
    // Unpins what this handle pinned.
    void Unlock();
    void PinAll();
    void FreeSetData();

    XAnimSetRef *GetSet() const { return set_; }
    bool IsPinned(int32_t index) const { return flags_[static_cast<size_t>(index)] != 0; }

private:
    XAnimSetRef *set_;
    std::vector<int32_t> flags_;
};
