#include "framework/core/XThread.h"

#include "framework/core/XInProcessMutex.h"
#include "platform/ThisThread.h"

#include <algorithm>
#include <vector>

namespace {

struct ThreadRegistry {
    XInProcessMutex mutex;
    std::vector<XThread *> threads;
};

// Never destroyed: a worker may still leave it while the program's statics are torn down.
ThreadRegistry &Registry() {
    static ThreadRegistry *registry = new ThreadRegistry;
    return *registry;
}

void Unregister(XThread *thread) {
    ThreadRegistry &registry = Registry();
    std::scoped_lock lock(registry.mutex);
    auto it = std::find(registry.threads.begin(), registry.threads.end(), thread);
    if (it != registry.threads.end()) {
        registry.threads.erase(it);
    }
}

// Thrown by Exit to unwind the thread's work; caught in ThreadMain.
struct ZThreadExit {};

} // namespace

XThread::XThread() : XReferenceCounted(2) {
    {
        ThreadRegistry &registry = Registry();
        std::scoped_lock lock(registry.mutex);
        registry.threads.push_back(this);
    }
    try {
        thread_ = std::thread([this] { Body(); });
    } catch (...) {
        Unregister(this);
        throw;
    }
}

XThread::~XThread() {
    Unregister(this);
    if (!thread_.joinable()) {
        return;
    }
    if (thread_.get_id() == platform::CurrentThreadId()) {
        // Disposed at the end of its own work: nothing of the object is touched after this.
        thread_.detach();
    } else {
        CancelBeforeStart();
        thread_.join();
    }
}

void XThread::Dispose() {
    Unregister(this);
    delete this;
}

void XThread::Body() {
    {
        std::unique_lock lock(gateMutex_);
        gate_.wait(lock, [this] { return suspendCount_ == 0 || cancelled_; });
        if (cancelled_) {
            return;
        }
        begun_ = true;
    }
    ThreadMain();
}

void XThread::ThreadMain() {
    try {
        SetIdle(0);
        Run();
    } catch (const ZThreadExit &) {
        // Exit stored the code.
    } catch (...) {
        // The work reports its own failures; nothing may leave the thread.
    }
    SetIdle(1);
    uint32_t stillActive = kStillActive;
    exitCode_.compare_exchange_strong(stillActive, 0, std::memory_order_acq_rel);
    // The running thread's reference: this may dispose of the object.
    Release();
}

bool XThread::CancelBeforeStart() {
    std::scoped_lock lock(gateMutex_);
    if (begun_ || cancelled_) {
        return false;
    }
    cancelled_ = true;
    gate_.notify_all();
    return true;
}

void XThread::Kill(uint32_t exitCode) {
    if (thread_.get_id() == platform::CurrentThreadId()) {
        Exit(exitCode);
    }
    // From outside: a thread that has not begun is let go now; a running one is asked to stop
    // and gives back its reference when its work returns.
    exitCode_.store(exitCode, std::memory_order_release);
    killRequested_.store(true, std::memory_order_release);
    if (CancelBeforeStart()) {
        thread_.join();
        SetIdle(1);
        Release();
    }
}

uint32_t XThread::Suspend() {
    std::scoped_lock lock(gateMutex_);
    return suspendCount_++;
}

uint32_t XThread::Resume() {
    // Notified under the lock: once the gate is open the work may run, end and dispose of the
    // object, so nothing of it may be touched after the unlock.
    std::scoped_lock lock(gateMutex_);
    const uint32_t previous = suspendCount_;
    if (suspendCount_ > 0) {
        --suspendCount_;
    }
    gate_.notify_all();
    return previous;
}

void XThread::Sleep(uint32_t ms) {
    platform::SleepMs(ms);
}

void XThread::Exit(uint32_t exitCode) {
    if (thread_.get_id() != platform::CurrentThreadId()) {
        Kill(exitCode);
        return;
    }
    exitCode_.store(exitCode, std::memory_order_release);
    throw ZThreadExit{};
}

size_t XThread::GetThreadCount() {
    ThreadRegistry &registry = Registry();
    std::scoped_lock lock(registry.mutex);
    return registry.threads.size();
}

bool XThread::IsRegistered(const XThread *thread) {
    ThreadRegistry &registry = Registry();
    std::scoped_lock lock(registry.mutex);
    return std::find(registry.threads.begin(), registry.threads.end(), thread) !=
           registry.threads.end();
}

bool IsThreadingAvailable() {
    return true;
}

void YieldThread() {
    platform::YieldThread();
}
