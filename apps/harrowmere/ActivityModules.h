#pragma once
// The activities the program has: each built activity's module is listed here with its id, and
// the program registers them with the game's application object before it starts. An activity
// that is not listed opens as its placeholder.

#include "game/FFarwindApp.h"

#include <cstdint>
#include <span>

struct ActivityModule {
    int32_t moduleId;
    FFarwindApp::ModuleMaker maker;
};

// The listed activities.
std::span<const ActivityModule> ActivityModules();
// Registers every listed activity's maker.
void RegisterActivityModules();
