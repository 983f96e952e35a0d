#include "framework/core/XPostedCallback.h"

#include "framework/core/XInProcessMutex.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace {

struct CallbackQueue {
    XInProcessMutex mutex;
    std::deque<XPostedCallback *> entries;
    // Mirrors entries.size(), so the drain can see "empty" without the lock.
    std::atomic<size_t> count{0};
};

// Never destroyed: targets and callbacks that die during static destruction still reach it.
CallbackQueue &Queue() {
    static CallbackQueue *queue = new CallbackQueue;
    return *queue;
}

// The oldest callback, taken off under the lock; null when none is left.
XPostedCallback *TakeOldest() {
    CallbackQueue &queue = Queue();
    std::scoped_lock lock(queue.mutex);
    if (queue.entries.empty()) {
        return nullptr;
    }
    XPostedCallback *callback = queue.entries.front();
    queue.entries.pop_front();
    queue.count.store(queue.entries.size(), std::memory_order_release);
    return callback;
}

} // namespace

void XPostedCallback::Post() {
    CallbackQueue &queue = Queue();
    {
        std::scoped_lock lock(queue.mutex);
        queue.entries.push_back(this);
        queue.count.store(queue.entries.size(), std::memory_order_release);
    }
    // A loop at rest sleeps until something is due; this is.
    if (platform::Host *host = platform::GetHost()) {
        host->Wake();
    }
}

bool HasPostedCallbacks() {
    return Queue().count.load(std::memory_order_acquire) != 0;
}

int RunPostedCallbacks() {
    int result = 0;
    CallbackQueue &queue = Queue();
    while (queue.count.load(std::memory_order_acquire) != 0) {
        XPostedCallback *callback = TakeOldest();
        if (callback == nullptr) {
            break;
        }
        // The flag is read before the run: a callback that is kept elsewhere may be gone by
        // the time Execute returns.
        std::unique_ptr<XPostedCallback> owned(callback->DeletesAfterRun() ? callback : nullptr);
        try {
            callback->Execute();
            result = 1;
        } catch (const CException &e) {
            if (platform::Host *host = platform::GetHost()) {
                host->OnFrameworkException(e, 1);
            }
        }
    }
    return result;
}

void ForEachPostedCallback(const std::function<void(XPostedCallback *)> &visit) {
    CallbackQueue &queue = Queue();
    if (queue.count.load(std::memory_order_acquire) == 0) {
        return;
    }
    std::scoped_lock lock(queue.mutex);
    for (XPostedCallback *callback : queue.entries) {
        visit(callback);
    }
}
