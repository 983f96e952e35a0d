#include "activities/rebus/pane/RebusModule.h"

#include "activities/rebus/board/RebusBoard.h"
#include "framework/core/XApplication.h"

namespace {

// A module's commands go on to the application that made it; a tool's or a test's module may
// have none.
XApplication *ApplicationOf(const XModule &module) {
    return dynamic_cast<XApplication *>(module.GetNextHandler());
}

// The clue counter's sprites and places, and the award's sequences.
const FWClueCounterLook kClueCounterLook{500205, 500199,   500200, {9, 373},
                                         588888, {9, 373}, 530000};

} // namespace

RebusModule::RebusModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "Rebus", kClueCounterLook) {}

void RebusModule::Initialize() {
    CActivityModule::Initialize();
    if (GetPane() != nullptr) {
        GetPane()->SetApplication(ApplicationOf(*this));
    }
}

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
