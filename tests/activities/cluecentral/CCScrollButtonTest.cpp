// The scroll buttons of the search results, pressed and held through the window on the
// settable clock: the step at the press, the repeat that speeds up to 50 ms, the dimmed button
// at the end of the list, the release wherever it comes, and the lock of the population held
// from the press to the completion, also when the display goes away in between.

#include "activities/cluecentral/search/CCScrollButton.h"

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueRunMemory.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/search/CCScrollTimer.h"
#include "activities/cluecentral/search/CCSearchResultsDisplay.h"
#include "activities/cluecentral/search/CCSuspectPortrait.h"
#include "framework/display/XBaseTracker.h"
#include "platform/Clock.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tools/poplib/PopulationWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cluecentral;
using cluetest::MysteryBytes;

namespace {

// A search starts at match 1 and the press steps to match 2, so a hold has 18 further steps to
// make before it reaches the last of the 20.
constexpr int32_t kPeople = 20;
const XPoint kOnNext(590, 353);
const XPoint kOnPrevious(544, 353);
const XPoint kAway(100, 460);
constexpr int32_t kNextDimmed = 700051;

class CCScrollButtonTest : public cluetest::ClueScene {
protected:
    // All resources are put in the fetcher before the pane and the display are made. The idle
    // timer is started by hand so that the tests can see a press stop it and the completion start
    // it again.
    void SetUp() override {
        ClueScene::SetUp();
        for (int32_t id : {700002, 700003, 700004, 700005, 700050, 700051}) {
            fetcher_->Put(kPcxImageType, id, cluetest::Pcx(30, 30));
        }
        std::vector<population::Person> people(kPeople);
        for (int32_t i = 0; i < kPeople; ++i) {
            people[static_cast<size_t>(i)].features = {1, 1, 1, 1, 1};
            people[static_cast<size_t>(i)].attributes.fill(1);
            people[static_cast<size_t>(i)].name = "P" + std::to_string(i + 1);
        }
        const std::vector<uint8_t> bytes = population::Write(people);
        fetcher_->Put(CCDatabase::kResourceType, CCDatabase::kResourceId,
                      std::string(bytes.begin(), bytes.end()));
        fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(0),
                      MysteryBytes("m").Conditions({{1, 1}}).Clues(4).Shown({}).Bytes());
        ClueRunMemory::Of(&app_)->SetFirstVisit(false);
        pane_ = Open();
        pane_->StartIdleTimer();
        pane_->CreateSearchResults(false);
        display_ = Display();
        display_->RunSearch({}, false); // everyone
    }
    // To be called again after each CreateSearchResults: that call replaces the display, and
    // display_ keeps pointing at the old one until a test assigns it anew.
    CCSearchResultsDisplay *Display() const {
        return static_cast<CCSearchResultsDisplay *>(pane_->GetSearchResults());
    }
    void Down(XPoint p) { window_.MouseDown(layertest::Mouse(platform::WM_LBUTTONDOWN, p)); }
    void Move(XPoint p) { window_.MouseMove(layertest::Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(layertest::Mouse(platform::WM_LBUTTONUP, p)); }
    int32_t DatabaseLocks() const { return pane_->GetDatabase()->GetLockCount(); }

    CluePane *pane_ = nullptr;
    CCSearchResultsDisplay *display_ = nullptr;
};

TEST_F(CCScrollButtonTest, HoldingNextSpeedsUpToTheLastMatchAndDimsTheButton) {
    CCScrollButton *next = display_->GetNextButton();
    ASSERT_EQ(next->GetState(), FWButton::kNormal);
    const uint32_t pressed = platform::TickCount();
    Down(kOnNext);
    RunPostedCallbacks();
    EXPECT_EQ(display_->GetCurrentIndex(), 2) << "one step at the press";
    EXPECT_EQ(DatabaseLocks(), 1);
    EXPECT_FALSE(pane_->GetIdleTimer()->IsRunning()) << "no hints while a button is held";

    // The clock of every further step, from the press.
    std::vector<uint32_t> steps;
    // Advancing 1 ms at a time dates each step to the millisecond. The guard ends the loop after
    // 10000 ms if the hold stalls, so a broken repeat fails the count below instead of hanging the
    // test.
    for (int32_t guard = 0; display_->GetCurrentIndex() < kPeople && guard < 10000; ++guard) {
        const int32_t before = display_->GetCurrentIndex();
        host_.Advance(1);
        if (display_->GetCurrentIndex() != before) {
            steps.push_back(platform::TickCount() - pressed);
        }
    }
    ASSERT_EQ(steps.size(), static_cast<size_t>(kPeople - 2));
    // A firing comes at the first poll (every 10 ms) after its period has passed.
    std::vector<int32_t> periods = {CCScrollButton::kFirstRepeatMs};
    // The wait before step i is periods[i]: first the initial delay, then the timer's table. Once
    // the table is used up, the index below stays at the last entry, so the remaining steps keep
    // the final period.
    periods.insert(periods.end(), CCScrollTimer::kPeriodsMs.begin(),
                   CCScrollTimer::kPeriodsMs.end());
    // Step times count from the press, so the press itself is 0. With a period of 50, a gap of 50
    // to 59 ms passes and one of 60 fails.
    uint32_t last = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto period = static_cast<uint32_t>(periods[std::min(i, periods.size() - 1)]);
        EXPECT_GE(steps[i] - last, period) << "step " << i;
        EXPECT_LT(steps[i] - last, period + 10) << "step " << i;
        last = steps[i];
    }
    EXPECT_EQ(next->GetState(), FWButton::kDimmed);
    EXPECT_EQ(next->GetSpriteID(), kNextDimmed) << "dimmed under the finger";
    // The button is still held here: at the final 50 ms period these 500 ms would bring ten more
    // steps if the repeat went on.
    host_.Advance(500);
    EXPECT_EQ(display_->GetCurrentIndex(), kPeople) << "no step past the end";

