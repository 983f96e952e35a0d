#pragma once
// XResourceSet: many small resources of one kind packed into one resource of the archive (all
// the frames of an animation, all the sounds of a scene), served as a fetcher of its own.
//
// The set resource starts with a member count n and a table of n entries (id, size, offset),
// 32-bit each, followed by the members' bytes at their offsets. A set stored in the other byte
// order has its count and table converted once each time its data is loaded (never twice on the
// same data); the members' own bytes are left for their readers, who ask IsSwapped. The table
// is checked at every load: a count or an entry that reaches outside the set resource refuses
// the whole set with CResourceException, so no member read ever leaves the set's data.
//
// Members are named by the member type that follows from the set type ('IMG#' holds 'IMG ',
// 'IMA#' holds 'IMA ', 'WAV#' holds 'WAVE') and their id; the first table entry with an id wins.
// While a set is open (Open/Close nest) it stands at the head of the fetcher chain, so reading
// a member by type and id anywhere reads it from the set's one loaded resource. Member
// references lock the whole set data while they are locked.
//
// The set data is loaded for the index at construction and again whenever a member needs it;
// FreeData drops it unless the set is open or its data is locked. Main thread only.

#include "framework/media/ResourceTypes.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceFetcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class XResourceSet : public XResourceFetcher {
public:
    // Loads the set resource and builds the member index; a missing set resource is reported
    // and throws CResourceException, as is a damaged member table.
    XResourceSet(uint32_t setType, int32_t setId);
    ~XResourceSet() override;

    bool HasResource(uint32_t type, int32_t id) override;
    int32_t GetResourceSize(uint32_t type, int32_t id) override;
    void LoadResource(uint32_t type, int32_t id, void *destination) override;
    bool IsSwapped() const override;
    XResourceRef *MakeRef(uint32_t type, int32_t id) override;

    virtual void LockData();
    virtual void UnlockData();
    virtual bool IsDataLocked() const;
    virtual bool CanPurgeData(void *context) const;
    virtual bool IsDataLoaded() const;
    virtual void LoadData();
    // The bytes freed, or 0 when nothing was: no data, the set is open, or the data is locked.
    virtual int32_t FreeData();
    virtual void BuildIndex();
    // The index of the first member with the type and id, or -1.
    virtual int32_t FindMember(uint32_t type, int32_t id) const;
    // FindMember, and the member's size and offset where asked.
    virtual int32_t GetMemberInfo(uint32_t type, int32_t id, int32_t *size, int32_t *offset);
    // The member's bytes inside the set data (valid while the data stays loaded, which a locked
    // member reference ensures); null outside the table.
    virtual void *GetMemberData(int32_t index);
    virtual int32_t GetMemberSize(int32_t index);
    virtual void AddMemberUser();
    virtual void ReleaseMemberUser();
    virtual void Install();
    virtual void Uninstall();

    void Open();
    void Close();

    uint32_t GetSetType() const { return setType_; }
    int32_t GetSetId() const { return setId_; }
    uint32_t GetMemberType() const { return memberType_; }
    int32_t GetMemberCount() const { return memberCount_; }
    int32_t GetMemberId(int32_t index) const { return keys_[static_cast<size_t>(index)].second; }
    int32_t GetOpenCount() const { return openCount_; }
    int32_t GetMemberUsers() const { return memberUsers_; }

    // The member type of a set type.
    static uint32_t MemberTypeOf(uint32_t setType);

private:
    struct Entry {
        int32_t id;
        int32_t size;
        int32_t offset;
    };
    Entry ReadEntry(int32_t index) const; // data locked
    void ConvertTable();                  // data locked
    // What is wrong with the member table, or nothing.
    std::string TableProblem() const; // data locked
    [[noreturn]] void ThrowNoMember(uint32_t type, int32_t id) const;

    uint32_t setType_;
    int32_t setId_;
    uint32_t memberType_;
    std::unique_ptr<XResource> data_;
    int32_t memberUsers_ = 0;
    int32_t memberCount_ = 0;
    std::vector<std::pair<uint32_t, int32_t>> keys_;
    int32_t openCount_ = 0;
    bool swapped_ = false; // of the last load, for when the data is gone
};

// Keeps a set open for the length of a scope.
class ZSetOpener {
public:
    explicit ZSetOpener(XResourceSet &set) : set_(set) { set_.Open(); }
    ~ZSetOpener() { set_.Close(); }
    ZSetOpener(const ZSetOpener &) = delete;
    ZSetOpener &operator=(const ZSetOpener &) = delete;

private:
    XResourceSet &set_;
};
