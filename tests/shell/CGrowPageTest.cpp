// The Grow Slides page offscreen with three children and their real stores: what it shows,
// what it stores when the child changes, when it is left and when it applies to everyone, and
// which activities' progress it resets on the way.

#include "shell/CGrowPage.h"

#include "framework/core/CUserPrefs.h"
#include "framework/core/XPrefs.h"
#include "game/FFarwindApp.h"
#include "shell/CGrowBar.h"
#include "tests/shell/AdultPageTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <string>
#include <vector>

namespace {

using Row = CGrowPage::Row;
// The order matters: Kept answers by position in this list. Clue Central has a bar and a level but
// no place here, as the tests expect no progress to be lost with it.
constexpr int32_t kActivities[] = {CUserPrefs::kRebus, CUserPrefs::kAirShow, CUserPrefs::kStadium};

// Gives each test the children Ann, Bob and Cy beside Guest, with Bob signed in. Tests set the
// bars as a user would, call the page's activation methods by hand and then read the result
// through Levels and Kept. Both open a new CUserPrefs on each call, so they see what was stored
// and not what the page still holds.
class CGrowPageTest : public testsupport::KidTrackerTest {
protected:
    void SetUp() override {
        testsupport::KidTrackerTest::SetUp();
        for (const char *name : {"Ann", "Bob", "Cy"}) {
            ASSERT_GE(Tracker().AddUser(name), 0);
        }
        Tracker().SetCurrentUser("Bob");
        // Every child has passed problems in every problem activity.
        for (const char *name : {"Ann", "Bob", "Cy", "Guest"}) {
            CUserPrefs prefs(IndexOf(name));
            for (const int32_t activity : kActivities) {
                // The 7 is a marker: Kept looks for exactly this number to tell whether the
                // progress survived.
                prefs.SetTotalPassed(activity, 7);
            }
        }
    }
    void TearDown() override {
        // One test sets this global, and it would otherwise carry over into the tests that follow.
        gNonAmericanText = 0;
        testsupport::KidTrackerTest::TearDown();
    }

    std::unique_ptr<CGrowPage> ShowPage() {
        auto page = std::make_unique<CGrowPage>();
        // The page fills its controls when it becomes active, so the stores have to be prepared
        // before ShowPage is called.
        page->OnSetActive();
        return page;
    }
    // Levels Rebus, Air Show, Clue Central, Stadium of a child.
    std::array<int32_t, 4> Levels(const char *name) {
        CUserPrefs prefs(IndexOf(name));
        return {prefs.GetRebusLevel(), prefs.GetAirshowLevel(), prefs.GetClueCentralLevel(),
                prefs.GetStadiumLevel()};
    }
    // Which problem activities (Rebus, Air Show, Stadium) still hold their progress.
    std::array<bool, 3> Kept(const char *name) {
        CUserPrefs prefs(IndexOf(name));
        std::array<bool, 3> kept{};
        for (size_t i = 0; i < 3; ++i) {
            // Anything but the 7 from SetUp counts as lost, whatever number has taken its place.
            kept[i] =
                prefs.GetStore()->GetShortPref(
                    CUserPrefs::kSection,
                    CUserPrefs::ProgressKeyId(kActivities[i], CUserPrefs::kTotal), 0, 0, 1000) == 7;
        }
        return kept;
    }
    void SetLevels(const char *name, std::array<int16_t, 4> levels) {
        CUserPrefs prefs(IndexOf(name));
        prefs.SetRebusLevel(levels[0]);
        prefs.SetAirshowLevel(levels[1]);
        prefs.SetClueCentralLevel(levels[2]);
        prefs.SetStadiumLevel(levels[3]);
    }
    void SetLevel(CGrowPage &page, Row row, int32_t level) {
        // A bar counts from 1 and a level from 0, so level 9 is set as value 10. Shown takes the
        // one off again.
        page.GetBar(row)->SetValue(level + 1, 1, 0);
    }
    std::array<int32_t, 4> Shown(CGrowPage &page) {
        std::array<int32_t, 4> shown{};
        for (size_t i = 0; i < 4; ++i) {
            // The cast relies on Row numbering its rows from 0 in the order Rebus, Air Show, Clue
            // Central, Stadium, as Levels lists them.
            shown[i] = page.GetBar(static_cast<Row>(i))->GetValue() - 1;
        }
        return shown;
    }
};

TEST_F(CGrowPageTest, ShowsTheCurrentChildAndStoresThePreviousOnAChange) {
    SetLevels("Bob", {2, 3, 4, 5});
    SetLevels("Ann", {1, 1, 1, 1});
    CUserPrefs(IndexOf("Ann")).SetAllowGrowSlides(0);
    auto page = ShowPage();
    auto *combo = page->Control<QComboBox>(CGrowPage::kSettingsFor);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText().toStdString(), "Bob");
    EXPECT_EQ(Shown(*page), (std::array<int32_t, 4>{2, 3, 4, 5}));
    EXPECT_TRUE(page->Control<QCheckBox>(CGrowPage::kAllowAccess)->isChecked());

