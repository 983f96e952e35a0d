#pragma once
// A timer manager: a list of timers polled together. Every manager sits in one process-wide
// list, which PollAllTimerManagers walks in creation order, skipping suspended managers.
//
// A poll walks the timers in registration order and reads the clock afresh for each. A Fire
// may create or destroy timers and managers, this one included: a timer appended during the
// poll is reached in the same poll (and fires only when its period is 0, since it was just
// stamped), a timer destroyed or removed before the poll reached it is skipped, and a manager
// destroyed during its own poll ends the poll without being touched again.
//
// The manager does not own its timers; destroying it leaves them alive and unpolled.
// User-interface thread only.

#include "framework/core/ZPollList.h"

#include <cstddef>
#include <cstdint>

class XTimer;

class XTimerMgr {
public:
    explicit XTimerMgr(int suspended = 0);
    virtual ~XTimerMgr();

    XTimerMgr(const XTimerMgr &) = delete;
    XTimerMgr &operator=(const XTimerMgr &) = delete;

    virtual void Suspend() { suspended_ = 1; }
    virtual void Resume() { suspended_ = 0; }
    // Fires each due timer once.
    virtual void Poll();
    // Appends the timer; this manager becomes the one that polls it.
    virtual void AddTimer(XTimer *timer);
    // Unlinks the timer, searching from the end; a timer that is not here is ignored.
    virtual void RemoveTimer(XTimer *timer);

    bool IsSuspended() const { return suspended_ != 0; }
    // Milliseconds from `now` until a running timer here has work (XTimer::GetMsUntilDue; 0:
    // now); UINT32_MAX when none has.
    uint32_t GetMsUntilDue(uint32_t now) const;
    size_t GetTimerCount() const { return timers_.Size(); }
    bool HasTimer(const XTimer *timer) const { return timers_.Contains(timer); }

    // The manager every timer registers with, or null when no timer exists.
    static XTimerMgr *GetDefault();
    // The number of managers alive.
    static size_t GetManagerCount();

private:
    friend class XTimer;

    static XTimerMgr *GetOrCreateDefault();
    // Takes a dying timer out of every manager; deletes the default manager when it empties.
    static void ForgetTimer(XTimer *timer);

    int suspended_;
    ZPollList<XTimer> timers_;
};

// Polls every manager that is not suspended, in creation order.
void PollAllTimerManagers();
// Milliseconds until a timer of a manager that is not suspended has work; UINT32_MAX for none.
uint32_t GetMsUntilNextTimer();
