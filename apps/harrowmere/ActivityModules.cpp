#include "apps/harrowmere/ActivityModules.h"

#include <array>

namespace {

// None of the activities is built yet: each one adds its line, e.g.
// {FFarwindApp::kRebusModule, [](XWindow *w) -> XModule * { return new RebusModule(w); }}.
constexpr std::array<ActivityModule, 0> kActivities{};

} // namespace

std::span<const ActivityModule> ActivityModules() {
    return kActivities;
}

void RegisterActivityModules() {
    for (const ActivityModule &activity : ActivityModules()) {
        FFarwindApp::SetModuleMaker(activity.moduleId, activity.maker);
    }
}
