/*
 * Posts one command when the period ends, then gives itself up to its box.
 */
#include "text/DelayedCommand.h"

#include "framework/core/XPostedCmd.h"
#include "text/MTextHiliteBox.h"

DelayedCommand::DelayedCommand(int32_t periodMs, int32_t command, XCmdTarget *target,
                               MTextHiliteBox *box)
    : XTimer(periodMs), command_(command), target_(target), box_(box) {}

DelayedCommand::~DelayedCommand() = default;

void DelayedCommand::Fire() {
    // Posting comes first because command_ and target_ are gone once the box has deleted the
    // timer.
    PostCommand(target_, command_);
    if (box_ != nullptr) {
        box_->CancelCommand(); // deletes this timer
    }
}
