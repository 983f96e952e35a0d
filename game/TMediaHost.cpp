#include "game/TMediaHost.h"

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "game/TClAnimScript.h"

TMediaHost::TMediaHost()
    : sequenceAnimations_(std::make_unique<XHandleArray<XAnimation *>>()),
      classicAnimations_(std::make_unique<XHandleArray<TClassicAnimation *>>()),
      scripts_(std::make_unique<XHandleArray<TClAnimScript *>>()) {}

TMediaHost::TMediaHost(XAnimation *animation, int32_t owned) : TMediaHost() {
    AddAnimation(animation);
    AddOwnedFlag(owned);
}

TMediaHost::TMediaHost(TClAnimScript *script) : TMediaHost() {
    AddScript(script);
}

TMediaHost::TMediaHost(TClassicAnimation *animation, TClAnimScript *script, int32_t owned)
    : TMediaHost() {
    AddClassicAnimation(animation);
    AddScript(script);
    AddOwnedFlag(owned);
}

TMediaHost::~TMediaHost() {
    for (int32_t i = 0; i < scripts_->GetCount(); ++i) {
        delete *scripts_->ElementAt(i);
    }
}

void TMediaHost::AddAnimation(XAnimation *animation) {
    sequenceAnimations_->Add(animation);
}

void TMediaHost::AddOwnedFlag(int32_t owned) {
    ownedFlags_.Add(owned);
}

void TMediaHost::AddClassicAnimation(TClassicAnimation *animation) {
    classicAnimations_->Add(animation);
}

void TMediaHost::AddScript(TClAnimScript *script) {
    scripts_->Add(script);
}

int32_t TMediaHost::GetOwnedFlag(int32_t index) const {
    return index >= 0 && index < ownedFlags_.GetCount() ? *ownedFlags_.ElementAt(index) : 0;
}

int32_t TMediaHost::TakeOwnedFlag(int32_t index) {
    const int32_t owned = GetOwnedFlag(index);
    if (owned != 0) {
        *ownedFlags_.ElementAt(index) = 0;
    }
    return owned;
}

TClAnimScript *TMediaHost::TakeScript(int32_t index) {
    if (index < 0 || index >= scripts_->GetCount()) {
        return nullptr;
    }
    TClAnimScript *script = *scripts_->ElementAt(index);
    *scripts_->ElementAt(index) = nullptr;
    return script;
}

XAnimationLayer *TMediaHost::LayerFor(const TMediaHost *host) {
    if (host != nullptr && host->layer != nullptr) {
        return host->layer;
    }
    XModule *module = XApplication::GetCurrentModule();
    return module != nullptr ? module->GetAnimationLayer() : nullptr;
}
