// Settings that can't be written (a full disk, a read-only folder): every writer answers false,
// the old value stays, and the running game shows one message per failing store and session.

#include "framework/core/PrefsWriteFailure.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XRGBColor.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::ReadFileText;

using MessageApp = testsupport::MessageApplication;

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const XString &text, const std::string &start) {
    return std::string(text.CStr()).rfind(start, 0) == 0;
}
bool Has(const XString &text, const std::string &part) {
    return std::string(text.CStr()).find(part) != std::string::npos;
}

// Runs an application that records its messages in app_.shown, with Anna signed in, over two small
// volumes: data_ holds the child's store and config_ the settings. Each can be made to fail
// without touching the other.
class PrefsWriteFailureTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The data and config folders on file systems of their own, so they can fill up and
        // turn read-only for real.
        data_ = std::make_unique<testsupport::SmallVolume>(tempDir_.Path() / "data");
        config_ = std::make_unique<testsupport::SmallVolume>(tempDir_.Path() / "config");
        // GTEST_SKIP returns from SetUp at once, so the application is never launched where the
        // volumes can't be mounted. TearDown still runs after a skip and has to cope with that.
        if (!data_->IsMounted() || !config_->IsMounted()) {
            GTEST_SKIP() << data_->Why() << config_->Why();
        }
        app_.Launch();
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Anna");
    }
    void TearDown() override {
        // The tracker and the application go while their volumes are still mounted; only then are
        // the volumes released and the folders put back.
        DeleteKidTracker();
        // app_ may not be the running application here, for instance after a skipped SetUp.
        if (XApplication::GetApplication() == &app_) {
            app_.Finish();
        }
        data_.reset();
        config_.reset();
        PrefsTest::TearDown();
    }

    std::unique_ptr<testsupport::SmallVolume> data_;
    std::unique_ptr<testsupport::SmallVolume> config_;
    MessageApp app_;
};

constexpr int32_t kStadium = CUserPrefs::kStadium;

TEST_F(PrefsWriteFailureTest, AChildsProgressThatCannotBeSavedSaysSoOnceAndKeepsTheOldValues) {
    CUserPrefs prefs(&GetUserPrefs());
    // These writes must succeed: 12 and 3 are the old values that the failing writes below must
    // leave in place, and the text of the file afterwards is the reference.
    ASSERT_TRUE(prefs.SetTotalPassed(kStadium, 12));
    ASSERT_TRUE(prefs.SetStadiumLevel(3));
    const std::string file = GetUserPrefs().GetPath().CStr();
    const std::string before = ReadFileText(file);
    XMemHandle order(8, 1);

    // Five writes of different kinds fail on the full volume, yet they may produce only one
    // message between them.
    data_->Fill();
    EXPECT_FALSE(prefs.SetTotalPassed(kStadium, 77));
    EXPECT_FALSE(prefs.SetStadiumLevel(9));
    EXPECT_FALSE(prefs.SetListOrder(kStadium, order));
    EXPECT_FALSE(GetUserPrefs().SetRectPref(3100, 3101, XRect(1, 2, 3, 4)));
    EXPECT_FALSE(GetUserPrefs().SetColorPref(3100, 3101, XRGBColor(1, 2, 3)));
    // A second kind of failure in the same store. It shows no further message, but it does replace
    // the last write error, which is why the message below speaks of a full device and
    // GetLastWriteError of a read-only one.
    ASSERT_TRUE(data_->MakeReadOnly()) << data_->Why();
    EXPECT_FALSE(prefs.SetTotalPassed(kStadium, 78));

    // The same text as before, so a failed write neither empties the file nor leaves part of a new
    // version in it.
    EXPECT_EQ(ReadFileText(file), before);
    EXPECT_EQ(GetUserPrefs().GetShortPref(CUserPrefs::kSection,
                                          CUserPrefs::ProgressKeyId(kStadium, CUserPrefs::kTotal),
                                          0, INT16_MIN, INT16_MAX),
              12);
    EXPECT_EQ(prefs.GetStadiumLevel(), 3);
    ASSERT_EQ(app_.shown.size(), 1u) << "one message for the child's store";
    EXPECT_TRUE(StartsWith(app_.shown[0], "Harrowmere could not save Anna's progress: "))
        << app_.shown[0].CStr();
    EXPECT_TRUE(Has(app_.shown[0], "No space left on device")) << app_.shown[0].CStr();
    EXPECT_NE(GetUserPrefs().GetLastWriteError().find("Read-only file system"), std::string::npos)
        << GetUserPrefs().GetLastWriteError();
}

TEST_F(PrefsWriteFailureTest, SettingsThatCannotBeSavedSaySoOnceASessionApartFromTheChilds) {
    CAdultPrefs adult;
    // Stored as 0 so that the refused change to 1 below can be told apart from the old value.
    ASSERT_TRUE(adult.SetAllowSaving(0));
    const std::string machine = (ConfigFolder() / "machine.reg").string();
    const std::string before = ReadFileText(machine);

    ASSERT_TRUE(config_->MakeReadOnly()) << config_->Why();
    EXPECT_FALSE(adult.SetAllowSaving(1));
    EXPECT_FALSE(adult.SetGamma(2.0));
    EXPECT_FALSE(GetAppPrefs().WriteProfileString("General", nullptr, XString()));
    // WriteBinary answers with a number, so failure is 0 here and not false.
    EXPECT_EQ(GetAppPrefs().WriteBinary("General", "Window", "ab", 2), 0);
    // The child's progress lies on the other volume, which has to fail by itself to bring up the
    // second message.
    data_->Fill();
    EXPECT_FALSE(CUserPrefs(&GetUserPrefs()).SetRebusLevel(4));

    EXPECT_EQ(ReadFileText(machine), before);
    EXPECT_EQ(adult.GetAllowSaving(), 0) << "a store that can't be changed is still read";
    // Four failed settings writes give one message and the failed progress write gives the other,
    // in the order in which they happened.
    ASSERT_EQ(app_.shown.size(), 2u);
    EXPECT_TRUE(StartsWith(app_.shown[0], "Harrowmere could not save its settings: "))
        << app_.shown[0].CStr();
    EXPECT_TRUE(Has(app_.shown[0], "Read-only file system")) << app_.shown[0].CStr();
    EXPECT_TRUE(StartsWith(app_.shown[1], "Harrowmere could not save Anna's progress: "))
        << app_.shown[1].CStr();

    // The next session tells again.
    app_.Finish();
    // A second application object has its own list of messages, so a count of one shows that the
    // new session reported the failure itself.
    MessageApp next;
    next.Launch();
    EXPECT_FALSE(adult.SetAllowSaving(1));
    EXPECT_EQ(next.shown.size(), 1u);
    next.Finish();
    // Leaves app_ running, as SetUp did, for TearDown to finish.
    app_.Launch();
}

} // namespace
