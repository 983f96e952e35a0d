#pragma once
// XMemHandleResourceRef: a resource reference whose data lives in a memory handle, the form of
// every reference that reads its data from a file or an archive.
//
// The data handle exists while the data is loaded (or loading); the size is known from the
// start. An asynchronous load makes the handle, locks it for the reader thread and sets the
// load-pending flag; the reader's completion unlocks the handle and clears the flag. Until the
// flag is clear the main thread does not touch the data: every lock, FreeData and the
// destructor wait for it (WaitForLoad), and give up with CResourceException after 60000 ms.
// While pending, IsLoaded is false.

#include "framework/core/XMemHandle.h"
#include "framework/media/XResourceRef.h"

#include <cstdint>
#include <memory>

// How long a lock waits for an asynchronous load before it gives up.
inline constexpr uint32_t kResourceLoadTimeoutMs = 60000;

class XMemHandleResourceRef : public XResourceRef {
public:
    explicit XMemHandleResourceRef(bool purged = false) : XResourceRef(purged) {}
    ~XMemHandleResourceRef() override;

    bool CanPurge(void *context) const override;
    // The data's bytes plus the reference's own.
    int64_t Purge() override;
    void *GetData() override;
    const void *GetData() const override;
    int32_t GetSize() const override { return size_; }
    bool IsLoaded() const override;
    int32_t FreeData() override;
    // Reads straight from the loaded data (loading it first when needed), on this thread.
    void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                        XReadRangeCompletion completion, void *user) override;

    // Waits while an asynchronous load is pending; CResourceException after 60000 ms.
    void WaitForLoad() const;
    bool HasDataHandle() const { return data_ != nullptr; }

protected:
    // Waits for a pending load, loads the data (MarkLoaded) and locks the data handle.
    void DoLock(void *context) override;
    void DoUnlock() override;

    void SetSize(int32_t size) { size_ = size; }
    XMemHandle *GetDataHandle() const { return data_.get(); }
    void SetDataHandle(std::unique_ptr<XMemHandle> data) { data_ = std::move(data); }
    std::unique_ptr<XMemHandle> TakeDataHandle() { return std::move(data_); }

private:
    std::unique_ptr<XMemHandle> data_;
    int32_t size_ = -1;
};
