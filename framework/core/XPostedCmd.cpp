/*
 * Delivers queued commands to their target, and disarms those whose target is going away.
 */
#include "framework/core/XPostedCmd.h"

#include "framework/core/XCmdTarget.h"

void XPostedCmd::Execute() {
    if (targetGone_) {
        return;
    }
    XCmdTarget *target = target_ != nullptr ? target_ : XCmdTarget::GetCurrentTarget();
    if (target != nullptr) {
        target->SendCommand(command_);
    }
}

void PostCommand(XCmdTarget *target, int32_t command) {
    (new XPostedCmd(target, command))->Post();
}

void ForgetPostedCommandsFor(XCmdTarget *target) {
    ForEachPostedCallback([target](XPostedCallback *callback) {
        auto *command = dynamic_cast<XPostedCmd *>(callback);
        if (command != nullptr && command->target_ == target) {
            // Flagged rather than removed, because the queue is being walked under its lock;
            // Execute then returns before touching the pointer.
            command->targetGone_ = true;
        }
    });
}
