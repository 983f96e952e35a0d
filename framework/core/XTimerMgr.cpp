/*
 * Keeps the process-wide list of managers and polls their timers. Constructors and destructors
 * maintain two shared pointers, the list and the default manager, each created on first need and
 * cleared when its last entry goes. Polling uses the list's guarded walk because callbacks may
 * delete what is being walked, while the due-time queries run over snapshots and take the smallest
 * answer.
 */
#include "framework/core/XTimerMgr.h"

#include "framework/core/XTimer.h"
#include "platform/Clock.h"

#include <algorithm>
#include <memory>

namespace {

// Plain pointers, made and deleted as the managers come and go, so that timers destroyed
// during static destruction find them in a known state.
ZPollList<XTimerMgr> *gManagers = nullptr;
XTimerMgr *gDefaultManager = nullptr;

} // namespace

XTimerMgr::XTimerMgr(int suspended) : suspended_(suspended) {
    if (gManagers == nullptr) {
        gManagers = new ZPollList<XTimerMgr>;
    }
    gManagers->Append(this);
}

XTimerMgr::~XTimerMgr() {
    gManagers->Remove(this);
    // Deleting the list ends any walk still running over it, and the cleared pointer makes the
    // next manager start a new one.
    if (gManagers->IsEmpty()) {
        std::unique_ptr<ZPollList<XTimerMgr>> managers(gManagers);
        gManagers = nullptr;
    }
    if (gDefaultManager == this) {
        gDefaultManager = nullptr;
    }
    for (XTimer *timer : timers_.Snapshot()) {
        if (timer->manager_ == this) {
            timer->manager_ = nullptr;
        }
    }
}

void XTimerMgr::Poll() {
    // `this` may be deleted by a Fire: the walk then ends, and nothing here touches it after.
    timers_.ForEach([](XTimer *timer) {
        if (timer->suspended_ != 0) {
            return;
        }
        const uint32_t now = platform::TickCount();
        if (static_cast<int32_t>(now - timer->lastFiring_) >= timer->periodMs_) {
            // Stamped before the call, because Fire may destroy the timer. With period 50, last
            // firing 1000 and a poll at 1130, the next firing is due at 1180, not 1150.
            timer->lastFiring_ = now;
            timer->Fire();
        }
    });
}

uint32_t XTimerMgr::GetMsUntilDue(uint32_t now) const {
    uint32_t soonest = UINT32_MAX;
    for (XTimer *timer : timers_.Snapshot()) {
        if (timer->suspended_ == 0) {
            soonest = std::min(soonest, timer->GetMsUntilDue(now));
        }
    }
    return soonest;
}

void XTimerMgr::AddTimer(XTimer *timer) {
    timers_.Append(timer);
    timer->manager_ = this;
}

void XTimerMgr::RemoveTimer(XTimer *timer) {
    // The list accepts duplicates and Remove takes out one entry, so the back pointer stays while
    // another entry remains here or when a different manager has since claimed the timer.
    if (timers_.Remove(timer) && timer->manager_ == this && !timers_.Contains(timer)) {
        timer->manager_ = nullptr;
    }
}

XTimerMgr *XTimerMgr::GetDefault() {
    return gDefaultManager;
}

size_t XTimerMgr::GetManagerCount() {
    return gManagers != nullptr ? gManagers->Size() : 0;
}

XTimerMgr *XTimerMgr::GetOrCreateDefault() {
    if (gDefaultManager == nullptr) {
        gDefaultManager = new XTimerMgr(0);
    }
    return gDefaultManager;
}

void XTimerMgr::ForgetTimer(XTimer *timer) {
    // A timer may have been added to other managers beside the default one; none of them may
    // keep it.
    if (timer->manager_ != nullptr) {
        timer->manager_->RemoveTimer(timer);
    }
    if (gManagers != nullptr) {
        for (XTimerMgr *manager : gManagers->Snapshot()) {
            // Repeats until no duplicate entry is left.
            while (manager->timers_.Remove(timer)) {
            }
        }
    }
    if (gDefaultManager != nullptr && gDefaultManager->timers_.IsEmpty()) {
        std::unique_ptr<XTimerMgr> manager(gDefaultManager);
        gDefaultManager = nullptr;
    }
}

void PollAllTimerManagers() {
    if (gManagers == nullptr) {
        return;
    }
    gManagers->ForEach([](XTimerMgr *manager) {
        if (!manager->IsSuspended()) {
            manager->Poll();
        }
    });
}

uint32_t GetMsUntilNextTimer() {
    uint32_t soonest = UINT32_MAX;
    if (gManagers == nullptr) {
        return soonest;
    }
    // One clock reading serves every manager, so their answers can be compared.
    const uint32_t now = platform::TickCount();
    for (const XTimerMgr *manager : gManagers->Snapshot()) {
        if (!manager->IsSuspended()) {
            soonest = std::min(soonest, manager->GetMsUntilDue(now));
        }
    }
    return soonest;
}
