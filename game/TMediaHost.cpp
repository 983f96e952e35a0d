/*
 * Collects animations, ownership flags and classic-animation scripts for the readers of a media
 * sequence and gives them out by index. The lists match by position only: nothing here ties a flag
 * to an animation, so callers must add them in the same order. Animations are lent as plain
 * pointers, while flags and scripts are taken, which leaves a 0 or an empty slot behind.
 */
#include "game/TMediaHost.h"

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "game/TClAnimScript.h"

TMediaHost::TMediaHost()
    : sequenceAnimations_(std::make_unique<XHandleArray<XAnimation *>>()),
      classicAnimations_(std::make_unique<XHandleArray<TClassicAnimation *>>()) {}

TMediaHost::TMediaHost(XAnimation *animation, int32_t owned) : TMediaHost() {
    AddAnimation(animation);
    AddOwnedFlag(owned);
}

TMediaHost::TMediaHost(std::unique_ptr<TClAnimScript> script) : TMediaHost() {
    AddScript(std::move(script));
}

TMediaHost::TMediaHost(TClassicAnimation *animation, std::unique_ptr<TClAnimScript> script,
                       int32_t owned)
    : TMediaHost() {
    // Each list is still empty here, so the animation, its script and its flag all land at index
    // 0, and that shared index is what ties them together.
    AddClassicAnimation(animation);
    AddScript(std::move(script));
    AddOwnedFlag(owned);
}

TMediaHost::~TMediaHost() = default;

void TMediaHost::AddAnimation(XAnimation *animation) {
    sequenceAnimations_->Add(animation);
}

void TMediaHost::AddOwnedFlag(int32_t owned) {
    ownedFlags_.Add(owned);
}

void TMediaHost::AddClassicAnimation(TClassicAnimation *animation) {
    classicAnimations_->Add(animation);
}

void TMediaHost::AddScript(std::unique_ptr<TClAnimScript> script) {
    scripts_.push_back(std::move(script));
}

int32_t TMediaHost::GetOwnedFlag(int32_t index) const {
    return index >= 0 && index < ownedFlags_.GetCount() ? *ownedFlags_.ElementAt(index) : 0;
}

int32_t TMediaHost::TakeOwnedFlag(int32_t index) {
    const int32_t owned = GetOwnedFlag(index);
    // A bad index has already given 0 above, so the write below only touches a slot that exists.
    if (owned != 0) {
        *ownedFlags_.ElementAt(index) = 0;
    }
    return owned;
}

std::unique_ptr<TClAnimScript> TMediaHost::TakeScript(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(scripts_.size())) {
        return nullptr;
    }
    // The slot stays, empty, so the indexes of the other scripts hold.
    return std::move(scripts_[static_cast<size_t>(index)]);
}

XAnimationLayer *TMediaHost::LayerFor(const TMediaHost *host) {
    if (host != nullptr && host->layer != nullptr) {
        return host->layer;
    }
    // Without a current module the result is null, so callers must be ready for that.
    XModule *module = XApplication::GetCurrentModule();
    return module != nullptr ? module->GetAnimationLayer() : nullptr;
}
