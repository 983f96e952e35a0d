/*
 * Drives a FarwindPane inside an app on a headless host and checks its request queue, side media,
 * ambient plays, clue awards, clue counter and input flushing. Open installs a PaneModule, whose
 * RecordingPane writes done commands and clicks into the fixture's done_ and clicks_, so they can
 * be read after the pane is gone. Resources come from the sample archive and from small ones built
 * in memory. Tests move time on with host_.Advance and deliver posted notices with
 * RunPostedCallbacks, and many checks depend on standing before or after one of these calls.
 */
#include "game/FarwindPane.h"

#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "game/FWAmbientAnimMgr.h"
#include "game/FWAnim.h"
#include "game/FWClueCounter.h"
#include "game/FWSequenceAnimation.h"
#include "game/TMediaGroup.h"
#include "game/TMediaSequence.h"
#include "game/TMediaSet.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "platform/Messages.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/AnimResourceBuilder.h"
#include "tests/support/QuietLoopClient.h"
#include "text/CTextModule.h"
#include "tools/imagelib/ImageWriter.h"
#include "tools/msrlib/MsrWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMsr = MakeFourCharCode("MSR ");
constexpr uint32_t kAnim = MakeFourCharCode("ANIM");
constexpr int32_t kRebus = 50000;
// The look an activity's module hands its pane; the island hands none.
const FWClueCounterLook kRebusLook{500205, 500199, 500200, {9, 373}, 588888, {9, 373}, 530000};
constexpr int32_t kAmbientA = 801;
constexpr int32_t kAmbientB = 802;

// A pane that writes down what it hears, into a log that outlives it.
class RecordingPane : public FarwindPane {
public:
    RecordingPane(XPane *parent, std::vector<int32_t> *done, int *clicks)
        : FarwindPane(parent, XRect(0, 0, 640, 480)), done_(done), clicks_(clicks) {}
    void OnMediaDone(int32_t doneCommand) override { done_->push_back(doneCommand); }
    void OnSequenceAnimClick() override { ++*clicks_; }

private:
    std::vector<int32_t> *done_;
    int *clicks_;
};

// Module that puts a RecordingPane on screen for whatever module id a test asks for. The log and
// the click counter are borrowed from the fixture and passed on to the pane, so both must outlive
// the module.
class PaneModule : public CTextModule {
public:
    PaneModule(XWindow *window, int32_t id, std::vector<int32_t> *done, int *clicks)
        : CTextModule(window, id), done_(done), clicks_(clicks) {
        SetFadeOnOpen(0);
    }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        pane = new RecordingPane(topPane, done_, clicks_);
        if (GetModuleId() != FarwindPane::kIslandModule) {
            pane->SetClueCounterLook(&kRebusLook);
        }
        SetPane(pane);
        return pane;
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }
    void Initialize() override {
        // CreatePane must have run by now, because pane is null until then. The base
        // initialization goes first, and only then is the animation layer asked for and handed to
        // the pane.
        CTextModule::Initialize();
        pane->BuildIslandAnimations(GetAnimationLayer());
    }

    // Set by CreatePane and not cleared when the pane dies, so it is good only while this module's
    // pane lives.
    RecordingPane *pane = nullptr;

private:
    std::vector<int32_t> *done_;
    int *clicks_;
};

// Makes a PCX picture whose pixels all hold one palette index, so reading a single pixel tells
// which picture was drawn there.
std::string Pcx(int32_t width, int32_t height, uint8_t index) {
    imagewriter::Picture picture{width, height,
                                 std::vector<uint8_t>(static_cast<size_t>(width * height), index)};
    const std::vector<uint8_t> bytes = imagewriter::WritePcx(picture, {});
    return std::string(bytes.begin(), bytes.end());
}

// Builds the smallest sequence that takes time: one group with one set, whose single player just
// waits. The tests choose the length to fix when a request ends.
std::string Wait(int32_t ms) {
    msr::Sequence sequence;
    sequence.groups.push_back({{msr::Set{.players = {msr::Player::Wait(ms)}}}});
    return msr::Write(sequence, msr::Order::kLittle);
}

