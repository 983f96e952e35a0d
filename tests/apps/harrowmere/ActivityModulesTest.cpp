#include "apps/harrowmere/ActivityModules.h"

#include "activities/stadium/JStadiumModule.h"
#include "framework/core/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

TEST(ActivityModulesTest, TheStadiumsLocationMakesTheStadiumModule) {
    const auto modules = ActivityModules();
    const auto stadium = std::find_if(modules.begin(), modules.end(), [](const auto &activity) {
        return activity.moduleId == FFarwindApp::kStadiumModule;
    });
    ASSERT_NE(stadium, modules.end());
    RegisterActivityModules();
    const FFarwindApp::ModuleMaker registered =
        FFarwindApp::SetModuleMaker(FFarwindApp::kStadiumModule, nullptr);
    EXPECT_EQ(registered, stadium->maker);
    const std::unique_ptr<XModule> module(stadium->maker(nullptr));
    EXPECT_NE(dynamic_cast<JStadiumModule *>(module.get()), nullptr);
    EXPECT_EQ(module->GetModuleId(), JStadiumModule::kModuleId);
}

} // namespace
