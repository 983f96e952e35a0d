#include "activities/rebus/RebusModule.h"

#include "activities/rebus/WordBox.h"

RebusModule::RebusModule(XWindow *window) : CActivityModule(window, kModuleId, kPalette, "Rebus") {
    RebusModuleStopping = 0;
}

void RebusModule::Initialize() {
    RebusModuleStopping = 0;
    CActivityModule::Initialize();
}

void RebusModule::Stop() {
    RebusModuleStopping = 1;
    CTextModule::Stop();
}

void RebusModule::StartPane(RebusPane &pane) {
    pane.FlushInput(0);
    pane.PlayIntro();
}
