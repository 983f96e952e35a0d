#pragma once
// MToolTipManager: what the tool tips' timers ask of the manager that owns them: the cursor poll
// reports where the cursor went and the rest timer shows the waiting tip.

#include "framework/core/XPoint.h"

class MToolTipManager {
public:
    virtual ~MToolTipManager() = default;

    // The cursor poll saw the cursor at the point (window coordinates).
    virtual void OnCursorMoved(const XPoint &point) = 0;
    // Whether ShowTip would show a tip now.
    virtual bool IsTipWaiting() const = 0;
    // Shows the current tip when enabled and it is not shown yet.
    virtual void ShowTip() = 0;
};
