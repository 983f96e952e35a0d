/*
 * The tests open a real pane on prepared preferences and follow it by what it asks to play. A test
 * writes the stored progress first and calls Open afterwards, because the pane takes its mystery,
 * clues and stage from the store while it opens. From there done commands, button commands, cues
 * and clock time drive it. TakePlayed hands over the plays since its last call, so a call whose
 * result is dropped cuts off the opening. Pending done commands are kept apart in media_ and need
 * their own clearing.
 */
#include "activities/cluecentral/CluePane.h"

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueModule.h"
#include "activities/cluecentral/ClueRunMemory.h"
#include "activities/cluecentral/clues/ClueKickerCallback.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XException.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/ResourceTypes.h"
#include "game/FWButton.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"
#include "tests/support/PaneLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace cluecentral;
using cluetest::MysteryBytes;

namespace {

using cluetest::C;
using cluetest::Played;

class CluePaneTest : public cluetest::ClueScene {};

TEST_F(CluePaneTest, FirstVisitOfANewChildRunsFromTheOpeningToTheIdleHints) {
    SetText(kSelectionSection, kClueStatusKey, "FUUU");
    CluePane *pane = Open();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(cluetest::CurrentCluePane(), pane);
    ASSERT_NE(pane->GetMystery(), nullptr);
    EXPECT_EQ(pane->GetStage(), 1);
    EXPECT_EQ(pane->GetReviewButton()->GetState(), FWButton::kHidden);
    // The clues wait, hidden, for the opening sequence.
    EXPECT_TRUE(clueLog_.empty());
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{CluePane::kOpening, C("CMOM")}}));

    // Deliver brings back the done command of what is playing, and the pane picks its next step by
    // it: CMOM leads to 720022, Cvlc to 710012, Cebc to 720029, and CCti at last to the idle
    // timer.
    Deliver(pane);
    EXPECT_EQ(clueLog_, (cluetest::Log{"show 900"}));
    EXPECT_EQ(pane->GetReviewButton()->GetState(), FWButton::kNormal);
    // Read with 1 as the fallback, so a 0 can only come from the pane having stored it.
    EXPECT_EQ(Store().GetBoolPref(kSelectionSection, kNewUserKey, 1), 0);
    EXPECT_FALSE(ClueRunMemory::Of(&app_)->IsFirstVisit());
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720022, C("Cvlc")}}));

    Deliver(pane);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{710012, C("Cebc")}}));
    Deliver(pane);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720029, C("CCti")}}));
    EXPECT_FALSE(pane->GetIdleTimer()->IsRunning());
    Deliver(pane);
    EXPECT_TRUE(pane->GetIdleTimer()->IsRunning());
    // The count starts at 1 before any hint was given: it tells which hint is next, and an expiry
    // moves it on.
    EXPECT_EQ(pane->GetIdleTimer()->GetHintCount(), 1);

    // 30 s of idleness give the first hint; the next expiry a second one at 25 in 100.
    host_.Advance(CCIdleTimer::kPeriodMs + 20);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{CCIdleTimer::kFirstHint, kNoDoneCommand}}));
    EXPECT_TRUE(pane->GetIdleTimer()->IsRunning());
    // Stops just short of the second expiry, so that the random numbers can be prepared right
    // before it. With 30000 ms a period, 20 + 29900 = 29920 ms have passed since the first expiry;
    // the 120 ms below carry the clock over it.
    host_.Advance(CCIdleTimer::kPeriodMs - 100);
    // Looks for a seed whose first draw falls under 25, then seeds again with it, since the trial
    // itself used that draw up. The timer must make the next draw, so nothing that draws may come
    // between here and the expiry.
    for (int32_t seed = 1;; ++seed) {
        RandomSeed(seed);
        if (Random(100) < 25) {
            RandomSeed(seed);
            break;
        }
    }
    host_.Advance(120);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{CCIdleTimer::kSecondHint, kNoDoneCommand}}));
    EXPECT_FALSE(pane->GetIdleTimer()->IsRunning());
    // The second hint ends the cycle: two more whole periods pass in silence.
    host_.Advance(2 * CCIdleTimer::kPeriodMs);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(CluePaneTest, AGrowSlideSettingAboveTheMysteriesLoadsTwelve) {
    // A level of 20 comes down to 12 and also overrides the current mystery, which is 0 until
    // then. The four letters stored below are therefore those of mystery 0, and they go to its log
    // filled up with U to eight.
    CUserPrefs(&Store()).SetClueCentralLevel(20);
    SetText(kSelectionSection, kClueStatusKey, "FNUU");
    CluePane *pane = Open();
    ASSERT_NE(pane->GetMystery(), nullptr);
    EXPECT_EQ(pane->GetMystery()->GetNumber(), 12);
    // The old mystery's clues are kept in its log.
    EXPECT_EQ(Text(kLogSection, kClueLogBaseKey), "FNUUUUUU");
    EXPECT_EQ(Store().GetUIntPref(kSelectionSection, kCurrentMysteryKey, 99, 0, 99), 12u);
    EXPECT_EQ(pane->GetReviewButton()->GetState(), FWButton::kNormal);
    EXPECT_EQ(TakePlayed().front(), (Played{751200 + 10002, C("CLBI")}));
}

