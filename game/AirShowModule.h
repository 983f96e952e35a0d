#pragma once
// AirShowModule: the Air Show activity's module (id 60000). Until the activity is built it is the
// placeholder that shows the activity's name and goes back to the island on a click or key.

#include "game/ActivityPlaceholderModule.h"

class AirShowModule : public ActivityPlaceholderModule {
public:
    static constexpr int32_t kModuleId = 60000;

    explicit AirShowModule(XWindow *window)
        : ActivityPlaceholderModule(window, kModuleId, "Air Show") {}
};
