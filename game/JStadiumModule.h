#pragma once
// JStadiumModule: the Stadium activity's module (id 10000). Until the activity is built it is the
// placeholder that shows the activity's name and goes back to the island on a click or key.

#include "game/ActivityPlaceholderModule.h"

class JStadiumModule : public ActivityPlaceholderModule {
public:
    static constexpr int32_t kModuleId = 10000;

    explicit JStadiumModule(XWindow *window)
        : ActivityPlaceholderModule(window, kModuleId, "Stadium") {}
};
