// Clue Central opened by the island, as the program registers it for 70000: a new child's full
// introduction ends in the real activity.

#include "activities/cluecentral/ClueModule.h"

#include "tests/activities/cluecentral/ClueIslandScene.h"

#include <gtest/gtest.h>

namespace {

class ClueModuleTest : public cluetest::ClueIslandScene {};

TEST_F(ClueModuleTest, ANewChildsIntroductionEndsInClueCentral) {
    GuestSignsIn();
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kClueModule; }));
    auto *module = dynamic_cast<ClueModule *>(XApplication::GetCurrentModule());
    ASSERT_NE(module, nullptr) << "the activity, not its placeholder";
    ASSERT_NE(module->GetPane(), nullptr);
    EXPECT_EQ(Clue(), module->GetPane());
    ASSERT_NE(Clue()->GetMystery(), nullptr);
    EXPECT_EQ(Clue()->GetMystery()->GetNumber(), 0) << "a new child starts on the first mystery";
    // The greeting and the mystery's introduction run on (their media are missing and go on at
    // once) without a resource missing.
    host_.Advance(5000);
    EXPECT_EQ(Current(), FFarwindApp::kClueModule);
    EXPECT_TRUE(host_.GetMessageBoxes().empty()) << host_.GetMessageBoxes().front();
}

} // namespace
