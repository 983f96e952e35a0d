#pragma once
// TMediaHost: what the client of a media sequence offers its players while the sequence is
// read: animations the players may drive (with whether they then own them), classic-animation
// scripts, the layer for animations the players make, the repeat-tracker registry, and
// overrides of the values the resource gives. Built on the stack and dropped after reading;
// it owns its scripts, and those no player took go with it.

#include "framework/core/XFixed.h"
#include "framework/core/XHandleArray.h"
#include "framework/core/XPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class TClAnimScript;
class TClassicAnimation;
class TRepeatTrackerMap;
class XAnimation;
class XAnimationLayer;

class TMediaHost {
public:
    static constexpr int32_t kNoTrackCount = 9999;
    static constexpr int32_t kNoFlag = 2;
    static constexpr int32_t kNoOrder = 9876543;

    TMediaHost();
    TMediaHost(XAnimation *animation, int32_t owned);
    explicit TMediaHost(std::unique_ptr<TClAnimScript> script);
    TMediaHost(TClassicAnimation *animation, std::unique_ptr<TClAnimScript> script,
               int32_t owned);
    ~TMediaHost();
    TMediaHost(const TMediaHost &) = delete;
    TMediaHost &operator=(const TMediaHost &) = delete;

    // Appends a sequence animation; the caller appends its owned flag in step.
    void AddAnimation(XAnimation *animation);
    void AddOwnedFlag(int32_t owned);
    void AddClassicAnimation(TClassicAnimation *animation);
    // The host owns the script until a player takes it.
    void AddScript(std::unique_ptr<TClAnimScript> script);

    int32_t GetSequenceAnimationCount() const { return sequenceAnimations_->GetCount(); }
    XAnimation *GetSequenceAnimation(int32_t index) const {
        return *sequenceAnimations_->ElementAt(index);
    }
    int32_t GetClassicAnimationCount() const { return classicAnimations_->GetCount(); }
    TClassicAnimation *GetClassicAnimation(int32_t index) const {
        return *classicAnimations_->ElementAt(index);
    }
    // 0 for an index without a flag.
    int32_t GetOwnedFlag(int32_t index) const;
    // The owned flag of the index for the player that takes the animation; a later player on
    // the same animation gets 0, so an animation never has two owners.
    int32_t TakeOwnedFlag(int32_t index);
    // Hands the script of the index over to the caller, once; null when there is none left.
    std::unique_ptr<TClAnimScript> TakeScript(int32_t index);

    // The layer new animations go on: the host's, else the current module's animation layer.
    static XAnimationLayer *LayerFor(const TMediaHost *host);

    XAnimationLayer *layer = nullptr;
    TRepeatTrackerMap *trackerMap = nullptr;
    int32_t useTrackers = 0;
    int32_t trackCount = kNoTrackCount;
    int32_t firstFrame = kNoFlag;
    int32_t hideWhenDone = kNoFlag;
    int32_t order = kNoOrder;
    XPoint position;
    XFixed scale{1};
    int32_t firstSprite = 0;

    bool UsesTrackers() const { return useTrackers != 0; }
    TRepeatTrackerMap *GetTrackerMap() const { return trackerMap; }

private:
    std::unique_ptr<XHandleArray<XAnimation *>> sequenceAnimations_;
    std::unique_ptr<XHandleArray<TClassicAnimation *>> classicAnimations_;
    XHandleArray<int32_t> ownedFlags_;
    std::vector<std::unique_ptr<TClAnimScript>> scripts_;
};