// The 'ANIM' id a side animation plays.
int32_t SideAnimId(FWAnim *anim) {
    // Looks only at the first player of the first set of the first group. The cast gives null for
    // another kind of player, and that case, like an empty id list, returns 0.
    auto *player = dynamic_cast<TSeqAnimMediaPlayer *>(
        anim->GetSequence()->GetGroup(0)->GetSet(0)->GetPlayer(0));
    return player != nullptr && !player->GetSequenceIds().empty() ? player->GetSequenceIds()[0] : 0;
}

// Seeds the generator so that the next award draw gives a clue (or not).
void SeedForAward(bool award) {
    // Tries seeds from 1 upwards until the first draw falls on the wanted side of 300: a draw of
    // 299 counts as an award, 300 as a miss.
    for (int32_t seed = 1;; ++seed) {
        RandomSeed(seed);
        if ((Random(1000) < 300) == award) {
            // The trial used up the draw, so the same seed is set again to make it come next.
            // Nothing else may draw between this call and the award.
            RandomSeed(seed);
            return;
        }
    }
}

class FarwindPaneTest : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str()))));
        fetcher_ = new restest::MemoryFetcher();
        // Plain requests last 200 ms, twice as long as the clue media and the ambient animation
        // frames below, so a side animation started beside one ends first.
        for (int32_t id : {701, 702, 703}) {
            fetcher_->Put(kMsr, id, Wait(200));
        }
        for (int32_t id : {530014, 530015, 530033, 821005}) {
            fetcher_->Put(kMsr, id, Wait(100));
        }
        // This id is present but its bytes are no sequence, which tests a different failure from
        // an id that was not put here at all.
        fetcher_->Put(kMsr, 704, "damaged");
        testsupport::AnimResourceBuilder anim(1);
        anim.Frame(testsupport::AnimFrame().Lasting(100));
        fetcher_->Put(kAnim, kAmbientA, anim.BuildString(false));
        fetcher_->Put(kAnim, kAmbientB, anim.BuildString(false));
        // Each picture has its own index, 5 for the counter's background, 7 for a found mark and 9
        // for an open one, so the pixel test can tell them apart.
        fetcher_->Put(kPcxImageType, 500205, Pcx(66, 32, 5));
        fetcher_->Put(kPcxImageType, 500199, Pcx(4, 4, 7));
        fetcher_->Put(kPcxImageType, 500200, Pcx(4, 4, 9));
        fetcher_->Put(kPcxImageType, 588888, Pcx(4, 4, 11));
        // The fixture keeps its pointer after the fetcher joins the chain, because some tests put
        // further resources into it later.
        AddResourceFetcher(fetcher_);
        SignIn("Ann");
    }
    void TearDown() override {
        // Ends the app while done_ and clicks_, which its panes write to, still exist, and before
        // the base takes away the loop client and the fetchers.
        app_.Finish();
        GameScene::TearDown();
    }

    // Installs a fresh module and returns its pane. The module installed before goes away with its
    // pane, so a pointer from an earlier Open must not be used again.
    RecordingPane *Open(int32_t id) {
        auto *module = new PaneModule(&window_, id, &done_, &clicks_);
        app_.InstallModule(module);
        return module->pane;
    }
    static void SetStatus(const char *status) {
        GetUserPrefs().SetStringPref(FarwindPane::kMysterySection, FarwindPane::kClueStatusKey,
                                     XString(status));
    }
    // The fallback "?" is not a letter of any status used here, so a missing entry can't pass for
    // a stored one.
    static std::string Status() {
        return GetUserPrefs()
            .GetStringPref(FarwindPane::kMysterySection, FarwindPane::kClueStatusKey, XString("?"))
            .CStr();
    }
    // Moves the clock on in timer steps until the test holds, at most `limit` ms.
    template <class F> bool AdvanceUntil(F &&holds, uint32_t limit = 5000) {
        // The test is tried before each step, so one that already holds costs no time. It runs
        // once more for the result, so it must give the same answer when asked twice in a row. The
        // default limit allows 500 steps of 10 ms.
        for (uint32_t t = 0; t < limit && !holds(); t += 10) {
            host_.Advance(10);
        }
        return holds();
    }

    FFarwindApp app_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    std::vector<int32_t> done_;
    int clicks_ = 0;
};

