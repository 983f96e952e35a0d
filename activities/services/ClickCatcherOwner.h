#pragma once
// ClickCatcherOwner: what a ClickCatcher tells the pop-up it lies behind: a press landed outside
// the pop-up, which takes it as its choice.

class ClickCatcherOwner {
public:
    virtual ~ClickCatcherOwner() = default;

    virtual void PostChoice() = 0;
};
