#pragma once
// Posted callbacks: work that runs later, on the user-interface thread, when the message loop
// next drains the one callback queue.
//
// Any thread may Post; only the user-interface thread runs RunPostedCallbacks, which the loop
// calls after every dispatched message and at the end of every idle pass. The drain takes one
// callback at a time off the queue under the queue's lock and runs it with no lock held, so a
// running callback may post freely, and a callback posted during a drain (by a callback or by
// another thread) runs in the same drain after those queued before it. Whether the queue is
// empty is read from an atomic count, so the drain takes no lock when there is nothing to do.
//
// A callback that throws a framework exception (CException and its kin) is handed to the
// host's OnFrameworkException and the drain goes on. Any other exception leaves the drain, but
// the callbacks behind it stay queued and run in the next drain; the one that threw is still
// deleted when its flag says so.
//
// The queue owns nothing until a callback runs: after Execute it deletes the callbacks whose
// delete-after-run flag is set (the default); a class that keeps its objects elsewhere clears
// the flag (XCommand does). Callbacks still queued when the program ends are neither run nor
// deleted.

#include <functional>

class XPostedCallback {
public:
    XPostedCallback() = default;
    virtual ~XPostedCallback() = default;

    XPostedCallback(const XPostedCallback &) = delete;
    XPostedCallback &operator=(const XPostedCallback &) = delete;

    // Appends this callback to the queue; callable from any thread. The caller gives the object
    // up. A callback must not be posted again while it is still queued.
    virtual void Post();
    // The action, run once on the user-interface thread.
    virtual void Execute() = 0;

    bool DeletesAfterRun() const { return deleteAfterRun_ != 0; }

protected:
    void SetDeleteAfterRun(int deleteAfterRun) { deleteAfterRun_ = deleteAfterRun; }

private:
    int deleteAfterRun_ = 1;
};

// Runs every queued callback, oldest first, including those posted while it runs. 1 when at
// least one callback ran to its end, else 0.
int RunPostedCallbacks();
// Whether a callback waits to run.
bool HasPostedCallbacks();

// Calls `visit` with each queued callback, oldest first, under the queue's lock. For the
// framework's own bookkeeping (forgetting the commands aimed at a dying target); `visit` must
// not post or run callbacks.
void ForEachPostedCallback(const std::function<void(XPostedCallback *)> &visit);
