#pragma once
// RebusModule: the Rebus activity (module 50000, colour set 500000). It makes the one RebusPane,
// builds it on the text module's layers and, once started, has the pane play the introduction
// of its mode. Stop tells the pane's board, so that word boxes closing with the pane leave the
// focus alone.

#include "activities/rebus/pane/RebusPane.h"
#include "activities/services/CActivityModule.h"

#include <cstdint>

class RebusModule : public CActivityModule<RebusPane> {
public:
    static constexpr int32_t kModuleId = 50000;
    static constexpr int32_t kPalette = 500000;

    explicit RebusModule(XWindow *window);

    void Initialize() override;
    void Stop() override;

protected:
    void StartPane(RebusPane &pane) override;
};
