#pragma once
// The animation sets: resource sets whose members are loaded as sprites ('IMG#', XSpriteSetRef)
// or sounds ('IMA#', 'WAV#', XSoundSetRef) and kept pinned in memory while a handle (XAnimSet)
// asks for them.
//
// Sets are cached process-wide by (type, id) in the set registry (an XIdRegistry), which holds
// the reference each set got at construction. ReleaseUnusedSets, run when a module closes, gives up
// the registry's reference of every closed set and takes it out of the registry; a set whose
// handles are all gone is deleted then, and one that a handle still holds lives until that
// handle goes.
//
// LockMembers pins every member for a handle: members already loaded are pinned at once; when
// some are not, the set is opened (put at the head of the fetcher chain, so the members are
// read from its one loaded resource), every member is pinned, and the set is closed. Then the
// packed set data is freed, so a set costs memory only while its members are being made.
//
// Main thread only; nothing here is locked.

#include "framework/media/XResourceSet.h"
#include "framework/media/XSetMemberStore.h"

#include <cstdint>
#include <utility>
#include <vector>

class XAnimSetRef : public XResourceSet {
public:
    // Enters the set in the registry under (type, id).
    XAnimSetRef(uint32_t setType, int32_t setId);
    ~XAnimSetRef() override;

    // Frees the packed data as the set leaves the chain.
    void Uninstall() override;

    // Pins every member whose flag is 0 and sets its flag.
    virtual void PinAll(std::vector<int32_t> &flags);
    // Each asks the member store of the set's kind (Store) about the member of the set's type.
    virtual bool IsMemberLoaded(int32_t memberId);
    virtual void PreloadMember(int32_t memberId);
    virtual void UnpinMember(int32_t memberId);
    virtual void PinMember(int32_t memberId);

    // Pins every member for a handle's flags (see above); with keep 0 they are unpinned again
    // at the end, loaded but purgeable. The set data is freed afterwards, also on failure.
    void LockMembers(std::vector<int32_t> &flags, int keep);
    // Unpins every flagged member and clears its flag; failures are dropped, leaving that flag.
    void UnpinFlagged(std::vector<int32_t> &flags);

    // The registered set of (type, id), or null.
    static XAnimSetRef *Find(uint32_t setType, int32_t setId);
    static int32_t GetRegisteredCount();

protected:
    virtual MAnimSetMembers &Store() = 0;
};

// A set whose members go to the store its layer installs for `Kind` (XSpriteSetRef,
// XSoundSetRef): the sprite registry's, the sound cache's, or until then the copy store.
template <class Kind> class XMemberSetRef : public XAnimSetRef {
public:
    using XAnimSetRef::XAnimSetRef;

    // Installs the layer's store (null: the copy store); returns the previous one.
    static MAnimSetMembers *SetMemberStore(MAnimSetMembers *store) {
        return std::exchange(store_, store);
    }

protected:
    MAnimSetMembers &Store() override { return store_ != nullptr ? *store_ : GetMemberCopyStore(); }

private:
    static inline MAnimSetMembers *store_ = nullptr;
};

// 'IMG#' sets.
class XSpriteSetRef : public XMemberSetRef<XSpriteSetRef> {
public:
    using XMemberSetRef::XMemberSetRef;
};

// 'IMA#' and 'WAV#' sets.
class XSoundSetRef : public XMemberSetRef<XSoundSetRef> {
public:
    using XMemberSetRef::XMemberSetRef;
};

// Gives up the registry's reference of every set that is not open (see above).
void ReleaseUnusedSets();
