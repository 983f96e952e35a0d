#include "activities/rebus/pane/RebusModule.h"

#include "activities/rebus/board/RebusBoard.h"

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
