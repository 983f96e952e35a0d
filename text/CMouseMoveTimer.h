#pragma once
// CMouseMoveTimer: polls the cursor for the tool tips every 333 ms, rather than following every
// mouse message, and tells the manager when the cursor stands somewhere else than at the last
// poll. The position is the host's: the pointer in the main window's client area.

#include "framework/core/XPoint.h"
#include "framework/core/XTimer.h"

#include <cstdint>

class MToolTipManager;

class CMouseMoveTimer : public XTimer {
public:
    static constexpr int32_t kPeriodMs = 333;

    explicit CMouseMoveTimer(MToolTipManager *manager);
    ~CMouseMoveTimer() override;

    void Fire() override;
    // A poll that finds the cursor where it was changes nothing, whatever the tips' state: the
    // loop need not wake for it until the cursor moves, which brings a mouse message into the
    // window.
    uint32_t GetMsUntilDue(uint32_t now) override;

    const XPoint &GetLastPoint() const { return lastPoint_; }

private:
    XPoint lastPoint_;
    MToolTipManager *manager_;
};
