/*
 * Checks that a settings object writes changes straight to the machine's store and limits odd
 * values when it reads them. Tests set a value on one side and look at it from another: through
 * the object's methods, through the shared preferences by section and key, or in the store by path
 * and name. That tells a value stored wrongly from one only read wrongly. One setting also reaches
 * a running tracker, a global object the fixture removes after each test.
 */
#include "framework/core/CAdultPrefs.h"

#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

namespace {

// The same settings are reached by two routes: kAdult with a key number goes through the shared
// preferences, kAdultKey with a value name looks straight into the store.
constexpr uint32_t kAdult = CAdultPrefs::kSection;
const char kAdultKey[] = "Software\\Tovane\\Harrowmere\\Adult Options";

class CAdultPrefsTest : public testsupport::PrefsTest {
protected:
    void TearDown() override {
        // Also runs when a test made no tracker or has already deleted it, so the call has to
        // accept that there is none.
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }
    // Gives the text as stored, before GetGamma() turns it into a number. The "?" marks a missing
    // value and cannot be confused with a stored empty text.
    XString StoredText(uint32_t key) { return GetAppPrefs().GetStringPref(kAdult, key, "?"); }
};

TEST_F(CAdultPrefsTest, FreshMachineGivesTheDefaults) {
    CAdultPrefs prefs;
    EXPECT_EQ(prefs.GetAllowRecording(), 1);
    EXPECT_EQ(prefs.GetAllowSaving(), 1);
    EXPECT_EQ(prefs.GetEnableToolTips(), 1);
    EXPECT_EQ(prefs.GetEnablePrinting(), 1);
    EXPECT_EQ(prefs.GetAutoProgression(), 1);
    EXPECT_EQ(prefs.GetAllowAdd(), 1);
    EXPECT_EQ(prefs.GetScanRate(), 0);
    EXPECT_DOUBLE_EQ(prefs.GetGamma(), 1.3);
    EXPECT_EQ(prefs.GetChallengeFolder().GetPath(), XString((DataFolder() / "Challeng").c_str()));
    // Reading stores nothing and makes no folder.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "Challeng"));
    EXPECT_FALSE(Machine().GetString(kAdultKey, "Gamma Correction").has_value());
}

TEST_F(CAdultPrefsTest, SettersWriteThroughUnderTheirNames) {
    {
        // The inner scope ends this object's life before the checks, so they cannot rest on
        // anything it kept in memory.
        CAdultPrefs prefs;
        prefs.SetAllowRecording(0);
        prefs.SetAllowSaving(0);
        prefs.SetEnableToolTips(0);
        prefs.SetEnablePrinting(0);
        prefs.SetAutoProgression(0);
        prefs.SetScanRate(5);
        prefs.SetLastUser("Fox");
        prefs.SetChallengeFolder(XDirSpec(XString("/srv/challenges")));
    }
    // Another object (another reader) sees every value at once.
    CAdultPrefs prefs;
    EXPECT_EQ(prefs.GetAllowRecording(), 0);
    EXPECT_EQ(prefs.GetAllowSaving(), 0);
    EXPECT_EQ(prefs.GetEnableToolTips(), 0);
    EXPECT_EQ(prefs.GetEnablePrinting(), 0);
    EXPECT_EQ(prefs.GetAutoProgression(), 0);
    EXPECT_EQ(prefs.GetScanRate(), 5);
    EXPECT_EQ(prefs.GetChallengeFolder().GetPath(), "/srv/challenges");

    const platform::MachineStore machine = Machine();
    // Allow Add is not in this list because it is stored under the tracker's key instead.
    for (const char *name : {"Allow Recording", "Allow Saving", "Enable ToolTips",
                             "Enable Printing", "Single Switch Progression"}) {
        EXPECT_EQ(machine.GetDword(kAdultKey, name), 0u) << name;
    }
    EXPECT_EQ(machine.GetDword(kAdultKey, "Single Switch Scan Rate"), 5u);
    EXPECT_EQ(machine.GetString(kAdultKey, "Last User"), "Fox");
    EXPECT_EQ(machine.GetString(kAdultKey, "Challenge Folder"), "/srv/challenges");
}

TEST_F(CAdultPrefsTest, StoredIntegersReadClampedAndStayAsStored) {
    CAdultPrefs prefs;
    prefs.SetAllowSaving(5);
    EXPECT_EQ(prefs.GetAllowSaving(), 1);
    prefs.SetAllowSaving(-7);
    EXPECT_EQ(prefs.GetAllowSaving(), 0);
    // Limits apply on reading only: asked for with the wide range -100 to 100, the stored -7 comes
    // back unchanged, while GetAllowSaving() gives 0.
    EXPECT_EQ(GetAppPrefs().GetIntPref(kAdult, CAdultPrefs::kAllowSavingKey, 0, -100, 100), -7);
    prefs.SetScanRate(40);
    EXPECT_EQ(prefs.GetScanRate(), 7);
    prefs.SetScanRate(-3);
    EXPECT_EQ(prefs.GetScanRate(), 0);
}

// The number at the front counts and the rest is dropped, so "1.8xyz" gives 1.8 and "1,5" stops at
// the comma and gives 1. Text without a number, and values that are negative or not finite, give 0
// and not the default of 1.3.
TEST_F(CAdultPrefsTest, GammaTextsReadAsNumbersOrZero) {
    struct Case {
        const char *text;
        double value;
    };
    for (const Case c :
         {Case{"1.3", 1.3}, Case{"2.5", 2.5}, Case{" 0.7", 0.7}, Case{"1.8xyz", 1.8},
          Case{"+2", 2.0}, Case{"abc", 0.0}, Case{"", 0.0}, Case{"inf", 0.0}, Case{"nan", 0.0},
          Case{"1e999", 0.0}, Case{"-1", 0.0}, Case{"0", 0.0}, Case{"1,5", 1.0}}) {
        GetAppPrefs().SetStringPref(kAdult, CAdultPrefs::kGammaKey, c.text);
        EXPECT_DOUBLE_EQ(CAdultPrefs().GetGamma(), c.value) << '"' << c.text << '"';
    }
}

// Two significant digits are not two decimals: 123456 becomes 1.2e+05. Both 1.25 and 12.5 are
// exact in binary and lie halfway, and the tie goes to the even digit, giving 1.2 and 12.
TEST_F(CAdultPrefsTest, SetGammaStoresTwoSignificantDigits) {
    struct Case {
        double value;
        const char *text;
    };
    CAdultPrefs prefs;
    for (const Case c :
         {Case{1.3, "1.3"}, Case{0.5, "0.5"}, Case{2.5, "2.5"}, Case{1.0, "1"}, Case{1.25, "1.2"},
          Case{12.5, "12"}, Case{0.05, "0.05"}, Case{123456.0, "1.2e+05"}}) {
        prefs.SetGamma(c.value);
        EXPECT_EQ(StoredText(CAdultPrefs::kGammaKey), c.text) << c.value;
    }
    prefs.SetGamma(1.3);
    EXPECT_DOUBLE_EQ(prefs.GetGamma(), 1.3);
}

TEST_F(CAdultPrefsTest, GammaIgnoresTheLocalesDecimalComma) {
    // Copied into a string because a later setlocale() call may overwrite the text its result
    // points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The second locale is tried only if the first is absent. A failed setlocale() changes
    // nothing, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    CAdultPrefs prefs;
    prefs.SetGamma(1.3);
    // Both results are fetched while the comma locale is active, and the locale is restored before
    // they are compared, because it applies to the whole process.
    const XString stored = StoredText(CAdultPrefs::kGammaKey);
    const double read = prefs.GetGamma();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(stored, "1.3");
    EXPECT_DOUBLE_EQ(read, 1.3);
}

TEST_F(CAdultPrefsTest, AllowAddIsStoredAndAppliedToTheRunningTracker) {
    CreateKidTracker(1);
    ASSERT_EQ(GetKidTracker()->allowAdd_, 1);
    CAdultPrefs prefs;
    prefs.SetAllowAdd(0);
    EXPECT_EQ(GetKidTracker()->allowAdd_, 0);
    EXPECT_EQ(prefs.GetAllowAdd(), 0);
    // The value lies under the tracker's key, not among the adult options.
    EXPECT_EQ(Machine().GetDword("Software\\Tovane\\Harrowmere\\KidTracker", "Allow Add"), 0u);
    prefs.SetAllowAdd(1);
    EXPECT_EQ(GetKidTracker()->allowAdd_, 1);

    // Without a tracker only the setting changes.
    DeleteKidTracker();
    // The setting was 1 until this call, so reading 0 shows that it is written even with no
    // tracker to update.
    prefs.SetAllowAdd(0);
    EXPECT_EQ(prefs.GetAllowAdd(), 0);
}

// How a value of the wrong type is converted is left open; the checks ask only that each number
// read stays in its range.
TEST_F(CAdultPrefsTest, HandEditedValuesReadClampedWithoutHarm) {
    platform::MachineStore machine = Machine();
    // Values of the wrong type where numbers or texts are expected.
    ASSERT_TRUE(machine.SetString(kAdultKey, "Allow Saving", "yes please"));
    ASSERT_TRUE(machine.SetString(kAdultKey, "Single Switch Scan Rate", "99999999999999"));
    ASSERT_TRUE(machine.SetDword(kAdultKey, "Gamma Correction", 7));
    ASSERT_TRUE(machine.SetDword(kAdultKey, "Challenge Folder", 3));
    ASSERT_TRUE(machine.SetBinary(kAdultKey, "Enable Printing", {0xFF, 0x00, 0x80}));

    CAdultPrefs prefs;
    EXPECT_GE(prefs.GetAllowSaving(), 0);
    EXPECT_LE(prefs.GetAllowSaving(), 1);
    EXPECT_GE(prefs.GetScanRate(), 0);
    EXPECT_LE(prefs.GetScanRate(), 7);
    EXPECT_GE(prefs.GetEnablePrinting(), 0);
    EXPECT_LE(prefs.GetEnablePrinting(), 1);
    const double gamma = prefs.GetGamma();
    // NaN fails both halves, since comparisons with it are false, and infinity fails the upper
    // limit.
    EXPECT_TRUE(gamma == 0.0 || (gamma > 0.0 && gamma < 1e6));
    (void)prefs.GetChallengeFolder();
}

} // namespace
