/*
 * Passes a button's command to the display as one step, if the display still exists.
 */
#include "activities/cluecentral/search/CCScrollButtonCallBack.h"

CCScrollButtonCallBack::CCScrollButtonCallBack(MResultsBrowser *display, int32_t command)
    : display_(display), command_(command) {}

void CCScrollButtonCallBack::Execute() {
    if (display_) {
        display_->StepMatch(command_);
    }
}
