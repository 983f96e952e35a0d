#pragma once
// Where the members of an animation set go when they are pinned: sprites for 'IMG#' sets, sounds
// for 'IMA#' and 'WAV#' sets. The sprite registry and the sound cache live in layers of their own,
// which install their stores here (XSpriteSetRef::SetMemberStore, XSoundSetRef::SetMemberStore);
// MAnimSetMembers is what a set asks of them.
//
// Until a layer installs its store, XMemberCopyStore stands in: it keeps a copy of each member's
// bytes, read through the fetcher chain (from the set, while it is open), with a pin count. A
// pinned copy stays; an unpinned one stays loaded until ReleaseUnused lets it go, as an unused
// sprite stays cached until the module closes.

#include "framework/core/XMemHandle.h"

#include <cstdint>
#include <map>
#include <utility>

class MAnimSetMembers {
public:
    virtual ~MAnimSetMembers() = default;
    virtual bool IsMemberLoaded(uint32_t type, int32_t id) = 0;
    // Loads and caches the member without pinning it.
    virtual void PreloadMember(uint32_t type, int32_t id) = 0;
    // Loads the member and keeps it from being purged; pins nest.
    virtual void PinMember(uint32_t type, int32_t id) = 0;
    // Takes back one pin; the member stays loaded but may be purged again.
    virtual void UnpinMember(uint32_t type, int32_t id) = 0;
};

class XMemberCopyStore : public MAnimSetMembers {
public:
    bool IsMemberLoaded(uint32_t type, int32_t id) override;
    void PreloadMember(uint32_t type, int32_t id) override;
    void PinMember(uint32_t type, int32_t id) override;
    void UnpinMember(uint32_t type, int32_t id) override;

    int32_t GetPinCount(uint32_t type, int32_t id) const;
    // The copied bytes, or an empty handle when the member is not loaded.
    XMemHandle GetMember(uint32_t type, int32_t id) const;
    // Drops every copy that nothing pins.
    void ReleaseUnused();
    void Clear() { members_.clear(); }

private:
    struct Member {
        XMemHandle bytes;
        int32_t pins = 0;
    };
    Member &Load(uint32_t type, int32_t id);

    std::map<std::pair<uint32_t, int32_t>, Member> members_;
};

// The stand-in store shared by sprite and sound sets until their layers install their own.
XMemberCopyStore &GetMemberCopyStore();
