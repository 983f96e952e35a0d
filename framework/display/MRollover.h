#pragma once
// MRollover: a mix-in for animations that react when the mouse merely passes over them (the
// island's hot buttons, the steering stick). A pane that supports rollovers calls RollOver
// from its mouse-moved handler for the animation under the mouse that has this mix-in, and
// ClearCurrent when the mouse is over none or leaves the pane.
//
// One rollover is current. RollOver on another one makes the current one leave and this one
// enter; RollOver on the current one is a move (only when it has an owner). Destroying the
// current rollover clears it without a leave. User-interface thread only.

#include "framework/core/XEvent.h"

class MRollover {
public:
    explicit MRollover(void *owner) : owner_(owner) {}
    virtual ~MRollover();
    MRollover(const MRollover &) = delete;
    MRollover &operator=(const MRollover &) = delete;

    virtual void *GetOwner() { return owner_; }
    // Each answers 1 when it did something; the base does nothing.
    virtual int RollEnter(const XEvent &event);
    virtual int RollLeave();
    virtual int RollMove(const XEvent &event);

    void RollOver(const XEvent &event);

    static MRollover *GetCurrent();
    static void ClearCurrent();

private:
    void *owner_;
};