// ---- Requests -------------------------------------------------------------------------------

TEST_F(FarwindPaneTest, QueuedRequestsPlayInTurnEachEndingWithItsOwnDoneCommand) {
    RecordingPane *pane = Open(kRebus);
    pane->PlayMediaSequence(701, 1, 0, nullptr, FarwindPane::kUsualOrder);
    pane->PlayMediaSequence(702, 2, 0, nullptr, FarwindPane::kUsualOrder);
    pane->PlayMediaSequence(703, 3, 0, nullptr, FarwindPane::kUsualOrder);
    // With nothing playing, the first request starts inside the call, so only the other two of the
    // three are queued.
    ASSERT_NE(pane->GetCurrentMedia(), nullptr);
    EXPECT_EQ(pane->GetCurrentMedia()->GetSequenceId(), 701);
    EXPECT_EQ(pane->GetQueuedCount(), 2);
    // A timer like the pane's, asked directly (suspended, so only the pane's serves).
    FWAnimTimer queueTimer(pane);
    queueTimer.Suspend();
    EXPECT_EQ(queueTimer.GetMsUntilDue(host_.Now()), UINT32_MAX)
        << "the queue waits behind the current request: nothing to serve";

    for (int32_t next : {702, 703}) {
        SCOPED_TRACE(next);
        // The size is taken before waiting, so each round waits for exactly one further end: first
        // that of 701, then that of 702.
        const size_t doneBefore = done_.size();
        ASSERT_TRUE(AdvanceUntil([&] { return done_.size() > doneBefore; }));
        const uint32_t ended = host_.Now();
        EXPECT_LE(host_.GetWakeDelay(), static_cast<uint32_t>(FWAnimTimer::kPeriodMs))
            << "a waiting request wakes the loop";
        EXPECT_LE(queueTimer.GetMsUntilDue(host_.Now()),
                  static_cast<uint32_t>(FWAnimTimer::kPeriodMs));
        ASSERT_TRUE(AdvanceUntil([&] {
            // Between the end of one request and the next timer call there is no current media,
            // hence the null test.
            return pane->GetCurrentMedia() != nullptr &&
                   pane->GetCurrentMedia()->GetSequenceId() == next;
        }));
        // The bound of 60 is the 50 ms timer period plus one 10 ms step of AdvanceUntil, which can
        // notice the start up to a step late.
        EXPECT_LE(host_.Now() - ended, 60u) << "the queue is served every 50 ms";
    }
    ASSERT_TRUE(AdvanceUntil([&] { return done_.size() == 3; }));
    EXPECT_EQ(done_, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(pane->IsPlayingMedia(1));
}

TEST_F(FarwindPaneTest, AMissingOrDamagedSequenceEndsAtOnceWithItsDoneCommand) {
    RecordingPane *pane = Open(kRebus);
    pane->PlayMediaSequence(999, 9, 0, nullptr, FarwindPane::kUsualOrder);
    EXPECT_EQ(done_, (std::vector<int32_t>{9})) << "before the call returns";
    pane->PlayMediaSequence(704, 4, 0, nullptr, FarwindPane::kUsualOrder);
    EXPECT_EQ(done_, (std::vector<int32_t>{9, 4}));
    // A failed request without a done command must add nothing to the log and must not stay behind
    // as the current one.
    pane->PlayMediaSequence(999, kNoDoneCommand, 0, nullptr, FarwindPane::kUsualOrder);
    EXPECT_EQ(pane->GetCurrentMedia(), nullptr);

    // Side media without their resource play nothing; a missing animation's done command
    // comes through the posted queue, after the caller's own steps, so a flow waiting for it
    // goes on.
    pane->PlaySideAnimation(998, 5, 0, 1);
    pane->PlaySideAnimation(996, kNoDoneCommand, 0, 1);
    pane->PlaySideSound(997, 6, 0);
    EXPECT_EQ(done_, (std::vector<int32_t>{9, 4}));
    RunPostedCallbacks();
    // Command 5 of the missing animation has arrived, while 6 of the missing sound is dropped for
    // good. A sound that is found but can't start does report, as the next test shows.
    EXPECT_EQ(done_, (std::vector<int32_t>{9, 4, 5}));
    EXPECT_EQ(pane->GetSideMediaCount(), 0);
}

TEST_F(FarwindPaneTest, SideMediaPlayBesideTheCurrentRequestAndReportTheirEnd) {
    // No sound of this program can be made of these bytes: starting it fails.
    fetcher_->Put(kImaSoundType, 901, std::string(64, '\0'));
    RecordingPane *pane = Open(kRebus);
    pane->PlayMediaSequence(701, 1, 0, nullptr, FarwindPane::kUsualOrder);
    pane->PlaySideSound(901, 6, 0);
    EXPECT_EQ(done_, (std::vector<int32_t>{6})) << "a side request that fails ends at once";
    EXPECT_EQ(pane->GetSideMediaCount(), 0);

    pane->PlaySideAnimation(kAmbientA, 7, 0, 42);
    ASSERT_EQ(pane->GetSideMediaCount(), 1);
    EXPECT_EQ(SideAnimId(pane->GetSideMedia(0)), kAmbientA);
    // A side animation is asked for by its 'ANIM' id and has no sequence resource behind it, so
    // its sequence id reads -1.
    EXPECT_EQ(pane->GetSideMedia(0)->GetSequenceId(), -1);
    EXPECT_TRUE(pane->IsPlayingMedia(0));

    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetSideMediaCount() == 0; }));
    EXPECT_EQ(done_, (std::vector<int32_t>{6, 7}));
    ASSERT_NE(pane->GetCurrentMedia(), nullptr);
    EXPECT_EQ(pane->GetCurrentMedia()->GetSequenceId(), 701) << "the request plays on";
}

