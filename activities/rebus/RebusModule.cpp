/*
 * Marks the board as stopping before the text module's own shutdown runs, and at the start flushes
 * the input before the introduction, so that clicks and keys from before it do not cut it short.
 */
#include "activities/rebus/RebusModule.h"

#include "activities/rebus/RebusBoard.h"

namespace {

// The clue counter's sprites and places, and the award's sequences.
const FWClueCounterLook kClueCounterLook{500205, 500199,   500200, {9, 373},
                                         588888, {9, 373}, 530000};

} // namespace

RebusModule::RebusModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "Rebus", kClueCounterLook) {}

void RebusModule::Stop() {
    if (GetPane() != nullptr && GetPane()->GetBoard() != nullptr) {
        GetPane()->GetBoard()->SetStopping();
    }
    CTextModule::Stop();
}

void RebusModule::StartPane(RebusPane &pane) {
    pane.FlushInput(0);
    pane.PlayIntro();
}
