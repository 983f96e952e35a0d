/*
 * Keeps sounds in use by storing one XSound handle per pin, so the length of an id's list is its
 * pin count. Destroying a handle returns its use.
 */
#include "framework/sound/XSoundMemberStore.h"

#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"

XSoundMemberStore::XSoundMemberStore() = default;
XSoundMemberStore::~XSoundMemberStore() = default;

bool XSoundMemberStore::IsMemberLoaded(uint32_t, int32_t id) {
    return IsSoundLoaded(id) != 0;
}

void XSoundMemberStore::PreloadMember(uint32_t, int32_t id) {
    PreloadSound(id);
}

// A missing sound throws before pins_ is touched.
void XSoundMemberStore::PinMember(uint32_t, int32_t id) {
    auto sound = std::make_unique<XSound>(id);
    sound->Preload();
    pins_[id].push_back(std::move(sound));
}

void XSoundMemberStore::UnpinMember(uint32_t, int32_t id) {
    auto found = pins_.find(id);
    if (found == pins_.end()) {
        return;
    }
    // Lists are erased once empty, so a found one has a handle to pop.
    found->second.pop_back();
    if (found->second.empty()) {
        pins_.erase(found);
    }
}

int32_t XSoundMemberStore::GetPinCount(int32_t id) const {
    auto found = pins_.find(id);
    return found != pins_.end() ? static_cast<int32_t>(found->second.size()) : 0;
}