TEST_F(CluePaneTest, ASolvedMysteryOnEntryOnlySaysHello) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    // One letter for each of the 14 mysteries, by number; C in the first place marks mystery 0 as
    // solved.
    SetText(kLogSection, kStateLogKey, "CAAAAAAAAAAAAA");
    CluePane *pane = Open();
    EXPECT_TRUE(pane->IsSolved());
    EXPECT_EQ(pane->GetReviewButton()->GetState(), FWButton::kNormal);
    // Without a done command nothing follows the hello, so no introduction or prompt starts for a
    // solved mystery.
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{710012, kNoDoneCommand}}));
}

TEST_F(CluePaneTest, TheEndingGoesToTheNextMysteryAfterItsOwnSteps) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    SetText(kLogSection, kStateLogKey, "CCCAAAAAAAAAAA");
    Store().SetULongPref(kSelectionSection, kCurrentMysteryKey, 2);
    // The level can pull the pane to another mystery on entry, so it has to agree with the current
    // number stored above.
    CUserPrefs(&Store()).SetClueCentralLevel(2);
    CluePane *pane = Open();
    TakePlayed();
    media_.pending.clear();
    // Stage 3 and a dimmed exit button are what the ending has to undo; without them the checks
    // for stage 1 and a normal button would prove nothing.
    pane->SetStage(3);
    pane->DimExitButton();

    // The boat (710005) sails off first; the next mystery comes when it is gone.
    pane->OnMediaDone(CluePane::kEndingDone);
    // The stage goes back at once, while the old mystery stays until the boat has gone.
    EXPECT_EQ(pane->GetStage(), 1);
    EXPECT_EQ(pane->GetMystery()->GetNumber(), 2);
    // Waits in steps of 50 ms, for 5 seconds at the most, and also stops if the pane has no
    // mystery, which the assertion after it reports.
    for (int step = 0;
         step < 100 && pane->GetMystery() != nullptr && pane->GetMystery()->GetNumber() == 2;
         ++step) {
        host_.Advance(50);
    }
    ASSERT_NE(pane->GetMystery(), nullptr);
    EXPECT_EQ(pane->GetMystery()->GetNumber(), 3);
    EXPECT_EQ(CUserPrefs(&Store()).GetClueCentralLevel(), 3);
    // Resource ids do not follow the mystery numbers: mystery 3 plays from 750400 and mystery 5,
    // in the review test, from 750100. An id can't be worked out as 750000 + 100 * number.
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{750400 + 2, C("CCms")}}));
    EXPECT_EQ(pane->GetExitButton()->GetState(), FWButton::kNormal);

    // Mystery 13 ends with its finale instead.
    Store().SetULongPref(kSelectionSection, kCurrentMysteryKey, 13);
    // The pane still holds mystery 3 here, so the choice of the finale comes from the stored
    // number and not from the loaded mystery.
    pane->OnMediaDone(CluePane::kEndingDone);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720117, C("cccc")}}));
}

