#include "activities/airshow/AirShowModule.h"

#include "framework/core/XApplication.h"

namespace {

// The clue counter's sprites and places, and the award's sequences.
const FWClueCounterLook kClueCounterLook{600009, 600124,   600123, {3, 364},
                                         688888, {3, 364}, 630000};

} // namespace

AirShowModule::AirShowModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "AirShow", kClueCounterLook) {}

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
