#include "framework/core/ZReadStreamThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

struct PendingReads {
    std::mutex mutex;
    std::condition_variable ended;
    int32_t count = 0;
    std::atomic<bool> cancelling{false};
};

PendingReads &Pending() {
    // Never destroyed: a worker may still be leaving while the program's statics go.
    static PendingReads *pending = new PendingReads;
    return *pending;
}

// The last line of defence at exit, should the program end without cancelling its reads: no
// worker may go on writing while the objects it writes into are torn down.
struct CancelAtExit {
    ~CancelAtExit() { ZReadStreamThread::CancelPendingReads(); }
} gCancelAtExit;

} // namespace

ZReadStreamThread::PendingMark::PendingMark() {
    std::lock_guard lock(Pending().mutex);
    ++Pending().count;
}

ZReadStreamThread::PendingMark::~PendingMark() {
    PendingReads &pending = Pending();
    std::lock_guard lock(pending.mutex);
    if (--pending.count == 0) {
        pending.ended.notify_all();
    }
}

ZReadStreamThread::ZReadStreamThread(std::unique_ptr<XInStream> stream, char *buffer, int32_t count,
                                     std::unique_ptr<XCompletionFunctor> completion)
    : stream_(std::move(stream)), buffer_(buffer), remaining_(count),
      completion_(std::move(completion)) {}

ZReadStreamThread::~ZReadStreamThread() = default;

void ZReadStreamThread::Start(std::unique_ptr<XInStream> stream, char *buffer, int32_t count,
                              std::unique_ptr<XCompletionFunctor> completion) {
    auto *thread = new ZReadStreamThread(std::move(stream), buffer, count, std::move(completion));
    // The maker gives up its reference at once; the running thread's reference keeps the
    // worker alive until its work ends.
    thread->Release();
    thread->Resume();
}

void ZReadStreamThread::Run() {
    int32_t total = 0;
    try {
        int32_t n = std::min(chunkSize_, remaining_);
        while (n >= 1) {
            stream_->Read(buffer_, n);
            buffer_ += n;
            remaining_ -= n;
            total += n;
            n = std::min(chunkSize_, remaining_);
            YieldThread();
            if (Pending().cancelling.load()) {
                return; // shutting down: the completion's owner may already be gone
            }
        }
    } catch (...) {
        // A failed read still completes, with what was read before it.
    }
    try {
        if (completion_ != nullptr) {
            completion_->Call(buffer_, total);
        }
    } catch (...) {
        // Nothing on this thread could report it.
    }
}

void ZReadStreamThread::CancelPendingReads() {
    PendingReads &pending = Pending();
    pending.cancelling.store(true);
    WaitForPendingReads();
    pending.cancelling.store(false);
}

void ZReadStreamThread::WaitForPendingReads() {
    PendingReads &pending = Pending();
    std::unique_lock lock(pending.mutex);
    pending.ended.wait(lock, [&] { return pending.count == 0; });
}

int32_t ZReadStreamThread::PendingReadCount() {
    std::lock_guard lock(Pending().mutex);
    return Pending().count;
}

bool ZReadStreamThread::IsCancelling() {
    return Pending().cancelling.load();
}