TEST_F(CluePaneTest, WithEveryMysterySolvedThePaneGoesQuiet) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    SetText(kSelectionSection, kClueStatusKey, "FFNN");
    CluePane *pane = Open();
    // Written after Open, so that the pane starts with a mystery and loses it only when the
    // finale's done command finds none left to solve.
    SetText(kLogSection, kStateLogKey, "CCCCCCCCCCCCCC");
    pane->StartIdleTimer();
    pane->OnMediaDone(CluePane::kFinaleDone);
    EXPECT_EQ(pane->GetMystery(), nullptr);
    TakePlayed();
    media_.pending.clear();

    // From here the pane has no mystery. Done commands, buttons, a click, a press, a kicker and
    // the timer must each cope with the null and play nothing.
    for (int32_t done : {C("CCms"), C("CLBI"), C("Cvlc"), C("CCmn")}) {
        pane->OnMediaDone(done);
    }
    pane->HandleCommand(CluePane::kReview, nullptr);
    pane->HandleCommand(CluePane::kGrowSlideOk, nullptr);
    pane->OnSequenceAnimClick();
    pane->HandleMouseDown(testsupport::MouseAt(platform::WM_LBUTTONDOWN, 300, 300));
    (new ClueKickerCallback(pane))->Post();
    RunPostedCallbacks();
    // Fired by hand instead of waiting for the period, twice because a cycle has two hints.
    pane->GetIdleTimer()->Fire();
    pane->GetIdleTimer()->Fire();
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(CluePaneTest, AKickerAfterThePaneDiedDoesNothing) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    CluePane *pane = Open();
    TakePlayed();
    // Made while the pane lives and run after it is gone. It is not posted, so the test runs and
    // deletes it itself.
    auto *kicker = new ClueKickerCallback(pane);
    // Finishing the application takes the pane down with it; the local pointer must not be used
    // after this.
    app_.Finish();
    EXPECT_EQ(cluetest::CurrentCluePane(), nullptr);
    kicker->Run();
    delete kicker;
    EXPECT_TRUE(TakePlayed().empty());
}

} // namespace

namespace {

TEST_F(CluePaneTest, WithoutASignedInChildTheModuleDoesNotOpen) {
    DeleteKidTracker();
    // The exception leaves Open before a pane becomes current, so no half-opened one stays behind.
    EXPECT_THROW(Open(), XRangeException);
    EXPECT_EQ(cluetest::CurrentCluePane(), nullptr);
}

} // namespace

namespace {

TEST_F(CluePaneTest, IdleHintsWaitWhileASoundCluePlays) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    SetText(kSelectionSection, kClueStatusKey, "FNNN");
    CluePane *pane = Open();
    TakePlayed();
    pane->StartIdleTimer();
    // This clue lives on the test's stack and the mystery only borrows it, so it has to be taken
    // back with SetOpenClue(nullptr) before the test ends and the pane is torn down.
    cluetest::FakeClue sounding(77, clueLog_);
    sounding.playing = true;
    pane->GetMystery()->SetOpenClue(&sounding);
    host_.Advance(CCIdleTimer::kPeriodMs + 20);
    // The expiry counts although its hint was held back: the count goes from 1 to 2 with nothing
    // played.
    EXPECT_EQ(pane->GetIdleTimer()->GetHintCount(), 2);
    EXPECT_TRUE(pane->GetIdleTimer()->IsRunning());
    // The second hint depends on a draw of 25 in 100, so one firing need not end the cycle; twenty
    // give it room to run out, still in silence.
    for (int32_t i = 0; i < 20; ++i) {
        pane->GetIdleTimer()->Fire();
    }
    EXPECT_FALSE(pane->GetIdleTimer()->IsRunning());
    EXPECT_TRUE(TakePlayed().empty());
    pane->GetMystery()->SetOpenClue(nullptr);

