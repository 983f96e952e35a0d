/*
 * Keeps purgeable objects in one intrusive, doubly linked list and gives memory back by purging
 * them one at a time. A failed allocation reaches PurgeMemory through one of the two installed
 * handlers, EnsureFreeMemory calls it ahead of a large request, and HeapErrorHandler goes straight
 * to the purge loop. Each step of that loop asks ChooseCandidate for an object, measures it and
 * marks it purged. The list's recursive mutex guards the links; the slack, the purging thread, the
 * running flag and the replaced handlers are atomics beside it.
 */
#include "framework/core/XPurgeList.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPurgeable.h"
#include "framework/core/XSysInfo.h"
#include "platform/Clock.h"
#include "platform/ThisThread.h"

#include <atomic>
#include <new>

namespace {

std::atomic<uint64_t> gSlack{0};
std::atomic<bool> gPurging{false};
std::atomic<XMemoryBudget::SizeHandler> gKeptHandler{nullptr};
std::atomic<std::new_handler> gKeptStdHandler{nullptr};
std::atomic<platform::ThreadId> gPurgeThread{};

bool OnPurgeThread() {
    return IsPurgingEnabled() &&
           gPurgeThread.load(std::memory_order_acquire) == platform::CurrentThreadId();
}

// The library's new handler while purging is on: it is not told the size, so each call purges
// the slack's worth and the library calls again while the request still does not fit.
void PurgingStdNewHandler() {
    if (PurgeMemory(0) > 0) {
        return;
    }
    if (std::new_handler kept = gKeptStdHandler.load(std::memory_order_acquire)) {
        kept();
        return;
    }
    // Operator new calls its handler again whenever the handler returns, so returning with nothing
    // freed would loop forever.
    throw std::bad_alloc();
}

// Single purges until `target` bytes are freed or one frees nothing.
uint64_t PurgeUntil(uint64_t target) {
    uint64_t freed = 0;
    uint64_t last = 0;
    // The body runs before the test, so even a target of 0 tries one purge.
    do {
        last = PurgeOne(nullptr);
        freed += last;
    } while (last > 0 && freed < target);
    return freed;
}

// Marks a purge as running for the length of a scope. The exchange answers the old flag, so only
// the scope that changed it from false to true has entered, and only that one clears it; a nested
// scope leaves the outer one's mark alone.
class PurgeInProgress {
public:
    PurgeInProgress() : entered_(!gPurging.exchange(true, std::memory_order_acq_rel)) {}
    ~PurgeInProgress() {
        if (entered_) {
            gPurging.store(false, std::memory_order_release);
        }
    }
    PurgeInProgress(const PurgeInProgress &) = delete;
    PurgeInProgress &operator=(const PurgeInProgress &) = delete;
    bool Entered() const { return entered_; }

private:
    bool entered_;
};

} // namespace

XPurgeList &XPurgeList::Get() {
    static XPurgeList list;
    return list;
}

bool XPurgeList::Join(XPurgeable *object) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // An object already linked keeps its place and is not moved to the front.
    if (!enabled_ || object->linked_) {
        return object->linked_;
    }
    object->prev_ = nullptr;
    object->next_ = head_;
    if (head_ != nullptr) {
        head_->prev_ = object;
    }
    head_ = object;
    object->linked_ = true;
    ++count_;
    return true;
}

void XPurgeList::Leave(XPurgeable *object) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // An unlinked object has no prev_, so going on would take it for the head and set head_ to
    // null, dropping the whole list.
    if (!object->linked_) {
        return;
    }
    if (object->prev_ != nullptr) {
        object->prev_->next_ = object->next_;
    } else {
        head_ = object->next_;
    }
    if (object->next_ != nullptr) {
        object->next_->prev_ = object->prev_;
    }
    object->prev_ = nullptr;
    object->next_ = nullptr;
    object->linked_ = false;
    --count_;
}

uint32_t XPurgeList::GetCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return count_;
}

void XPurgeList::UnlinkAll() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (XPurgeable *object = head_; object != nullptr;) {
        // The successor is read first because the links are cleared next.
        XPurgeable *next = object->next_;
        object->prev_ = nullptr;
        object->next_ = nullptr;
        object->linked_ = false;
        object = next;
    }
    head_ = nullptr;
    count_ = 0;
}

