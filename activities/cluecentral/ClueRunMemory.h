#pragma once
// ClueRunMemory: what Clue Central remembers from one visit to the next while the program
// runs; the application keeps it, since each visit makes a new module.

#include "game/FFarwindApp.h"
#include "game/FModuleRunMemory.h"

class ClueRunMemory : public FModuleRunMemory {
public:
    // The application's; null without one.
    static ClueRunMemory *Of(FFarwindApp *app) {
        return app != nullptr ? &app->GetRunMemory<ClueRunMemory>(FFarwindApp::kClueModule)
                              : nullptr;
    }

    // Set when the program starts; cleared by the first greeting of the run.
    bool IsFirstVisit() const { return firstVisit_; }
    void SetFirstVisit(bool first) { firstVisit_ = first; }

private:
    bool firstVisit_ = true;
};
