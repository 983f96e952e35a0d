// One copy per user: the first claims, a later one asks it to come forward, and what a copy
// that is gone left behind does not count.

#include "platform/qt/SingleInstance.h"
#include "tests/support/QtPump.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class SingleInstanceTest : public testsupport::TempDirTest {
protected:
    // The one application the Qt tests share: a bare core application here would leave the
    // printing and window tests of this program without fonts or widgets.
    SingleInstanceTest() { testsupport::EnsureQtApp(); }
    std::string Folder() const { return tempDir_.Path().string(); }
};

TEST_F(SingleInstanceTest, TheFirstHoldsItUntilItGoesAndALaterOneRaisesIt) {
    int raised = 0;
    {
        platform::qt::SingleInstance first("game", Folder());
        first.SetRaiseHandler([&] { ++raised; });
        ASSERT_TRUE(first.Claim());
        EXPECT_TRUE(first.Claim()) << "asking again changes nothing";
        platform::qt::SingleInstance second("game", Folder());
        EXPECT_FALSE(second.Claim());
        EXPECT_TRUE(testsupport::PumpUntil([&] { return raised > 0; }));
        EXPECT_EQ(raised, 1);
        platform::qt::SingleInstance other("another-game", Folder());
        EXPECT_TRUE(other.Claim()) << "a different name is a different game";
    }
    platform::qt::SingleInstance next("game", Folder());
    EXPECT_TRUE(next.Claim()) << "the first is gone; its lock and socket files do not count";
}

TEST_F(SingleInstanceTest, AFolderThatCannotHoldTheLockLetsEveryStartRun) {
    platform::qt::SingleInstance first("game", Folder() + "/missing");
    platform::qt::SingleInstance second("game", Folder() + "/missing");
    EXPECT_TRUE(first.Claim());
    EXPECT_TRUE(second.Claim());
}

} // namespace
