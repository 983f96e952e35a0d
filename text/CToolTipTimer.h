#pragma once
// CToolTipTimer: the tool tips' rest timer. Every 500 ms while resumed it shows the waiting tip
// once the cursor has rested past the due time the manager set when it armed the tip.

#include "framework/core/XTimer.h"

#include <cstdint>

class MToolTipManager;

class CToolTipTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 500;

    CToolTipTimer();
    ~CToolTipTimer() override;

    void Fire() override;
    // No wake while the manager has no tip it could show (none armed, or tips off): what
    // changes that is the program's own work, after which the loop asks again.
    uint32_t GetMsUntilDue(uint32_t now) override;

    void SetManager(MToolTipManager *manager) { manager_ = manager; }
    MToolTipManager *GetManager() const { return manager_; }
    void SetDueTime(uint32_t ms) { dueTime_ = ms; }
    uint32_t GetDueTime() const { return dueTime_; }

private:
    MToolTipManager *manager_ = nullptr;
    uint32_t dueTime_ = 0;
};