    SetLevel(*page, Row::kClueCentral, 9);
    // The combo's rows follow the tracker's indexes, so a child's index also selects its row. A
    // change made from code runs the page's handler too, which has to store Bob's bars before
    // Ann's levels replace them.
    combo->setCurrentIndex(IndexOf("Ann"));
    EXPECT_EQ(Levels("Bob"), (std::array<int32_t, 4>{2, 3, 9, 5}));
    EXPECT_EQ(Shown(*page), (std::array<int32_t, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(page->Control<QCheckBox>(CGrowPage::kAllowAccess)->isChecked());
}

// Each visit has its own page, destroyed before the next is made, so later visits start from the
// stored levels and changes add up: the 8 from the second visit is still there after the third.
TEST_F(CGrowPageTest, OnlyAChangedProblemActivityLosesItsProgress) {
    SetLevels("Bob", {2, 3, 4, 5});
    {
        auto page = ShowPage();
        page->OnKillActive();
    }
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{true, true, true})) << "a visit without changes";
    {
        auto page = ShowPage();
        SetLevel(*page, Row::kClueCentral, 8);
        page->OnKillActive();
    }
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{true, true, true})) << "Clue Central";
    {
        auto page = ShowPage();
        SetLevel(*page, Row::kStadium, 6);
        page->OnKillActive();
    }
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{true, true, false})) << "Stadium";
    EXPECT_EQ(Levels("Bob"), (std::array<int32_t, 4>{2, 3, 8, 6}));
    EXPECT_EQ(Kept("Ann"), (std::array<bool, 3>{true, true, true}));
}

TEST_F(CGrowPageTest, LevelsOutsideTheBarsShowAtTheEndsAndAreStoredBackClamped) {
    CUserPrefs prefs(IndexOf("Bob"));
    // Written straight to the store, past the level setters, so that the page meets numbers its
    // bars cannot show.
    prefs.GetStore()->SetLongPref(CUserPrefs::kSection, CUserPrefs::kRebusLevelKey, 20);
    prefs.GetStore()->SetLongPref(CUserPrefs::kSection, CUserPrefs::kAirshowLevelKey, -4);
    auto page = ShowPage();
    CGrowBar *rebus = page->GetBar(Row::kRebus);
    // Level 20 asks for value 21, which the bar cuts to its top and reports as 12. Level -4 asks
    // for -3 and becomes 1.
    EXPECT_EQ(rebus->GetValue(), 12);
    EXPECT_EQ(rebus->GetThumbX(), rebus->ThumbXFor(12)) << "at the top place";
    EXPECT_EQ(page->GetBar(Row::kAirShow)->GetValue(), 1);
    page->OnKillActive();
    // Leaving stores the shown value less one: 12 - 1 = 11 for Rebus and 1 - 1 = 0 for Air Show.
    EXPECT_EQ(Levels("Bob")[0], 11);
    EXPECT_EQ(Levels("Bob")[1], 0);
    // Going from 20 to 11 costs Rebus its progress, while Air Show going from -4 to 0 keeps its
    // own.
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{false, true, true}));
}

