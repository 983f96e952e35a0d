#pragma once
// CTextBoxButtonTimer: the running timer of a held text button; each period it tells its
// tracker, which decides whether the hold has lasted long enough to repeat.

#include "framework/core/XTimer.h"

#include <cstdint>

class MTextBoxButtonTracker;

class CTextBoxButtonTimer : public XTimer {
public:
    CTextBoxButtonTimer(int32_t periodMs, MTextBoxButtonTracker *tracker);
    ~CTextBoxButtonTimer() override;

    void Fire() override;

private:
    MTextBoxButtonTracker *tracker_;
};
