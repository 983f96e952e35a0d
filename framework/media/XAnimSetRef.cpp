/*
 * Registers sets by type and id, and pins their members for callers that each bring a flag vector.
 * A non-zero flag records a pin held for that caller: PinAll skips it and UnpinFlagged undoes it.
 * The vector needs an entry for each member, because it is indexed without a check. LockMembers
 * combines these steps and ends by dropping the set's own data, on success and on failure.
 */
#include "framework/media/XAnimSetRef.h"

#include "framework/core/XIdRegistry.h"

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

XIdRegistry<ISRKey, XAnimSetRef> &Registry() {
    return XIdRegistry<ISRKey, XAnimSetRef>::Shared();
}

} // namespace

XAnimSetRef::XAnimSetRef(uint32_t setType, int32_t setId) : XResourceSet(setType, setId) {
    Registry().Enter(ISRKey{setType, setId}, this);
}

XAnimSetRef::~XAnimSetRef() {
    Registry().Leave(ISRKey{GetSetType(), GetSetId()}, this);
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
            // Members already loaded are pinned in this first pass, so they are held while the
            // missing ones are brought in.
            if (!IsMemberLoaded(id)) {
                ++notLoaded;
            } else if (flags[static_cast<size_t>(i)] == 0) {
                PinMember(id);
                flags[static_cast<size_t>(i)] = 1;
            }
        }
        // The set is opened only if something is missing. With 3 of 5 members loaded, the pass
        // above pins 3 and PinAll then takes the other 2.
        if (notLoaded > 0) {
            ZSetOpener open(*this);
            PinAll(flags);
        }
    } catch (...) {
        // With keep non-zero, pins taken before the failure stay flagged, so a later UnpinFlagged
        // can still undo them.
        if (keep == 0) {
            UnpinFlagged(flags);
        }
        FreeData();
        throw;
    }
    if (keep == 0) {
        // This drops every flagged pin, including those the caller held before the call.
        UnpinFlagged(flags);
    }
    FreeData();
}

void XAnimSetRef::UnpinFlagged(std::vector<int32_t> &flags) {
    for (int32_t i = 0; i < GetMemberCount(); ++i) {
        if (flags[static_cast<size_t>(i)] != 0) {
            try {
                UnpinMember(GetMemberId(i));
                // Cleared only once the unpin has succeeded, so a later call tries a failed member
                // again.
                flags[static_cast<size_t>(i)] = 0;
            } catch (...) {
                // Unpinning is tidying up: a member that fails stays flagged.
            }
        }
    }
}

XAnimSetRef *XAnimSetRef::Find(uint32_t setType, int32_t setId) {
    return Registry().Find(ISRKey{setType, setId});
}

int32_t XAnimSetRef::GetRegisteredCount() {
    return Registry().GetCount();
}

void ReleaseUnusedSets() {
    // A set with a non-zero open count fails this test and is not released.
    Registry().Sweep([](const XAnimSetRef &set) { return set.GetOpenCount() == 0; },
                     [](XAnimSetRef *set) { set->Release(); });
}

bool XAnimSetRef::IsMemberLoaded(int32_t memberId) {
    return Store().IsMemberLoaded(GetMemberType(), memberId);
}

void XAnimSetRef::PreloadMember(int32_t memberId) {
    Store().PreloadMember(GetMemberType(), memberId);
}

void XAnimSetRef::UnpinMember(int32_t memberId) {
    Store().UnpinMember(GetMemberType(), memberId);
}

void XAnimSetRef::PinMember(int32_t memberId) {
    Store().PinMember(GetMemberType(), memberId);
}