XPurgeable *XPurgeList::ChooseCandidate(void *context) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Ages rather than raw times, so the order survives the tick counter's wrap.
    const uint32_t now = platform::TickCount();
    XPurgeable *chosen = nullptr;
    // Starting at 0 with a strict comparison means an object of level 0 or below can never be
    // chosen.
    int16_t bestLevel = 0;
    uint32_t bestAge = 0;
    for (XPurgeable *object = head_; object != nullptr; object = object->next_) {
        const int16_t level = object->purgeLevel_;
        // Unsigned subtraction gives the right age across the wrap: last use 0xFFFFFFF0 and now
        // 0x10 give 0x20, which is 32 ticks.
        const uint32_t age = now - object->lastUse_;
        const bool better =
            level > bestLevel || (chosen != nullptr && level == bestLevel && age > bestAge);
        // The cheap comparison comes first, so CanPurge is asked only of objects that would
        // replace the current choice. Equal ages do not replace it, which favours the object
        // nearer the head.
        if (better && object->IsPurgeCandidate() && object->CanPurge(context)) {
            chosen = object;
            bestLevel = level;
            bestAge = age;
        }
    }
    return chosen;
}

void EnablePurging(uint64_t slack) {
    gPurging.store(false, std::memory_order_release);
    gSlack.store(slack, std::memory_order_release);
    {
        XPurgeList &list = XPurgeList::Get();
        std::lock_guard<std::recursive_mutex> lock(list.mutex_);
        list.enabled_ = true;
        gPurgeThread.store(platform::CurrentThreadId(), std::memory_order_release);
    }
    // Turning purging on twice must not keep our own handler as the one to fall back on.
    const XMemoryBudget::SizeHandler previous =
        XMemoryBudget::Global().SetNewHandler(PurgingNewHandler);
    if (previous != PurgingNewHandler) {
        gKeptHandler.store(previous, std::memory_order_release);
    }
    const std::new_handler previousStd = std::set_new_handler(PurgingStdNewHandler);
    if (previousStd != PurgingStdNewHandler) {
        gKeptStdHandler.store(previousStd, std::memory_order_release);
    }
}

void DisablePurging() {
    XPurgeList &list = XPurgeList::Get();
    // The exchanges below leave the kept handlers null, so a second call without this test would
    // install null over whatever handlers are in place by then.
    if (IsPurgingEnabled()) {
        XMemoryBudget::Global().SetNewHandler(gKeptHandler.exchange(nullptr));
        std::set_new_handler(gKeptStdHandler.exchange(nullptr));
    }
    std::lock_guard<std::recursive_mutex> lock(list.mutex_);
    list.UnlinkAll();
    list.enabled_ = false;
    // A default thread id matches no running thread.
    gPurgeThread.store(std::thread::id(), std::memory_order_release);
}

bool XPurgeList::IsEnabled() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return enabled_;
}

bool IsPurgingEnabled() {
    return XPurgeList::Get().IsEnabled();
}

uint64_t PurgeOne(void *context) {
    if (!OnPurgeThread()) {
        return 0;
    }
    XPurgeable *chosen = XPurgeList::Get().ChooseCandidate(context);
    if (chosen == nullptr) {
        return 0;
    }
    // The size is taken before MarkPurged, since that call is where subclasses free the data being
    // measured.
    const int64_t freed = chosen->Purge();
    chosen->MarkPurged();
    // At least 1 is answered because PurgeUntil takes 0 to mean that no candidate is left.
    return freed > 0 ? static_cast<uint64_t>(freed) : 1;
}

uint64_t PurgeMemory(uint64_t bytes) {
    if (!OnPurgeThread()) {
        return 0;
    }
    const PurgeInProgress purge;
    if (!purge.Entered()) {
        return 0;
    }
    const uint64_t slack = gSlack.load(std::memory_order_acquire);
    // The sum is capped so that a huge request cannot wrap round to a small target. With a slack
    // of 0x40000, a request of 0x10000 gives a target of 0x50000.
    return PurgeUntil(bytes > UINT64_MAX - slack ? UINT64_MAX : bytes + slack);
}

int PurgingNewHandler(std::size_t size) {
    if (PurgeMemory(size) > 0) {
        return 1;
    }
    const XMemoryBudget::SizeHandler kept = gKeptHandler.load(std::memory_order_acquire);
    return kept != nullptr ? kept(size) : 0;
}

uint64_t HeapErrorHandler() {
    // No slack is added here; the thread test still applies, through PurgeOne.
    return PurgeUntil(kHeapErrorPurgeTarget);
}

int64_t EnsureFreeMemory(uint64_t bytes) {
    if (bytes < kEnsureFreeThreshold) {
        return -1;
    }
    const uint64_t wanted =
        bytes > UINT64_MAX - kEnsureFreeReserve ? UINT64_MAX : bytes + kEnsureFreeReserve;
    const uint64_t free = XSysInfo().GetAvailableMemory();
    if (free >= wanted) {
        return -1;
    }
    // For a request of 0x100000 with 0x120000 free, wanted is 0x140000 and the shortfall 0x20000,
    // to which PurgeMemory adds the slack. The answer can still be below wanted when candidates
    // run out, so callers must compare it with their request.
    const uint64_t purged = PurgeMemory(wanted - free);
    return static_cast<int64_t>(purged + free);
}
