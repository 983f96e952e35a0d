#include "apps/harrowmere/ActivityModules.h"

#include "activities/stadium/JStadiumModule.h"

#include <array>

namespace {

// Each built activity adds its line, e.g.
// ActivityModule{FFarwindApp::kRebusModule, [](XWindow *w) -> XModule * { return new ...; }}.
constexpr std::array kActivities = {
    // The Stadium.
    ActivityModule{FFarwindApp::kStadiumModule,
                   [](XWindow *w) -> XModule * { return new JStadiumModule(w); }},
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
