#include "activities/cluecentral/ClueModule.h"

ClueModule::ClueModule(XWindow *window) : CActivityModule(window, kModuleId, kPalette, "Clue") {}

void ClueModule::StartPane(CluePane &pane) {
    pane.Start();
}
