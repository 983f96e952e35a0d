#pragma once
// A posted callback that sends one command to a command target when the queue runs it. With no
// target, the command goes to whichever target is current at that moment (not when it was
// posted); with neither, nothing happens.
//
// A target that dies while commands for it are still queued makes them do nothing: the target
// pointer is not owned, and a command must never reach a destroyed object.

#include "framework/core/XPostedCallback.h"

#include <cstdint>

class XCmdTarget;

class XPostedCmd : public XPostedCallback {
public:
    XPostedCmd(XCmdTarget *target, int32_t command) : target_(target), command_(command) {}

    void Execute() override;

    XCmdTarget *GetTarget() const { return target_; }
    int32_t GetCommand() const { return command_; }

private:
    friend void ForgetPostedCommandsFor(XCmdTarget *target);

    XCmdTarget *target_;
    int32_t command_;
    bool targetGone_ = false;
};

// Creates an XPostedCmd (target, command) and posts it. The target may be null.
void PostCommand(XCmdTarget *target, int32_t command);

// Makes every queued command aimed at `target` do nothing. The target's destructor calls it.
void ForgetPostedCommandsFor(XCmdTarget *target);