    // A press while the cycle runs starts it afresh.
    pane->StartIdleTimer();
    // With 30000 ms a period, the press comes at 29000. At 31000 the old cycle would have hinted
    // already, but the new one is due at 59000, so the hint appears only in the last advance,
    // which ends at 61000.
    host_.Advance(CCIdleTimer::kPeriodMs - 1000);
    pane->HandleMouseDown(testsupport::MouseAt(platform::WM_LBUTTONDOWN, 300, 300));
    host_.Advance(2000);
    EXPECT_TRUE(TakePlayed().empty());
    host_.Advance(CCIdleTimer::kPeriodMs);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{CCIdleTimer::kFirstHint, kNoDoneCommand}}));
}

// One visit: what is stored and awarded beforehand, then the plays and the state letter it must
// lead to.
struct Greeting {
    const char *name;
    bool firstVisit;
    const char *status; // of mystery 0, four clues
    int32_t awarded;
    std::vector<Played> plays;
    char state; // the mystery's state letter afterwards
};

TEST_F(CluePaneTest, GreetingFitsTheVisitAndTheAwardedClues) {
    const Played hello{710012, kNoDoneCommand};
    // The hello comes first in every case, and at most one more play follows. For example, FFFN
    // with two clues awarded leaves one to find and gives 720055, while FNNN with one awarded
    // gives 720056. The state letter moves from A to B once a clue is found; even FFFF stays at B,
    // since finding all clues does not solve the mystery.
    const Greeting cases[] = {
        {"first, no clue", true, "NNNN", 0, {hello, {750002, C("CCms")}}, 'A'},
        {"first, one clue", true, "FNNN", 0, {hello, {720035, C("CLBI")}}, 'B'},
        {"first, clues, awarded", true, "FFNN", 1, {hello, {720034, C("CJLB")}}, 'B'},
        {"later, no clue", false, "NNNN", 0, {hello, {720031, C("CCti")}}, 'A'},
        {"later, clues", false, "FNNN", 0, {hello, {720031, C("CCti")}}, 'B'},
        {"later, all clues", false, "FFFF", 0, {hello}, 'B'},
        {"later, one awarded", false, "FNNN", 1, {hello, {720056, kNoDoneCommand}}, 'B'},
        {"later, awarded, one left", false, "FFFN", 2, {hello, {720055, kNoDoneCommand}}, 'B'},
    };
    for (const Greeting &c : cases) {
        SCOPED_TRACE(c.name);
        ClueRunMemory::Of(&app_)->SetFirstVisit(c.firstVisit);
        // A new user would get the welcome 720022 ahead of the hello, so the flag is put out in
        // every case.
        Store().SetLongPref(kSelectionSection, kNewUserKey, 0);
        // The case before may have left a B here, which would hide a missing change of state.
        SetText(kLogSection, kStateLogKey, "AAAAAAAAAAAAAA");
        SetText(kSelectionSection, kClueStatusKey, c.status);
        CluePane *pane = Open();
        // Awards count from the last visit; the module this one replaced cleared them.
        app_.ClearCluesAwarded();
        for (int32_t i = 0; i < c.awarded; ++i) {
            app_.AddNewClue();
        }
        if (c.firstVisit) {
            ASSERT_EQ(TakePlayed(), (std::vector<Played>{{CluePane::kOpening, C("CMOM")}}));
            Deliver(pane);
        } else {
            // A later visit greets while it opens, before the awards above were counted. That
            // greeting is dropped and asked for again; a first visit greets only when its opening
            // is done.
            TakePlayed();
            pane->PlayGreeting();
        }
        EXPECT_EQ(TakePlayed(), c.plays);
        EXPECT_EQ(CCMystery::ReadStateLog()[0], c.state);
        EXPECT_FALSE(ClueRunMemory::Of(&app_)->IsFirstVisit());
        // The next case's module replaces this one.
        media_.pending.clear();
    }
}

} // namespace

