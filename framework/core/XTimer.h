#pragma once
// A polled timer: a mix-in whose Fire runs when its period has passed since its last firing
// and its manager is polled (the application polls every manager on the loop's 10 ms tick
// while the main window is active). A due timer fires at most once per poll; periods missed
// while nobody polled are not made up, since the next firing is measured from this one.
//
// Every timer registers with the default timer manager when it is made and leaves its
// managers when it is destroyed; destroying the default manager's last timer deletes that
// manager (the next timer makes a new one). Times are the clock's 32-bit milliseconds,
// compared by signed difference so that the wrap of the counter does no harm.
//
// User-interface thread only.

#include <cstdint>

class XTimerMgr;

class XTimer {
public:
    // A timer made with `suspended` set does not fire until Resume.
    explicit XTimer(int32_t periodMs, int suspended = 0);
    virtual ~XTimer();

    XTimer(const XTimer &) = delete;
    XTimer &operator=(const XTimer &) = delete;

    virtual void Suspend();
    // Does not touch the last firing: a timer suspended longer than its period fires at the
    // next poll.
    virtual void Resume();
    virtual void Fire() = 0;
    // Milliseconds from `now` until a firing would have work to do: the loop sleeps that long
    // when nothing else is due. By default the time left of the period; a timer whose firing
    // does nothing until some event changes its state may answer later, or UINT32_MAX for
    // never (the poll still fires it at its period whenever the loop runs).
    virtual uint32_t GetMsUntilDue(uint32_t now);

    // Does not touch the last firing either.
    void SetPeriod(int32_t periodMs) { periodMs_ = periodMs; }
    int32_t GetPeriod() const { return periodMs_; }
    bool IsSuspended() const { return suspended_ != 0; }
    // The time of the last firing, from which the next is measured; setting it to now minus
    // the period makes the timer due at the next poll.
    uint32_t GetLastFiring() const { return lastFiring_; }
    void SetLastFiring(uint32_t ms) { lastFiring_ = ms; }
    // The manager that polls this timer, or null once that manager is gone.
    XTimerMgr *GetManager() const { return manager_; }

private:
    friend class XTimerMgr;

    XTimerMgr *manager_ = nullptr;
    int suspended_;
    int32_t periodMs_;
    uint32_t lastFiring_;
};
