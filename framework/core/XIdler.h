#pragma once
// An idle task. Every idler sits in one process-wide list in creation order; the application
// calls BeginIdlers on the first idle pass after activity, RunIdlers on every idle pass, and
// EndIdlers at the first real input after idling, and each reaches the idlers that are not
// suspended. An idler may create or destroy idlers from these calls: one destroyed before it
// was reached is skipped, one created is reached in the same walk.
//
// User-interface thread only.

class XIdler {
public:
    explicit XIdler(int suspended = 0);
    virtual ~XIdler();

    XIdler(const XIdler &) = delete;
    XIdler &operator=(const XIdler &) = delete;

    virtual void Suspend() { suspended_ = 1; }
    virtual void Resume() { suspended_ = 0; }
    virtual void Idle() = 0;
    virtual void IdleBegin() {}
    virtual void IdleEnd() {}

    bool IsSuspended() const { return suspended_ != 0; }

private:
    int suspended_;
};

void RunIdlers();
void BeginIdlers();
void EndIdlers();
// Whether an idler that is not suspended exists.
bool HasRunningIdlers();