    Up(kOnNext);
    // The timer ends with the release itself; the unlocking, the idle timer and the neighbours are
    // checked only after the posted callbacks have run.
    EXPECT_EQ(next->GetTimer(), nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(next->GetState(), FWButton::kDimmed);
    EXPECT_EQ(next->GetSpriteID(), kNextDimmed);
    EXPECT_EQ(DatabaseLocks(), 0);
    EXPECT_EQ(display_->GetScrollLockCount(), 0);
    EXPECT_TRUE(pane_->GetIdleTimer()->IsRunning());
    EXPECT_TRUE(display_->GetPortrait()->HasNeighbours()) << "the completion builds the neighbours";
}

TEST_F(CCScrollButtonTest, AReleaseOutsideStillEndsThePress) {
    CCScrollButton *next = display_->GetNextButton();
    Down(kOnNext);
    // Leaving the button shows its normal image but does not end the press: coming back shows it
    // pressed again, without a second step.
    Move(kAway);
    EXPECT_EQ(next->GetSpriteID(), next->GetImages().normal);
    Move(kOnNext);
    EXPECT_EQ(next->GetSpriteID(), next->GetImages().pressed);
    Up(kAway);
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_EQ(next->GetTimer(), nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(display_->GetCurrentIndex(), 2);
    EXPECT_EQ(next->GetState(), FWButton::kNormal);
    EXPECT_EQ(next->GetSpriteID(), next->GetImages().normal);
    EXPECT_EQ(DatabaseLocks(), 0);
    host_.Advance(1000);
    EXPECT_EQ(display_->GetCurrentIndex(), 2) << "the repeat ended with the release";

    // Previous steps back the same way.
    Down(kOnPrevious);
    Up(kOnPrevious);
    RunPostedCallbacks();
    EXPECT_EQ(display_->GetCurrentIndex(), 1);
    EXPECT_EQ(display_->GetPreviousButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(DatabaseLocks(), 0);
}

TEST_F(CCScrollButtonTest, ADimmedButtonTakesThePressAndIgnoresIt) {
    ASSERT_EQ(display_->GetPreviousButton()->GetState(), FWButton::kDimmed);
    Down(kOnPrevious);
    // A tracker, a timer, a lock or a stopped idle timer would each show that a press had begun;
    // the release that follows must find nothing to finish.
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_EQ(display_->GetPreviousButton()->GetTimer(), nullptr);
    EXPECT_EQ(DatabaseLocks(), 0);
    EXPECT_TRUE(pane_->GetIdleTimer()->IsRunning());
    Up(kOnPrevious);
    RunPostedCallbacks();
    EXPECT_EQ(display_->GetCurrentIndex(), 1);
}

TEST_F(CCScrollButtonTest, TheDisplayGoingMidPressLeavesThePopulationUnlocked) {
    // Held when the display goes: the tracker outlives the button.
    Down(kOnNext);
    RunPostedCallbacks();
    host_.Advance(400);
    EXPECT_EQ(DatabaseLocks(), 1);
    // Replacing the display must give the lock back at once, before the release and before any
    // callback runs. From here display_ points at the old display, so only the pane is used.
    pane_->CreateSearchResults(false);
    EXPECT_EQ(DatabaseLocks(), 0);
    host_.Advance(1000); // no timer of the old button fires
    // The move and the release come after the button has gone, and must not unlock a second time.
    Move(kAway);
    Up(kAway);
    RunPostedCallbacks();
    EXPECT_EQ(DatabaseLocks(), 0);
    EXPECT_TRUE(pane_->GetIdleTimer()->IsRunning()) << "the pane's hints come back";

    // Released, but the display goes before the completion has run.
    display_ = Display();
    display_->RunSearch({}, false);
    Down(kOnNext);
    Up(kOnNext);
    // The release alone does not unlock: that is left to the posted completion, which here gets
    // its turn only after its display has gone.
    EXPECT_EQ(DatabaseLocks(), 1);
    pane_->CreateSearchResults(false);
    RunPostedCallbacks();
    EXPECT_EQ(DatabaseLocks(), 0);
    EXPECT_TRUE(pane_->GetIdleTimer()->IsRunning());
}

} // namespace
