#pragma once
// ClueModule: the Clue Central activity (module 70000, palette 700000). It makes the one
// CluePane, sets it up once the module's layers exist and starts it last.

#include "activities/cluecentral/CluePane.h"
#include "activities/services/CActivityModule.h"

#include <cstdint>

class ClueModule : public CActivityModule<CluePane> {
public:
    static constexpr int32_t kModuleId = 70000;
    static constexpr int32_t kPalette = 700000;

    explicit ClueModule(XWindow *window);

protected:
    void StartPane(CluePane &pane) override;
};
