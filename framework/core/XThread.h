#pragma once
// A worker thread: the read-ahead workers of asynchronous file reads are the only threads
// besides the user-interface thread.
//
// An XThread is reference counted and starts with two references: one for whoever made it,
// one for the running thread, which gives its reference back when its work ends. The usual
// life: the maker makes the thread (it is registered and waits at its start gate), releases
// its own reference at once and calls Start; the worker runs Run and gives back its reference,
// which disposes of the object on the worker thread and takes it out of the registry.
//
// The thread is a std::thread held at a start gate until Start or Resume opens it, which
// stands in for a thread created suspended. Suspend only closes the gate again before the
// work has begun; a running thread cannot be paused from outside.
//
// Ending a thread from outside at an arbitrary point would leave the locks it holds locked
// (the callback queue's among them) and its objects half-changed, so Kill does not do it:
// a thread that has not started is let go without running its work and gives back its
// reference at once; a running thread is asked to stop (IsKillRequested, which long work
// should poll) and gives back its reference when its work returns. Exit, called on the thread
// itself, ends the work by unwinding its stack.
//
// An exception that leaves Run is dropped; the work's own code reports failure to whoever
// waits for it. The registry is guarded by one XInProcessMutex, held only while an entry is
// added or removed.

#include "framework/core/XReferenceCounted.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

class XThread : public XReferenceCounted {
public:
    // The exit code of a thread that is still active.
    static constexpr uint32_t kStillActive = 259;

    XThread();
    ~XThread() override;

    // Takes the object out of the registry, then deletes it.
    void Dispose() override;

    virtual void SetIdle(int idle) { idle_.store(idle, std::memory_order_release); }
    virtual int IsIdle() { return idle_.load(std::memory_order_acquire); }
    // Stores the code and ends the thread as well as it safely can (see above).
    virtual void Kill(uint32_t exitCode);
    // Returns the previous suspend count.
    virtual uint32_t Suspend();
    virtual uint32_t Resume();
    // The calling thread sleeps that long.
    virtual void Sleep(uint32_t ms);
    virtual uint32_t Start() { return Resume(); }
    // The body the new thread runs: the work between the idle flags, then the reference back.
    virtual void ThreadMain();
    virtual void Run() = 0;
    // Called on the thread itself: stores the code and ends the work at once.
    virtual void Exit(uint32_t exitCode);

    uint32_t GetExitCode() const { return exitCode_.load(std::memory_order_acquire); }
    bool IsKillRequested() const { return killRequested_.load(std::memory_order_acquire); }

    // The registry of live threads.
    static size_t GetThreadCount();
    static bool IsRegistered(const XThread *thread);

private:
    void Body();
    // Opens the gate for good without running the work; false when the work has begun or the
    // thread was already let go.
    bool CancelBeforeStart();

    std::atomic<int> idle_{1};
    std::atomic<uint32_t> exitCode_{kStillActive};
    std::atomic<bool> killRequested_{false};

    std::mutex gateMutex_;
    std::condition_variable gate_;
    uint32_t suspendCount_ = 1;
    bool cancelled_ = false;
    bool begun_ = false;

    std::thread thread_;
};

// Whether the system can run threads at all; always true here.
bool IsThreadingAvailable();
// Gives the rest of the time slice away.
void YieldThread();
