#pragma once
// AirShowModule: the Air Show activity (module 60000, palette 600000). It makes the one
// AirShowPane, builds it on the text module's layers and, once started, has the pane begin
// with the introduction. The pane gets the application from the module. Stop quiets the pane's
// sentences.

#include "activities/airshow/AirShowPane.h"
#include "activities/services/CActivityModule.h"

#include <cstdint>

class AirShowModule : public CActivityModule<AirShowPane> {
public:
    static constexpr int32_t kModuleId = 60000;
    static constexpr int32_t kPalette = 600000;

    explicit AirShowModule(XWindow *window);

    // Hands the pane the application before it builds.
    void Initialize() override;
    void Stop() override;

protected:
    void StartPane(AirShowPane &pane) override;
};
