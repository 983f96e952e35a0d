#pragma once
// XLockable: data that is valid only while its owner is locked.
//
// The count of locks decides: the first lock runs DoLock (load, map, make ready) and the last
// unlock runs DoUnlock (let go). Locks and unlocks come in pairs, usually through XLocker; an
// unlock without a lock is ignored, so the count never goes below 0. The context of a lock is an
// opaque pointer handed to DoLock; a lockable that owns other lockables passes it on.

#include <cstdint>

class XLockable {
public:
    XLockable() = default;
    // A copy is a new object that nobody has locked yet.
    XLockable(const XLockable &) : lockCount_(0) {}
    XLockable &operator=(const XLockable &) { return *this; }
    virtual ~XLockable() = default;

    virtual void Lock(void *context = nullptr);
    virtual void Unlock();
    virtual bool IsLocked() const { return lockCount_ > 0; }

    int32_t GetLockCount() const { return lockCount_; }

protected:
    // Run by the first lock, before the count rises; an exception leaves the object unlocked.
    virtual void DoLock(void *context) = 0;
    // Run by the last unlock, before the count falls.
    virtual void DoUnlock() = 0;

private:
    int32_t lockCount_ = 0;
};

// Locks one lockable for the length of a scope.
class XLocker {
public:
    explicit XLocker(XLockable &object, void *context = nullptr) : object_(object) {
        object_.Lock(context);
    }
    explicit XLocker(XLockable *object, void *context = nullptr) : XLocker(*object, context) {}
    ~XLocker() { object_.Unlock(); }
    XLocker(const XLocker &) = delete;
    XLocker &operator=(const XLocker &) = delete;

private:
    XLockable &object_;
};
