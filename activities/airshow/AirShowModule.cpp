#include "activities/airshow/AirShowModule.h"

AirShowModule::AirShowModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "AirShow") {}

void AirShowModule::Stop() {
    if (AirShowPane *pane = GetPane()) {
        pane->StopSpeech(0);
    }
    CTextModule::Stop();
}

void AirShowModule::StartPane(AirShowPane &pane) {
    pane.FlushInput(0);
    pane.OnMediaDone(AirShowPane::kModuleStart);
}
