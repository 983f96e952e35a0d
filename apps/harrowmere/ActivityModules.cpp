#include "apps/harrowmere/ActivityModules.h"

#include "activities/airshow/AirShowModule.h"

#include <array>

namespace {

// Each built activity adds its line, e.g.
// {FFarwindApp::kRebusModule, [](XWindow *w) -> XModule * { return new RebusModule(w); }}.
constexpr std::array kActivities{
    // Air Show
    ActivityModule{FFarwindApp::kAirShowModule,
                   [](XWindow *w) -> XModule * { return new AirShowModule(w); }},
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
