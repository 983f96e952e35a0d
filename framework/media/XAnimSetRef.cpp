#include "framework/media/XAnimSetRef.h"

#include "framework/core/XSortedMap.h"

namespace {

// A registry key: the type compared as an unsigned number, then the id as a signed one.
struct ISRKey {
    uint32_t type = 0;
    int32_t id = 0;

    bool operator<(const ISRKey &other) const {
        return type != other.type ? type < other.type : id < other.id;
    }
    bool operator==(const ISRKey &other) const = default;
};

XSortedMap<ISRKey, XAnimSetRef *> &Registry() {
    static XSortedMap<ISRKey, XAnimSetRef *> registry;
    return registry;
}

MAnimSetMembers *gSpriteStore = nullptr;
MAnimSetMembers *gSoundStore = nullptr;

MAnimSetMembers &SpriteStore() {
    return gSpriteStore != nullptr ? *gSpriteStore : GetMemberCopyStore();
}

MAnimSetMembers &SoundStore() {
    return gSoundStore != nullptr ? *gSoundStore : GetMemberCopyStore();
}

} // namespace

XAnimSetRef::XAnimSetRef(uint32_t setType, int32_t setId) : XResourceSet(setType, setId) {
    Registry().Insert(ISRKey{setType, setId}, this);
    registered_ = true;
}

XAnimSetRef::~XAnimSetRef() {
    if (registered_) {
        Registry().Remove(ISRKey{GetSetType(), GetSetId()});
    }
}

void XAnimSetRef::Uninstall() {
    XResourceSet::Uninstall();
    FreeData();
}

void XAnimSetRef::PinAll(std::vector<int32_t> &flags) {
    for (int32_t i = 0; i < GetMemberCount(); ++i) {
        if (flags[static_cast<size_t>(i)] == 0) {
            PinMember(GetMemberId(i));
            flags[static_cast<size_t>(i)] = 1;
        }
    }
}

void XAnimSetRef::LockMembers(std::vector<int32_t> &flags, int keep) {
    try {
        int32_t notLoaded = 0;
        for (int32_t i = 0; i < GetMemberCount(); ++i) {
            const int32_t id = GetMemberId(i);
            if (!IsMemberLoaded(id)) {
                ++notLoaded;
            } else if (flags[static_cast<size_t>(i)] == 0) {
                PinMember(id);
                flags[static_cast<size_t>(i)] = 1;
            }
        }
        if (notLoaded > 0) {
            ZSetOpener open(*this);
            PinAll(flags);
        }
    } catch (...) {
        if (keep == 0) {
            UnpinFlagged(flags);
        }
        FreeData();
        throw;
    }
    if (keep == 0) {
        UnpinFlagged(flags);
    }
    FreeData();
}

void XAnimSetRef::UnpinFlagged(std::vector<int32_t> &flags) {
    for (int32_t i = 0; i < GetMemberCount(); ++i) {
        if (flags[static_cast<size_t>(i)] != 0) {
            try {
                UnpinMember(GetMemberId(i));
                flags[static_cast<size_t>(i)] = 0;
            } catch (...) {
                // Unpinning is tidying up: a member that fails stays flagged.
            }
        }
    }
}

XAnimSetRef *XAnimSetRef::Find(uint32_t setType, int32_t setId) {
    XAnimSetRef **found = Registry().Find(ISRKey{setType, setId});
    return found != nullptr ? *found : nullptr;
}

int32_t XAnimSetRef::GetRegisteredCount() {
    return Registry().GetCount();
}

void ReleaseUnusedSets() {
    std::vector<XAnimSetRef *> closed;
    ZRBNode *position = Registry().First();
    ISRKey key;
    XAnimSetRef *set = nullptr;
    while (Registry().NextPair(position, key, set)) {
        if (set->GetOpenCount() == 0) {
            closed.push_back(set);
        }
    }
    for (XAnimSetRef *unused : closed) {
        Registry().Remove(ISRKey{unused->GetSetType(), unused->GetSetId()});
        unused->registered_ = false;
        unused->Release();
    }
}

bool XSpriteSetRef::IsMemberLoaded(int32_t memberId) {
    return SpriteStore().IsMemberLoaded(GetMemberType(), memberId);
}

void XSpriteSetRef::PreloadMember(int32_t memberId) {
    SpriteStore().PreloadMember(GetMemberType(), memberId);
}

void XSpriteSetRef::UnpinMember(int32_t memberId) {
    SpriteStore().UnpinMember(GetMemberType(), memberId);
}

void XSpriteSetRef::PinMember(int32_t memberId) {
    SpriteStore().PinMember(GetMemberType(), memberId);
}

MAnimSetMembers *XSpriteSetRef::SetMemberStore(MAnimSetMembers *store) {
    MAnimSetMembers *previous = gSpriteStore;
    gSpriteStore = store;
    return previous;
}

bool XSoundSetRef::IsMemberLoaded(int32_t memberId) {
    return SoundStore().IsMemberLoaded(GetMemberType(), memberId);
}

void XSoundSetRef::PreloadMember(int32_t memberId) {
    SoundStore().PreloadMember(GetMemberType(), memberId);
}

void XSoundSetRef::UnpinMember(int32_t memberId) {
    SoundStore().UnpinMember(GetMemberType(), memberId);
}

void XSoundSetRef::PinMember(int32_t memberId) {
    SoundStore().PinMember(GetMemberType(), memberId);
}

MAnimSetMembers *XSoundSetRef::SetMemberStore(MAnimSetMembers *store) {
    MAnimSetMembers *previous = gSoundStore;
    gSoundStore = store;
    return previous;
}
