/*
 * Keeps copies of member bytes in a map keyed by type and id together, so one id under two types
 * makes two entries. Preloading and pinning both go through Load, which copies on the first
 * request and finds the entry afterwards; the pin count then decides what ReleaseUnused drops.
 */
#include "framework/media/XSetMemberStore.h"

#include "framework/media/XResource.h"

#include <cstring>

bool XMemberCopyStore::IsMemberLoaded(uint32_t type, int32_t id) {
    return members_.count({type, id}) != 0;
}

XMemberCopyStore::Member &XMemberCopyStore::Load(uint32_t type, int32_t id) {
    auto found = members_.find({type, id});
    if (found != members_.end()) {
        return found->second;
    }
    XResource resource(type, id);
    // The lock covers the copying and ends with the function. The entry is made last, so an
    // exception on the way leaves the map as it was.
    XLocker lock(resource);
    const int32_t size = resource.GetSize();
    XMemHandle copy(size);
    if (size > 0) {
        std::memcpy(copy.GetPtr(), resource.GetData(), static_cast<size_t>(size));
    }
    return members_.emplace(std::make_pair(type, id), Member{copy, 0}).first->second;
}

void XMemberCopyStore::PreloadMember(uint32_t type, int32_t id) {
    Load(type, id);
}

void XMemberCopyStore::PinMember(uint32_t type, int32_t id) {
    ++Load(type, id).pins;
}

void XMemberCopyStore::UnpinMember(uint32_t type, int32_t id) {
    // Unknown members and surplus unpins are ignored; a count below zero would never equal 0 in
    // ReleaseUnused.
    auto found = members_.find({type, id});
    if (found != members_.end() && found->second.pins > 0) {
        --found->second.pins;
    }
}

int32_t XMemberCopyStore::GetPinCount(uint32_t type, int32_t id) const {
    auto found = members_.find({type, id});
    return found != members_.end() ? found->second.pins : 0;
}

XMemHandle XMemberCopyStore::GetMember(uint32_t type, int32_t id) const {
    auto found = members_.find({type, id});
    return found != members_.end() ? found->second.bytes : XMemHandle();
}

void XMemberCopyStore::ReleaseUnused() {
    for (auto entry = members_.begin(); entry != members_.end();) {
        entry = entry->second.pins == 0 ? members_.erase(entry) : std::next(entry);
    }
}

XMemberCopyStore &GetMemberCopyStore() {
    static XMemberCopyStore store;
    return store;
}