TEST_F(FarwindPaneTest, StopMediaPostsTheWaitingCommandsAndEndsTheCurrentLater) {
    // The third argument of a request decides whether a stop reports its done command. With quiet
    // 0, the log gets 1 from the stopped current request and 3 from the queue; with quiet 1, only
    // 3. Command 8 is queued with the flag set and so appears in neither round.
    for (int32_t quiet : {0, 1}) {
        SCOPED_TRACE(quiet);
        done_.clear();
        RecordingPane *pane = Open(kRebus);
        pane->PlayMediaSequence(701, 1, quiet, nullptr, FarwindPane::kUsualOrder);
        pane->PlayMediaSequence(702, kNoDoneCommand, 0, nullptr, FarwindPane::kUsualOrder);
        pane->PlayMediaSequence(703, 3, 0, nullptr, FarwindPane::kUsualOrder);
        pane->PlayMediaSequence(703, 8, 1, nullptr, FarwindPane::kUsualOrder);
        // Empties the callback queue first, so that what arrives later can only come from the
        // stop.
        RunPostedCallbacks();

        pane->StopMedia(0);
        EXPECT_TRUE(done_.empty()) << "nothing before the callback queue runs";
        EXPECT_EQ(pane->GetQueuedCount(), 0);
        EXPECT_TRUE(pane->GetSequenceAnimation()->IsStopPending());
        // The stopped request is still current: a new one waits.
        pane->PlayMediaSequence(702, 2, 0, nullptr, FarwindPane::kUsualOrder);
        EXPECT_EQ(pane->GetQueuedCount(), 1);

        RunPostedCallbacks();
        const std::vector<int32_t> expected =
            quiet == 0 ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{3};
        EXPECT_EQ(done_, expected);
        EXPECT_EQ(pane->GetCurrentMedia(), nullptr);
        EXPECT_FALSE(pane->GetSequenceAnimation()->IsStopPending());
        // The request made after the stop starts from the queue timer once the stopped one has
        // been cleared away, and 100 ms covers two periods of that timer.
        ASSERT_TRUE(AdvanceUntil([&] { return pane->GetCurrentMedia() != nullptr; }, 100));
    }
}

