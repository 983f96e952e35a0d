#pragma once
// MTextBoxButtonTracker: what a held button's repeat timer tells the tracker that owns it.

class MTextBoxButtonTracker {
public:
    virtual ~MTextBoxButtonTracker() = default;

    // The repeat timer's tick.
    virtual void RepeatTick() = 0;
};
