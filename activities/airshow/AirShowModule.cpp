#include "activities/airshow/AirShowModule.h"

#include "framework/core/XApplication.h"

AirShowModule::AirShowModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "AirShow") {}

void AirShowModule::Initialize() {
    // The module's commands go on to its application: the pane's go there through it.
    if (AirShowPane *pane = GetPane()) {
        pane->SetApplication(dynamic_cast<XApplication *>(GetNextHandler()));
    }
    CActivityModule::Initialize();
}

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
