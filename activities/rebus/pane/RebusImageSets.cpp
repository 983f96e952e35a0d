/*
 * Holds one screen's preloaded sets at a time, with sets and ids sharing the same index.
 */
#include "activities/rebus/pane/RebusImageSets.h"

#include "activities/rebus/pane/RebusPaneLayout.h"
#include "framework/media/XAnimSet.h"
#include "game/FarwindPane.h"

RebusImageSets::RebusImageSets() = default;

RebusImageSets::~RebusImageSets() {
    Release();
}

void RebusImageSets::Release() {
    for (size_t i = 0; i < sets_.size(); ++i) {
        sets_[i].reset();
        ids_[i] = 0;
    }
}

void RebusImageSets::Load(int32_t screen) {
    Release();
    if (screen < 0 || screen >= static_cast<int32_t>(RebusPaneLayout::kImageSets.size())) {
        return;
    }
    const auto &ids = RebusPaneLayout::kImageSets[static_cast<size_t>(screen)];
    // A 0 ends a screen's list early.
    for (size_t i = 0; i < ids.size() && ids[i] != 0; ++i) {
        sets_[i] = FarwindPane::PreloadSpriteSet(ids[i]);
        // A set that fails to load keeps its place with the id 0, so later sets don't shift down.
        if (sets_[i]) {
            ids_[i] = ids[i];
        }
    }
}
