#include "apps/harrowmere/ActivityModules.h"

#include "activities/airshow/AirShowModule.h"
#include "activities/cluecentral/ClueModule.h"
#include "activities/rebus/pane/RebusModule.h"
#include "activities/stadium/JStadiumModule.h"

#include <array>

namespace {

// Each built activity adds its line; an activity not listed opens as its placeholder.
constexpr std::array kActivities = {
    // The Stadium.
    ActivityModule{FFarwindApp::kStadiumModule,
                   [](XWindow *w) -> XModule * { return new JStadiumModule(w); }},
    // Clue Central.
    ActivityModule{FFarwindApp::kClueModule,
                   [](XWindow *w) -> XModule * { return new ClueModule(w); }},
    // The Air Show.
    ActivityModule{FFarwindApp::kAirShowModule,
                   [](XWindow *w) -> XModule * { return new AirShowModule(w); }},
    // The Rebus.
    ActivityModule{FFarwindApp::kRebusModule,
                   [](XWindow *w) -> XModule * { return new RebusModule(w); }},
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
