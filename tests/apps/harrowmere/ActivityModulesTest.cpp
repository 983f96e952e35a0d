// The activities the program lists: each built one's module is what the game makes for its id.

#include "apps/harrowmere/ActivityModules.h"

#include "activities/cluecentral/ClueModule.h"
#include "framework/display/XWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ActivityModulesTest, TheGameMakesClueCentralForItsId) {
    const FFarwindApp::ModuleMaker before = FFarwindApp::GetModuleMaker(FFarwindApp::kClueModule);
    RegisterActivityModules();
    const FFarwindApp::ModuleMaker maker = FFarwindApp::GetModuleMaker(FFarwindApp::kClueModule);
    ASSERT_NE(maker, nullptr);
    XWindow window;
    const std::unique_ptr<XModule> module(maker(&window));
    EXPECT_NE(dynamic_cast<ClueModule *>(module.get()), nullptr);
    EXPECT_EQ(module->GetModuleId(), FFarwindApp::kClueModule);
    for (const ActivityModule &activity : ActivityModules()) {
        FFarwindApp::SetModuleMaker(activity.moduleId, nullptr);
    }
    FFarwindApp::SetModuleMaker(FFarwindApp::kClueModule, before);
}

} // namespace