TEST_F(FarwindPaneTest, APaneDestroyedWithNoticesPendingHearsNone) {
    RecordingPane *pane = Open(kRebus);
    pane->PlayMediaSequence(701, 1, 0, nullptr, FarwindPane::kUsualOrder);
    pane->PlayMediaSequence(702, 2, 0, nullptr, FarwindPane::kUsualOrder);
    // The click has to come before the stop: once a stop is pending the animation refuses presses,
    // and no click notice would be waiting when the pane dies.
    pane->GetSequenceAnimation()->HandleMouseDown(XEvent());
    pane->StopMedia(1);
    Open(FarwindPane::kIslandModule); // the Rebus pane dies with its notices queued
    RunPostedCallbacks();
    host_.Advance(500);
    EXPECT_TRUE(done_.empty());
    EXPECT_EQ(clicks_, 0);
}

// Leaving the module, or ending the program, while the pane's request drives an animation of
// its own and the pane's sequence animation, and a side animation plays: the pane's media go
// before its layers, so each animation dies once and no player touches one afterwards.
TEST_F(FarwindPaneTest, LeavingOrQuittingMidPlayEndsEveryAnimationOnce) {
    // Two frames of 2000 ms make 4000 ms, so after the 100 ms advance below all the animations are
    // still in mid-play.
    testsupport::AnimResourceBuilder longAnim(1);
    longAnim.Frame(testsupport::AnimFrame().Lasting(2000));
    longAnim.Frame(testsupport::AnimFrame().Lasting(2000));
    fetcher_->Put(kAnim, 803, longAnim.BuildString(false));
    msr::Player own = msr::Player::Animation({803});
    msr::Player hosted = msr::Player::Animation({803});
    // Index 0 points this player at the pane's sequence animation, while the other player keeps
    // the default and makes an animation of its own. The set pair thus covers both kinds of
    // ownership.
    hosted.animationIndex = 0;
    msr::Sequence sequence;
    sequence.groups.push_back({{msr::Set{.players = {own}}, msr::Set{.players = {hosted}}}});
    fetcher_->Put(kMsr, 705, msr::Write(sequence, msr::Order::kLittle));

    // Quitting comes second because no module is opened after the app has finished.
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "leave");
        RecordingPane *pane = Open(kRebus);
        pane->PlayMediaSequence(705, 1, 0, nullptr, FarwindPane::kUsualOrder);
        pane->PlaySideAnimation(803, 2, 0, 42);
        host_.Advance(100);
        ASSERT_NE(pane->GetCurrentMedia(), nullptr);
        ASSERT_EQ(pane->GetSideMediaCount(), 1);
        ASSERT_TRUE(pane->GetSequenceAnimation()->IsRunning());
        if (quit) {
            app_.Finish();
        } else {
            Open(FarwindPane::kIslandModule);
        }
        RunPostedCallbacks();
        host_.Advance(500);
        EXPECT_TRUE(done_.empty()) << "no done command from a dying pane";
    }
}

TEST_F(FarwindPaneTest, TheSequenceAnimationReportsClicksOnlyWhenIdle) {
    // The capture is taken before the pane is built, otherwise the check after Open would hold
    // without anything having been released.
    host_.SetCapture();
    RecordingPane *pane = Open(FarwindPane::kIslandModule);
    EXPECT_FALSE(host_.HasCapture()) << "building the animations releases the mouse";
    EXPECT_EQ(pane->GetClueCounter(), nullptr) << "the island has no clue counter";
    FWSequenceAnimation *animation = pane->GetSequenceAnimation();
    ASSERT_NE(animation, nullptr);

    EXPECT_TRUE(animation->HandleMouseDown(XEvent()));
    EXPECT_EQ(clicks_, 0) << "reported through the callback queue";
    RunPostedCallbacks();
    EXPECT_EQ(clicks_, 1);

    // With a stop pending the press is turned down, and the count stays at 1 even after the
    // callback queue has run, so nothing was posted either.
    animation->SetStopPending(true);
    EXPECT_FALSE(animation->HandleMouseDown(XEvent()));
    RunPostedCallbacks();
    EXPECT_EQ(clicks_, 1);
}

// ---- Ambient animations ---------------------------------------------------------------------

