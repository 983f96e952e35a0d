#include "activities/cluecentral/ClueModule.h"

namespace {

// Clue Central's counter; its award mark flashes out of sight, and it has no award sequences of its
// own.
const FWClueCounterLook kClueCounterLook{700007, 700018, 700017, {1, 368}, 888888, {-200, -200}, 0};

} // namespace

ClueModule::ClueModule(XWindow *window)
    : CActivityModule(window, kModuleId, kPalette, "Clue", kClueCounterLook) {}

void ClueModule::StartPane(CluePane &pane) {
    pane.Start();
}
