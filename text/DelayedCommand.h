#pragma once
// DelayedCommand: a running timer that posts one command to a target when its period has
// passed, then has its word-light box cancel it, which deletes it. So it fires once, and the
// timer manager, which stamps a timer before its Fire, never touches it again.

#include "framework/core/XTimer.h"

#include <cstdint>

class MTextHiliteBox;
class XCmdTarget;

class DelayedCommand : public XTimer {
public:
    DelayedCommand(int32_t periodMs, int32_t command, XCmdTarget *target, MTextHiliteBox *box);
    ~DelayedCommand() override;

    // Posts the command, then the box deletes this timer: nothing may follow the call.
    void Fire() override;

    int32_t GetCommand() const { return command_; }
    XCmdTarget *GetTarget() const { return target_; }

private:
    int32_t command_;
    XCmdTarget *target_;
    MTextHiliteBox *box_;
};
