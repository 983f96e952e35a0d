#pragma once
// The read-ahead worker of an asynchronous file read.
//
// Each asynchronous read runs on a thread of its own, which copies the file into the caller's
// buffer in chunks of at most 0x4000 bytes, giving the rest of its time slice away after each,
// and then calls the read's completion: on this thread for a ZWinBufComplete, or by posting a
// callback that the main thread runs for an XPostedCallbackFunctor. A read that fails part-way
// still calls its completion, with what was read before the failure.
//
// The worker reads through its own positioned stream, so it never moves the position of the
// file the main thread is using. It owns its stream and its completion, and they go with it
// when its work ends.
//
// At shutdown nothing may outlive what it writes into: CancelPendingReads tells every running
// worker to stop after its current chunk, without calling its completion, and waits until all
// of them have ended; the program's shutdown calls it before it lets go of what the reads fill,
// and it runs once more as the program's statics go. WaitForPendingReads waits for them to
// finish normally.

#include "framework/core/XCompletionFunctor.h"
#include "framework/core/XInStream.h"
#include "framework/core/XThread.h"

#include <cstdint>
#include <memory>

class ZReadStreamThread : public XThread {
public:
    static constexpr int32_t kChunkSize = 0x4000;

    ZReadStreamThread(std::unique_ptr<XInStream> stream, char *buffer, int32_t count,
                      std::unique_ptr<XCompletionFunctor> completion);
    ~ZReadStreamThread() override;

    // Makes a worker for the read and sets it going; the worker disposes of itself when done.
    // (A worker's own Start, the thread's, stays callable beside it.)
    using XThread::Start;
    static void Start(std::unique_ptr<XInStream> stream, char *buffer, int32_t count,
                      std::unique_ptr<XCompletionFunctor> completion);

    // Stops every running worker after its current chunk, without its completion, and waits
    // until all have ended. Called at shutdown.
    static void CancelPendingReads();
    // Waits until every worker started so far has ended.
    static void WaitForPendingReads();
    // True while CancelPendingReads is stopping the workers.
    static bool IsCancelling();
    // How many workers have been made and not yet ended.
    static int32_t PendingReadCount();

protected:
    void Run() override;

private:
    // Declared first so that it goes last: a worker counts as pending until everything it
    // owns is gone.
    struct PendingMark {
        PendingMark();
        ~PendingMark();
    } pending_;
    std::unique_ptr<XInStream> stream_;
    char *buffer_;
    int32_t remaining_;
    std::unique_ptr<XCompletionFunctor> completion_;
    int32_t chunkSize_ = kChunkSize;
};
