#pragma once
// The framework's lock: a re-entrant mutex for threads of this process, like the critical
// section it stands in for (the owning thread may lock it again; each lock needs an unlock).
// It guards the thread registry and the posted-callback queue. Locking cannot fail.
//
// It also offers lock()/unlock(), so std::scoped_lock and std::unique_lock work on it.

#include <mutex>

class XInProcessMutex {
public:
    explicit XInProcessMutex(bool lockNow = false);
    virtual ~XInProcessMutex();

    XInProcessMutex(const XInProcessMutex &) = delete;
    XInProcessMutex &operator=(const XInProcessMutex &) = delete;

    virtual void Lock();
    virtual void Unlock();

    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex mutex_;
};
