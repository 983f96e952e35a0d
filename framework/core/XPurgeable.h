#pragma once
// XPurgeable: a lockable object whose data may be thrown away while nobody has it locked, when
// memory runs short, and brought back at its next lock.
//
// Three things decide whether an object can be purged: its purge level (0 never; otherwise the
// highest level goes first), its purge permission count (ForbidPurge and PermitPurge nest; the
// object is purgeable only while the count is above 0) and its lock count (never while locked).
// Between objects of the same level the least recently used goes first; the last use is the
// tick of the first lock, of PermitPurge or of Touch.
//
// An object with loaded data sits in the purge list (XPurgeList.h), which it joins at its first
// lock (MarkLoaded) and leaves when purged (MarkPurged) or destroyed. The listed flag says
// whether it is really in the list: while purging is off there is no list to join, so an object
// loaded then is not listed, and it joins at its first lock once purging is on. A subclass adds the
// size of its data in Purge, frees it in MarkPurged and reloads it in DoLock before calling
// MarkLoaded.
//
// Purgeable objects made with new are allocated through the memory budget (XMemoryBudget.h):
// they are the framework-owned data the budget exists to keep in check.

#include "framework/core/XLockable.h"

#include <cstddef>
#include <cstdint>
#include <new>

class XPurgeList;

class XPurgeable : public XLockable {
public:
    // An object made purged starts without data and joins the purge list at its first lock.
    explicit XPurgeable(bool purged = false);
    // Copies the level, the permission count and the purged and listed state; the copy is used
    // now and joins the list when the source is in it.
    XPurgeable(const XPurgeable &other);
    XPurgeable &operator=(const XPurgeable &other);
    ~XPurgeable() override;

    virtual void ForbidPurge();
    // Raises the permission count and counts as a use.
    virtual void PermitPurge();
    virtual void SetPurgeLevel(int16_t level);
    // Whether the purge may take this object now; the base answers: when it is not locked.
    virtual bool CanPurge(void *context) const;
    // The bytes purging this object frees; the base has none. Run just before MarkPurged.
    virtual int64_t Purge();
    // Leaves the purge list and marks the data gone; subclasses free their data here.
    virtual void MarkPurged();
    // Joins the purge list, marks the data present and counts as a use.
    virtual void MarkLoaded();

    bool IsPurged() const { return purged_; }
    bool IsListed() const { return listed_; }
    void Touch();
    int16_t GetPurgeLevel() const { return purgeLevel_; }
    int16_t GetPurgePermission() const { return purgePermission_; }
    uint32_t GetLastUse() const { return lastUse_; }
    // Level above 0, permission above 0 and not locked.
    bool IsPurgeCandidate() const;

    static void *operator new(std::size_t size);
    static void operator delete(void *block) noexcept;
    // Over-aligned subclasses keep the library's aligned allocation.
    static void *operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void *block, std::align_val_t align) noexcept;

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    friend class XPurgeList;

    uint32_t lastUse_;
    int16_t purgeLevel_ = 0;
    int16_t purgePermission_ = 1;
    bool purged_;
    bool listed_ = false;

    // The purge list's links, guarded by the list's lock.
    XPurgeable *prev_ = nullptr;
    XPurgeable *next_ = nullptr;
    bool linked_ = false;
};