namespace {

// The picker and the results display as recording fakes.
class CluePaneWithPartsTest : public CluePaneTest {
protected:
    void SetUp() override {
        CluePaneTest::SetUp();
        // The makers must be in place before a test calls Open. The pane owns the part it gets;
        // the fixture keeps a plain pointer to it, good only while the pane keeps the part.
        makers_.picker = [this](XAnimationLayer *, MSearchResults *, bool show) {
            partsLog_.push_back(show ? "make picker shown" : "make picker");
            auto picker = std::make_unique<cluetest::FakePicker>(partsLog_);
            picker_ = picker.get();
            return picker;
        };
        makers_.results = [this](XAnimationLayer *, CCDatabase *database, bool) {
            partsLog_.push_back(database != nullptr ? "make results" : "make results alone");
            auto results = std::make_unique<cluetest::FakeResults>(partsLog_);
            results_ = results.get();
            return results;
        };
    }

    // Both fakes write to this one log, so it also shows the order of calls between the picker and
    // the results.
    cluetest::Log partsLog_;
    cluetest::FakePicker *picker_ = nullptr;
    cluetest::FakeResults *results_ = nullptr;
};

TEST_F(CluePaneWithPartsTest, StoredProgressBringsBackThePickerAndResults) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    // Two separate marks of progress: a clicked clue brings back the picker, a finished search the
    // results. With both, the pane opens at stage 3.
    Store().SetLongPref(kSelectionSection, kFirstClueClickedKey, 1);
    Store().SetLongPref(kSelectionSection, kFirstSearchDoneKey, 1);
    CluePane *pane = Open();
    EXPECT_EQ(pane->GetStage(), 3);
    // The results are made before the picker, with the population already loaded, or the entry
    // would read "make results alone". Neither part is shown as new, and both panels start
    // switched off.
    EXPECT_EQ(partsLog_, (cluetest::Log{"make results", "make picker", "picker panel off",
                                        "results panel off"}));
    // The population comes with the first display and stays for the next.
    CCDatabase *database = pane->GetDatabase();
    ASSERT_NE(database, nullptr);
    // A second display must reuse the loaded population: the same pointer comes back.
    pane->CreateSearchResults(false);
    EXPECT_EQ(pane->GetDatabase(), database);
}

TEST_F(CluePaneWithPartsTest, DoneCommandsCuesAndClicksReachTheParts) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    SetText(kSelectionSection, kClueStatusKey, "FNNN");
    CluePane *pane = Open();
    TakePlayed();
    clueLog_.clear();

    // Before the picker exists a click hints at it.
    pane->OnSequenceAnimClick();
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720032, kNoDoneCommand}}));

    // Finding a clue brings the picker. The same click that gave 720032 before now repeats the
    // picker's own prompt, 720042.
    pane->HandleCommand(CluePane::kFoundClue, nullptr);
    pane->OnMediaDone(C("CAMC"));
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720042, kNoDoneCommand}}));
    pane->OnSequenceAnimClick();
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720042, kNoDoneCommand}}));

    pane->CreateSearchResults(true);
    results_->matches = 3;
    pane->OnMediaDone(C("SRAC"));
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720043, kNoDoneCommand}}));

    // Cues sent from within a running voice. Between them these three light the answer's rows in
    // the picker, put the picker's lights out and toggle the found clue 900.
    pane->OnMediaMarker(720089);
    pane->OnMediaMarker(721003);
    pane->OnMediaMarker(721006);
    EXPECT_EQ(partsLog_, (cluetest::Log{"make picker shown", "picker show", "make results",
                                        "picker display", "results show", "picker search",
                                        "picker hilite answer", "picker unhilite all"}));
    EXPECT_EQ(clueLog_, (cluetest::Log{"toggle 900"}));

    // A correct answer: the stamp, then the mystery's ending.
    partsLog_.clear();
    // Started so that the next check can show the correct answer stopping it; a hint must not talk
    // over the ending.
    pane->StartIdleTimer();
    pane->OnMediaDone(C("CCqc"));
    EXPECT_FALSE(pane->GetIdleTimer()->IsRunning());
    EXPECT_EQ(partsLog_, (cluetest::Log{"results stamp"}));
    // Mystery 0 has its resources at 750000, and its ending lies 20 above that.
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{750000 + 20, C("CCmf")}}));
}

