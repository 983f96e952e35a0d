#include "apps/harrowmere/ActivityModules.h"

#include "activities/cluecentral/ClueModule.h"

namespace {

// Each built activity adds its line; an activity not listed opens as its placeholder.
const ActivityModule kActivities[] = {
    // Clue Central.
    {FFarwindApp::kClueModule, [](XWindow *w) -> XModule * { return new ClueModule(w); }},
};

} // namespace

std::span<const ActivityModule> ActivityModules() {
    return kActivities;
}

void RegisterActivityModules() {
    for (const ActivityModule &activity : ActivityModules()) {
        FFarwindApp::SetModuleMaker(activity.moduleId, activity.maker);
    }
}
