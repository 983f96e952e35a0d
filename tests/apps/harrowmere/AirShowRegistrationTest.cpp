/*
 * Checks that registration makes the Air Show's id yield an AirShowModule, here made without a
 * window. The makers are process-wide, so the earlier ones are saved first and put back last.
 */
#include "activities/airshow/AirShowModule.h"
#include "activities/services/CProblemManager.h"
#include "apps/harrowmere/ActivityModules.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AirShowRegistrationTest, TheProgramMakesTheAirShowForItsModuleId) {
    const FFarwindApp::ModuleMaker before =
        FFarwindApp::GetModuleMaker(FFarwindApp::kAirShowModule);
    // Swaps in null and keeps the previous maker for the end.
    const CProblemManager::LevelTableMaker tables = CProblemManager::SetLevelTableMaker(nullptr);
    RegisterActivityModules();
    const FFarwindApp::ModuleMaker maker = FFarwindApp::GetModuleMaker(FFarwindApp::kAirShowModule);
    ASSERT_NE(maker, nullptr);
    std::unique_ptr<XModule> module(maker(nullptr));
    EXPECT_NE(dynamic_cast<AirShowModule *>(module.get()), nullptr);
    EXPECT_EQ(module->GetModuleId(), FFarwindApp::kAirShowModule);
    // Destroyed here, not at the end of scope, so it is gone before the makers change back.
    module.reset();
    FFarwindApp::SetModuleMaker(FFarwindApp::kAirShowModule, before);
    CProblemManager::SetLevelTableMaker(tables);
}

} // namespace
