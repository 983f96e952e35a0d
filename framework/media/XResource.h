#pragma once
// XResource: the value handle through which code uses a resource.
//
// Made from a type and id, a handle finds the resource's reference along the fetcher chain
// (ResourceChain.h) and counts itself as one of its users; copies count too, and a handle lets
// go of its use when it dies. Locks, data and purging are forwarded to the shared reference, so
// every handle on one resource sees the same data:
//
//   XResource text('TEX ', 200010);
//   XLocker lock(text);
//   const char *bytes = static_cast<const char *>(text.GetData());
//
// Only the main thread uses handles.

#include "framework/core/XLockable.h"
#include "framework/media/XResourceRef.h"

#include <cstdint>

class XResource : public XLockable {
public:
    // The chain's reference for the resource; a resource no fetcher has fails as
    // GetResourceOrFail does, and no handle is made.
    XResource(uint32_t type, int32_t id);
    // A handle on a reference the caller already has (never null).
    explicit XResource(XResourceRef *ref);
    XResource(const XResource &other);
    XResource &operator=(const XResource &other);
    ~XResource() override;

    void Lock(void *context = nullptr) override;
    void Unlock() override;
    bool IsLocked() const override;

    virtual int32_t GetSize() const;
    virtual void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                XReadRangeCompletion completion, void *user);

    // Valid while locked.
    void *GetData() const { return ref_->GetData(); }
    bool IsLoaded() const { return ref_->IsLoaded(); }
    // Marks the data loaded, which loads it for file and archive references.
    void Load() { ref_->MarkLoaded(); }
    int32_t FreeData() { return ref_->FreeData(); }
    // The bytes purging the reference would free.
    int64_t GetMemorySize() { return ref_->Purge(); }
    bool CanPurge(void *context) const { return ref_->CanPurge(context); }
    bool IsSwapped() const { return ref_->IsSwapped(); }
    XResourceRef *GetRef() const { return ref_; }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    XResourceRef *ref_;
};