TEST_F(FarwindPaneTest, AmbientEntriesAlternateAndWaitForQuiet) {
    RecordingPane *pane = Open(kRebus);
    const int32_t anims[] = {kAmbientA, kAmbientB};
    pane->StartAmbientAnims(anims);
    FWAmbientAnimMgr *ambient = pane->GetAmbientManager();
    std::vector<int32_t> played;
    for (int i = 0; i < 4; ++i) {
        // Fires the manager directly instead of waiting out its random period. Each round then
        // stops the play and runs the callbacks, because the next Fire would play nothing beside
        // media still running.
        ambient->Fire();
        ASSERT_EQ(pane->GetSideMediaCount(), 1);
        played.push_back(SideAnimId(pane->GetSideMedia(0)));
        EXPECT_GE(ambient->GetPeriod(), FWAmbientAnimMgr::kShortestMs);
        // The period is drawn from a half-open range: the shortest value may occur, the longest
        // may not.
        EXPECT_LT(ambient->GetPeriod(), FWAmbientAnimMgr::kLongestMs);
        pane->StopMedia(1);
        RunPostedCallbacks();
        ASSERT_EQ(pane->GetSideMediaCount(), 0);
    }
    EXPECT_EQ(played, (std::vector<int32_t>{kAmbientB, kAmbientA, kAmbientB, kAmbientA}));
    EXPECT_TRUE(done_.empty()) << "ambient plays have no done command";

    // Nothing plays while the child drags on the pane, nor beside a request.
    {
        // The tracker's lifetime stands for the drag. It must end with this block, or the check
        // beside the request below would pass because of the drag.
        const std::unique_ptr<XTracker> drag(new XTracker(pane));
        ambient->Fire();
        EXPECT_EQ(pane->GetSideMediaCount(), 0);
    }
    pane->PlayMediaSequence(701, 1, 0, nullptr, FarwindPane::kUsualOrder);
    ambient->Fire();
    EXPECT_EQ(pane->GetSideMediaCount(), 0);

    pane->PauseAmbient();
    EXPECT_TRUE(ambient->IsSuspended());
    pane->ResumeAmbient();
    EXPECT_FALSE(ambient->IsSuspended());
}

TEST_F(FarwindPaneTest, AmbientPlaysCeaseFiveMinutesAfterTheLastStop) {
    RecordingPane *pane = Open(kRebus);
    pane->AddAmbientAnim(kAmbientA, 1, INT_MAX);
    pane->AddAmbientAnim(kAmbientB, 1, INT_MAX);
    const uint32_t start = host_.Now();
    int before = 0;
    int after = 0;
    bool playing = false;
    // Runs 480000 ms, which is eight minutes, in 10 ms steps, so three minutes remain after the
    // five in the test's name to catch late plays.
    for (uint32_t t = 0; t < 480000; t += 10) {
        host_.Advance(10);
        const bool now = pane->GetSideMediaCount() > 0;
        // Counts only the step in which a play begins; a play spans several steps and would
        // otherwise be counted many times.
        if (now && !playing) {
            (host_.Now() - start <= FWAmbientAnimMgr::kQuietAfterMs ? before : after) += 1;
        }
        playing = now;
    }
    EXPECT_GE(before, 4);
    EXPECT_LE(after, 1);
    EXPECT_TRUE(pane->GetAmbientManager()->IsSuspended());

    pane->StopMedia(0);
    EXPECT_FALSE(pane->GetAmbientManager()->IsSuspended()) << "a stop wakes it";
}

// ---- Clue award -----------------------------------------------------------------------------

