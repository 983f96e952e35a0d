#pragma once
// MPopup: what a ClickCatcher tells the pop-up it lies behind: a press landed outside
// the pop-up, which takes it as its choice.

class MPopup {
public:
    virtual ~MPopup() = default;

    virtual void PostChoice() = 0;
};
