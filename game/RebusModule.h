#pragma once
// RebusModule: the Rebus activity's module (id 50000). Until the activity is built it is the
// placeholder that shows the activity's name and goes back to the island on a click or key.

#include "game/ActivityPlaceholderModule.h"

class RebusModule : public ActivityPlaceholderModule {
public:
    static constexpr int32_t kModuleId = 50000;

    explicit RebusModule(XWindow *window) : ActivityPlaceholderModule(window, kModuleId, "Rebus") {}
};