TEST_F(FarwindPaneTest, RebusAwardsTheFirstOpenClueWithItsMediaThenTheCommonOne) {
    // In a status, F is a found clue, N an open one and U neither. The first N turns into F:
    // "FFNNUUUU" becomes "FFFNUUUU", with 3 found. The media are 530014 for the second clue and
    // 530015 for the third while another N remains; both cases whose last N is used up expect
    // 530033.
    const struct {
        const char *status;
        int32_t media;
        const char *after;
        int32_t found;
    } cases[] = {{"FFNNUUUU", 530015, "FFFNUUUU", 3},
                 {"UNNUUUUU", 530014, "UFNUUUUU", 1},
                 {"FFFFFFFN", 530033, "FFFFFFFF", 8},
                 // A hand-edited status: the missing characters are neither open nor found.
                 {"FN", 530033, "FFUUUUUU", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        done_.clear();
        SetStatus(c.status);
        RecordingPane *pane = Open(kRebus);
        // The counters belong to the class and outlive the pane. Without the reset, the third case
        // would follow two awards in a row and be refused whatever the draw.
        FarwindPane::ResetAwardCounters();
        const int32_t cluesBefore = app_.GetNewClueCount();
        // Seeded after Open, so that nothing drawn while the pane is built can use up the prepared
        // number.
        SeedForAward(true);
        pane->MaybeAwardClue(77, 0);

        EXPECT_EQ(Status(), c.after);
        EXPECT_EQ(pane->GetClueCounter()->GetFound(), c.found);
        EXPECT_EQ(app_.GetCluesAwarded(), cluesBefore + 1);
        EXPECT_EQ(pane->GetClueFlash()->GetCount(), 15);
        ASSERT_NE(pane->GetCurrentMedia(), nullptr);
        EXPECT_EQ(pane->GetCurrentMedia()->GetSequenceId(), c.media);
        // The clue's own media plays first and the common sequence waits behind it; command 77
        // belongs to that second request.
        EXPECT_EQ(pane->GetQueuedCount(), 1);
        ASSERT_TRUE(AdvanceUntil([&] {
            return pane->GetCurrentMedia() != nullptr &&
                   pane->GetCurrentMedia()->GetSequenceId() == FarwindPane::kClueAwardSequence;
        }));
        EXPECT_TRUE(done_.empty()) << "the done command follows the common sequence";
        ASSERT_TRUE(AdvanceUntil([&] { return !done_.empty(); }));
        EXPECT_EQ(done_, (std::vector<int32_t>{77}));
    }
}

TEST_F(FarwindPaneTest, NeverMoreThanTwoAwardsOrTwoMissesInARow) {
    SetStatus("NNNNNNNN");
    RecordingPane *pane = Open(kRebus);
    FarwindPane::ResetAwardCounters();
    // Prepares one draw, asks for an award and tells from the changed status whether a clue was
    // given. Eight open clues leave enough for the three awards that follow.
    const auto award = [&](bool draw) {
        const std::string before = Status();
        SeedForAward(draw);
        pane->MaybeAwardClue(kNoDoneCommand, 0);
        return Status() != before;
    };
    EXPECT_TRUE(award(true));
    EXPECT_TRUE(award(true));
    EXPECT_FALSE(award(true)) << "a third in a row never awards";
    EXPECT_FALSE(award(false));
    // The refused third award counts as a miss like the unlucky draw after it, which makes 2. The
    // next call awards against its draw, taking the status from "FFNNNNNN" to "FFFNNNNN".
    EXPECT_EQ(FarwindPane::GetSkipsInARow(), 2);
    EXPECT_TRUE(award(false)) << "the third after two misses always awards";
    EXPECT_EQ(FarwindPane::GetAwardsInARow(), 1);
}

TEST_F(FarwindPaneTest, NoOpenClueMeansNoAwardAndTheDoneCommandAtOnce) {
    SetStatus("UUUUUUUU");
    RecordingPane *pane = Open(kRebus);
    // The draw favours an award, so only the lack of an open clue can prevent it.
    SeedForAward(true);
    pane->MaybeAwardClue(55, 0);
    EXPECT_EQ(done_, (std::vector<int32_t>{55}));
    EXPECT_EQ(Status(), "UUUUUUUU");
    EXPECT_EQ(pane->GetCurrentMedia(), nullptr);
    EXPECT_EQ(app_.GetNewClueCount(), 0);
}

TEST_F(FarwindPaneTest, TotalClueNumberIsHeldToZeroToEight) {
    for (const auto &[stored, total] : {std::pair{99, 8}, std::pair{-3, 0}, std::pair{5, 5}}) {
        // Stored before Open because the counter takes its total when it is made and keeps it
        // afterwards.
        GetUserPrefs().SetLongPref(FarwindPane::kMysterySection, FarwindPane::kTotalCluesKey,
                                   stored);
        RecordingPane *pane = Open(kRebus);
        EXPECT_EQ(pane->GetClueCounter()->GetTotal(), total) << stored;
    }
}

TEST_F(FarwindPaneTest, TheCounterIsDrawnPixelForPixelAtItsPlace) {
    SetStatus("FFNNNUUU");
    GetUserPrefs().SetLongPref(FarwindPane::kMysterySection, FarwindPane::kTotalCluesKey, 5);
    RecordingPane *pane = Open(kRebus);
    FWClueCounter *counter = pane->GetClueCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetAnimation()->GetBoundsRect().TopLeft(), XPoint(9, 373));
    XPixelMap *map = counter->GetAnimation()->GetPixelMap();
    ASSERT_EQ(map->GetWidth(), 66);
    ASSERT_EQ(map->GetHeight(), 32);
    int wrong = 0;
    {
        // The lock ends with this block, before SetClueCounter draws into the picture again.
        XLocker lock(*map);
        for (int32_t y = 0; y < 32; ++y) {
            for (int32_t x = 0; x < 66; ++x) {
                uint8_t expected = 5;
                for (int32_t i = 0; i < 5; ++i) {
                    // Marks are 4 by 4 pixels, four to a row, 10 apart across and 8 apart down,
                    // starting at (12, 9). The fifth, i = 4, wraps to the second row at left 12,
                    // top 17. The first two show found, matching the two F in the status.
                    const int32_t left = 12 + 10 * (i % 4);
                    const int32_t top = 9 + 8 * (i / 4);
                    if (x >= left && x < left + 4 && y >= top && y < top + 4) {
                        expected = i < 2 ? 7 : 9;
                    }
                }
                wrong += *map->GetPixelAddress(x, y) != expected ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(wrong, 0);

    // The total comes first, then the found count. GetTotal keeps 5, yet the drawing follows the
    // new 8.
    pane->SetClueCounter(8, 6);
    EXPECT_EQ(counter->GetFound(), 6);
    EXPECT_EQ(counter->GetTotal(), 5) << "the made total stays";
    XLocker relock(*counter->GetAnimation()->GetPixelMap());
    XPixelMap *redrawn = counter->GetAnimation()->GetPixelMap();
    // The messages number clues from 0. Clue 5 sits at column 1 of the second row, pixel (22, 17),
    // and is below the 6 found; clue 7, at (42, 17), is not, and would have no mark with a total
    // of 5.
    EXPECT_EQ(*redrawn->GetPixelAddress(12 + 10, 9 + 8), 7) << "clue 5 shows found";
    EXPECT_EQ(*redrawn->GetPixelAddress(12 + 30, 9 + 8), 9) << "clue 7 of the new total, open";
}

// ---- Input ----------------------------------------------------------------------------------

class MessageRecorder : public testsupport::QuietLoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &message) override {
        seen.push_back(message.message);
        return true;
    }

    std::vector<uint32_t> seen;
};

TEST_F(FarwindPaneTest, FlushInputDropsQueuedPressesAndKeysOnlyWhenAsked) {
    RecordingPane *pane = Open(kRebus);
    MessageRecorder recorder;
    host_.SetLoopClient(&recorder);
    constexpr uint32_t kOther = 0x0400 + 5;
    const std::vector<uint32_t> input = {platform::WM_LBUTTONDOWN, platform::WM_KEYDOWN,
                                         platform::WM_MOUSEMOVE, 0x0102 /* WM_CHAR */, kOther};
    // Flag 0 has to go first: a click barrier set by the other round would still equal the clock
    // if no time had passed.
    for (int32_t flag : {0, 1}) {
        SCOPED_TRACE(flag);
        recorder.seen.clear();
        for (uint32_t message : input) {
            host_.PostMessage(message, 0, 0);
        }
        pane->FlushInput(flag);
        host_.RunPending();
        EXPECT_EQ(recorder.seen, flag == 0 ? input : std::vector<uint32_t>{kOther});
        EXPECT_EQ(host_.GetLoop().GetClickBarrier() == host_.Now(), flag != 0);
    }
    // The recorder dies with this test, so the fixture's own client goes back before the host can
    // call it again.
    host_.SetLoopClient(&loop_);
}

} // namespace
