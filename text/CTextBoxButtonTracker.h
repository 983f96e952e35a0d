#pragma once
// CTextBoxButtonTracker: follows the press of a text button to its release. The button shows
// its pressed look while the mouse is over it and its normal look while it is not; the release
// comes no sooner than 133 ms after the press (the rest is waited out), so a quick click still
// shows the pressed look. Released inside, the button posts its command (999777 without one);
// released outside, 999777 goes to the pane of the button's layer.
//
// While held, a repeat timer ticks every 30 ms and, once the mouse has stayed inside for more
// than the hold time, calls Repeat, which does nothing here: a button that repeats while held
// would act there.

#include "framework/core/XEvent.h"
#include "text/CTextSpriteTracker.h"
#include "text/MTextBoxButtonTracker.h"

#include <cstdint>
#include <memory>

class CTextBoxButtonTimer;
class MTextButton;

class CTextBoxButtonTracker : public CTextSpriteTracker, public MTextBoxButtonTracker {
public:
    CTextBoxButtonTracker(const XEvent &press, MTextButton *button, int32_t repeatMs,
                          int32_t holdMs);
    ~CTextBoxButtonTracker() override;

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    virtual void Repeat(const XEvent &event);
    // Inside the button's bounds (left and top edges included).
    virtual bool IsInside(const XPoint &point) const;

    // The repeat timer's tick.
    void RepeatTick() override;

    bool GetInside() const { return inside_ != 0; }
    CTextBoxButtonTimer *GetRepeatTimer() const { return timer_.get(); }

private:
    void Updated(int32_t changed);

    MTextButton *button_;
    uint32_t lastTime_;
    uint32_t pressTime_;
    int32_t repeatMs_;
    int32_t holdMs_;
    int32_t inside_ = 0;
    XEvent lastEvent_;
    std::unique_ptr<CTextBoxButtonTimer> timer_;
};
