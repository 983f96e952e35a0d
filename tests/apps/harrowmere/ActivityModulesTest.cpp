// The activities the program lists: each built one's module is what the game makes for its id.

#include "apps/harrowmere/ActivityModules.h"

#include "activities/airshow/AirShowModule.h"
#include "activities/cluecentral/ClueModule.h"
#include "activities/rebus/pane/RebusModule.h"
#include "activities/stadium/JStadiumModule.h"
#include "framework/core/XModule.h"
#include "framework/display/XWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(ActivityModulesTest, TheGameMakesEachBuiltActivityForItsId) {
    struct Case {
        const char *name;
        int32_t moduleId;
        // Casts to the row's own class, so one loop can check four types; a null pointer or
        // another class answers false.
        std::function<bool(XModule *)> isIt;
    };
    const Case cases[] = {
        {"Stadium", FFarwindApp::kStadiumModule,
         [](XModule *m) { return dynamic_cast<JStadiumModule *>(m) != nullptr; }},
        {"Clue Central", FFarwindApp::kClueModule,
         [](XModule *m) { return dynamic_cast<ClueModule *>(m) != nullptr; }},
        {"Air Show", FFarwindApp::kAirShowModule,
         [](XModule *m) { return dynamic_cast<AirShowModule *>(m) != nullptr; }},
        {"Rebus", FFarwindApp::kRebusModule,
         [](XModule *m) { return dynamic_cast<RebusModule *>(m) != nullptr; }},
    };
    // Fills the process-wide maker table that GetModuleMaker reads, so it has to run before the
    // loop.
    RegisterActivityModules();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FFarwindApp::ModuleMaker maker = FFarwindApp::GetModuleMaker(c.moduleId);
        // Fatal, since the maker is called below and a null one would crash.
        ASSERT_NE(maker, nullptr);
        bool listed = false;
        for (const ActivityModule &activity : ActivityModules()) {
            // Id and maker must match in the same entry; an entry with the right id but another
            // maker does not count.
            listed = listed || (activity.moduleId == c.moduleId && activity.maker == maker);
        }
        EXPECT_TRUE(listed);
        // Declared before the module, so it is destroyed after the module that was handed its
        // address.
        XWindow window;
        const std::unique_ptr<XModule> module(maker(&window));
        EXPECT_TRUE(c.isIt(module.get()));
        EXPECT_EQ(module->GetModuleId(), c.moduleId);
    }
    // Goes by the list rather than by the four cases, so no listed id keeps its maker for later
    // tests.
    for (const ActivityModule &activity : ActivityModules()) {
        FFarwindApp::SetModuleMaker(activity.moduleId, nullptr);
    }
}

} // namespace
