#include "activities/rebus/RebusModule.h"

#include "activities/rebus/RebusBoard.h"

RebusModule::RebusModule(XWindow *window) : CActivityModule(window, kModuleId, kPalette, "Rebus") {}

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
