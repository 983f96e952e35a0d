#pragma once
// ClueModule: the Clue Central activity's module (id 70000). Until the activity is built it is the
// placeholder that shows the activity's name and goes back to the island on a click or key.

#include "game/ActivityPlaceholderModule.h"

class ClueModule : public ActivityPlaceholderModule {
public:
    static constexpr int32_t kModuleId = 70000;

    explicit ClueModule(XWindow *window)
        : ActivityPlaceholderModule(window, kModuleId, "Clue Central") {}
};