TEST_F(CGrowPageTest, ApplyWritesEveryChildResettingOnlyWhatDiffers) {
    SetLevels("Ann", {0, 3, 0, 0});
    SetLevels("Bob", {0, 0, 0, 0});
    SetLevels("Cy", {5, 0, 0, 0});
    auto page = ShowPage();
    // The page shows Bob's zeros, so everyone is about to receive 0, 3, 0, 0.
    SetLevel(*page, Row::kAirShow, 3);
    page->Control<QCheckBox>(CGrowPage::kRememberProgress)->setChecked(false);
    page->Control<QPushButton>(CGrowPage::kApplyAll)->click();
    for (const char *name : {"Ann", "Bob", "Cy", "Guest"}) {
        EXPECT_EQ(Levels(name), (std::array<int32_t, 4>{0, 3, 0, 0})) << name;
        EXPECT_EQ(CUserPrefs(IndexOf(name)).GetRememberProgress(), 0) << name;
    }
    // Ann already had Air Show at 3 and loses nothing. Bob goes from 0 to 3 there and loses that
    // one. Cy also drops from 5 to 0 in Rebus and loses both. Stadium is 0 for all three before
    // and after.
    EXPECT_EQ(Kept("Ann"), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(Kept("Cy"), (std::array<bool, 3>{false, false, true}));
}

TEST_F(CGrowPageTest, NonAmericanTextHidesTheRebusRowAndKeepsItsLevel) {
    // Has to be set before the page is made and filled.
    gNonAmericanText = 1;
    SetLevels("Bob", {4, 1, 1, 1});
    auto page = ShowPage();
    for (const int id : {CGrowPage::kRebusIcon, CGrowPage::kBarIds[0], CGrowPage::kTopicsIds[0]}) {
        ASSERT_NE(page->Control<QWidget>(id), nullptr) << id;
        // The page itself is never shown, so isVisible would be false for every control. isHidden
        // tells which ones were hidden on purpose.
        EXPECT_TRUE(page->Control<QWidget>(id)->isHidden()) << id;
    }
    EXPECT_FALSE(page->Control<QWidget>(CGrowPage::kBarIds[1])->isHidden());
    SetLevel(*page, Row::kAirShow, 2);
    page->OnKillActive();
    // The hidden Rebus bar must not write over the stored 4 when the page is left.
    EXPECT_EQ(Levels("Bob"), (std::array<int32_t, 4>{4, 2, 1, 1}));
    EXPECT_EQ(Kept("Bob"), (std::array<bool, 3>{true, false, true}));
}

TEST_F(CGrowPageTest, WithoutAChildTheFirstValuesShowAndApplyStillWritesEveryone) {
    SetLevels("Ann", {3, 3, 3, 3});
    // Removing the signed-in child leaves nobody signed in. Indexes may shift with it, so IndexOf
    // is asked again for each name afterwards.
    Tracker().RemoveUser(IndexOf("Bob"));
    ASSERT_EQ(Tracker().HasCurrentUser(), 0);
    auto page = ShowPage();
    EXPECT_EQ(page->Control<QComboBox>(CGrowPage::kSettingsFor)->currentIndex(), -1);
    EXPECT_EQ(page->GetUserPrefs(), nullptr);
    EXPECT_EQ(Shown(*page), (std::array<int32_t, 4>{0, 0, 0, 0}));
    // With no child selected there are no preferences to write to, and leaving must not put the
    // zeros on show into another child's store.
    page->OnKillActive();
    EXPECT_EQ(Levels("Ann"), (std::array<int32_t, 4>{3, 3, 3, 3})) << "nothing stored";

    // Without a signed-in child no progress can be reset: Ann, whose levels differ, is named
    // and keeps her levels and progress; the others are written.
    page->Control<QCheckBox>(CGrowPage::kRememberProgress)->setChecked(false);
    std::string shown;
    // Has to be ready before the click: the modal box holds up the click until this handler
    // accepts it.
    auto box = testsupport::OnModal<QMessageBox>([&](QMessageBox &message) {
        shown = message.text().toStdString();
        message.accept();
    });
    page->Control<QPushButton>(CGrowPage::kApplyAll)->click();
    EXPECT_NE(shown.find("\"Ann\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\"Cy\""), std::string::npos) << shown;
    EXPECT_EQ(Levels("Ann"), (std::array<int32_t, 4>{3, 3, 3, 3}));
    EXPECT_EQ(Kept("Ann"), (std::array<bool, 3>{true, true, true}));
    for (const char *name : {"Cy", "Guest"}) {
        EXPECT_EQ(Levels(name), (std::array<int32_t, 4>{0, 0, 0, 0})) << name;
        // Zero levels alone could be left from before, so the cleared switch is what proves these
        // children were written.
        EXPECT_EQ(CUserPrefs(IndexOf(name)).GetRememberProgress(), 0) << name;
    }
}

} // namespace