TEST_F(CluePaneTest, TheTourShowsItsPictureWhileItTalks) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    CluePane *pane = Open();
    TakePlayed();
    // Without this the greeting's done command could still be waiting, and Deliver below is meant
    // for the tour's Ctor.
    media_.pending.clear();
    pane->HandleCommand(CluePane::kTour, nullptr);
    ASSERT_NE(pane->GetTourPicture(), nullptr);
    EXPECT_EQ(pane->GetTourPicture()->GetOrder(), 5000);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720800, C("Ctor")}}));
    // The end of the talk takes the picture away; closing needs no command from the child.
    Deliver(pane);
    EXPECT_EQ(pane->GetTourPicture(), nullptr);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{710011, kNoDoneCommand}}));
}

} // namespace

namespace {

TEST_F(CluePaneTest, TheGrowSlidePausesTheHintsUntilItCloses) {
    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    CluePane *pane = Open();
    pane->StartIdleTimer();

    // No map can open: the activity carries on at once.
    bool opens = false;
    int opened = 0;
    // The maker's result says whether the map opened. It holds the two locals by reference, so the
    // test can change the answer between presses without setting a new maker.
    pane->GetMakers().growSlide = [&] {
        ++opened;
        return opens;
    };
    pane->HandleCommand(CluePane::kGrowSlide, nullptr);
    EXPECT_TRUE(pane->GetIdleTimer()->IsRunning());
    EXPECT_EQ(pane->GetIdleTimer()->GetHintCount(), 1);

    opens = true;
    // The failed press called the maker too; from zero, the 1 below counts the second press alone.
    opened = 0;
    pane->HandleCommand(CluePane::kGrowSlide, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(pane->GetIdleTimer()->IsRunning());
    pane->HandleCommand(CluePane::kGrowSlideCancel, nullptr);
    EXPECT_TRUE(pane->GetIdleTimer()->IsRunning());
}

} // namespace

namespace {

TEST_F(CluePaneTest, ReviewReplaysTheLongIntroduction) {
    // Made by hand just to read its name and id; the pane tested below belongs to the module that
    // Open makes.
    ClueModule module(&window_);
    EXPECT_STREQ(module.GetName().CStr(), "Clue");
    EXPECT_EQ(module.GetModuleId(), 70000);

    ClueRunMemory::Of(&app_)->SetFirstVisit(false);
    Store().SetULongPref(kSelectionSection, kCurrentMysteryKey, 5);
    CUserPrefs(&Store()).SetClueCentralLevel(5);
    CluePane *pane = Open();
    TakePlayed();
    pane->HandleCommand(CluePane::kReview, nullptr);
    // The long introduction lies 10002 above the mystery's base, the short one 2 above it. With no
    // clue found yet, the review ends in CCmn.
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{750100 + 10002, C("CCmn")}}));
    // The next mystery, 6, has a clue found.
    SetText(kLogSection, kClueLogBaseKey + 6, "FNNN");
    // The pane reads a mystery's clues from its log on moving there, so the log entry has to be
    // written before this step.
    pane->OnMediaDone(CluePane::kFinaleDone);
    ASSERT_NE(pane->GetMystery(), nullptr);
    TakePlayed();
    pane->HandleCommand(CluePane::kReview, nullptr);
    // With a clue found, the same button ends in CCms instead of CCmn.
    EXPECT_EQ(TakePlayed().back(),
              (Played{pane->GetMystery()->GetResourceId() + 10002, C("CCms")}));
}

} // namespace
