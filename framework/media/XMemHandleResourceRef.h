#pragma once
// XMemHandleResourceRef: a resource reference whose data lives in a memory handle, the form of
// every reference that reads its data from a file or an archive.
//
// The data handle exists while the data is loaded (or loading); the size is known from the
// start. An asynchronous load makes the handle, locks it for the reader thread and sets the
// load-pending flag; the reader's completion unlocks the handle and clears the flag. Until the
// flag is clear the main thread does not touch the data: every lock, FreeData and the
// destructor wait for it (WaitForLoad), and give up with CResourceException after 60000 ms, or
// at once when the reader was cancelled at shutdown. While pending, IsLoaded is false.

#include "framework/core/XMemHandle.h"
#include "framework/media/XResourceRef.h"

#include <cstdint>
#include <functional>
#include <memory>

class XFileReader;
class XPostedCallback;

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

    // Starts a reader: `start` is given the bytes to fill and the callback to post, and throws
    // when it can't start (the file won't open).
    using AsyncReadStarter =
        std::function<void(char *bytes, std::unique_ptr<XPostedCallback> callback)>;
    // The steps every asynchronous load shares: with data already there, 1 and nothing
    // started; otherwise marks the data loaded and pending, makes the data handle, locks it for
    // the reader and has `start` start the read; without a callback the command 'ASRD' goes to
    // the current target. 0 when the read could not be started (nothing is left pending).
    int32_t BeginAsyncLoad(XPostedCallback *callback, const AsyncReadStarter &start);
    // The end of an asynchronous load, on the reader thread: unlocks the data handle and
    // clears the pending flag.
    void FinishAsyncLoad();
    // Reads `count` bytes at `offset` of a file on a reader thread of its own.
    static void StartFileRead(const XFileReader &reader, int64_t offset, void *destination,
                              int32_t count, std::unique_ptr<XCompletionFunctor> completion);

    void SetSize(int32_t size) { size_ = size; }
    XMemHandle *GetDataHandle() const { return data_.get(); }
    void SetDataHandle(std::unique_ptr<XMemHandle> data) { data_ = std::move(data); }
    std::unique_ptr<XMemHandle> TakeDataHandle() { return std::move(data_); }

private:
    std::unique_ptr<XMemHandle> data_;
    int32_t size_ = -1;
};
