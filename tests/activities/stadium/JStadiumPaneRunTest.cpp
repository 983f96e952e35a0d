// The Stadium run (Play, Step, the timer and the shown generation) and the pane's action queue,
// on the settable clock with a media stand-in, recorded mixes and a seeded random source.

#include "activities/stadium/JStadiumPane.h"

#include "activities/stadium/animation/SAnimationManager.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/problems/SJudging.h"
#include "framework/core/Random.h"
#include "framework/core/XTextHandle.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XTracker.h"
#include "game/FWButton.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "tests/activities/stadium/StadiumTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace stadpanetest;

namespace {

using stadtest::Rule;

// Seats are numbered row by row on a grid of 7 by 7, so a move down adds 7 to the seat number: a
// machine placed at 3 goes to 10 and then to 17.
constexpr int32_t kDown = 1;
// A move right adds 1 to the seat number. Seats 6, 13, 20 and so on end a row, so the move is
// blocked from there.
constexpr int32_t kRight = 3;
// A rule action the automaton cannot carry out: its step throws.
constexpr int32_t kBadAction = 9999;

// The eight seats around seat 24 with the direction that leads each into it.
constexpr int32_t kAround[8][2] = {{17, 1}, {31, 0}, {23, 3}, {25, 2},
                                   {16, 7}, {18, 5}, {30, 6}, {32, 4}};

// Accepts any of the eight ids from 189992 to 189999, so the tests do not depend on which crowd
// sound was drawn. The other three fields of the choice must be zero.
bool IsCrowd(const SMixChoice &part) {
    return part[0] >= 189992 && part[0] <= 189999 && part[1] == 0 && part[2] == 0 && part[3] == 0;
}

// Base fixture: an open Stadium in free play whose pane records mixes, media and hooks. Tests
// either press controls through HandleCommand or call Run() and the queue directly. Time passes
// only through host_.Advance, and posted commands run when RunPostedCallbacks is called, so a test
// can look at the queue between a press and its effect.
class JStadiumPaneRunTest : public StadiumScene {
protected:
    void SetUp() override {
        StadiumScene::SetUp();
        // The background picture has to be in the fetcher before the Stadium opens, because the
        // pane is created by that opening.
        fetcher_->Put(kPcxImageType, stadiumids::kBackground, Pcx(640, 480, 11));
        stadium_ = OpenStadium();
        ASSERT_NE(stadium_, nullptr);
        pane_ = static_cast<RecordingPane *>(stadium_->GetPane());
        pane_->Model().SetKind(1);
        pane_->Model().SetMode(StadiumModel::kFreePlay);
        // Whatever the opening posted is run off here. The two recordings are cleared only
        // afterwards, so each test's mixes and media begin with its own.
        RunPostedCallbacks();
        pane_->mixes.clear();
        pane_->media.clear();
        // A fixed seed makes the random choices repeat from run to run. The tests still check
        // ranges of ids rather than one drawn value.
        RandomSeed(4242);
        // The sink writes into a member of this fixture, so it must not outlive the fixture. The
        // sink it replaces is kept for TearDown.
        previousLog_ = platform::SetDebugLogSink([this](std::string_view text) { log_ += text; });
    }
    void TearDown() override {
        // The earlier sink goes back first, so nothing logged while the scene is torn down reaches
        // this fixture's log_.
        platform::SetDebugLogSink(previousLog_);
        StadiumScene::TearDown();
    }

    // Machine m in its initial state does `action` with `transition` at every step, staying in
    // that state.
    static void Always(int32_t machine, int32_t action, int32_t transition = 1000) {
        // The single rule leads from the initial state back to itself, so it matches again at the
        // next step. It replaces the machine's whole rule list, which leaves no other rule to
        // compete with it. The default transition, 1000, is the one the tests use for a move
        // without a transition animation.
        const int32_t state = InitialStateOf(machine);
        FSMRuleList(machine) = {Rule(state, state, action, transition)};
    }
    void Place(int32_t machine, int32_t cell) {
        // Writes straight into the current grid and bypasses the pane's own placing. A test whose
        // outcome depends on the placed count sets that count separately.
        pane_->Model().GetCurrent()->PlaceMachine(machine, cell);
    }
    // Lists the codes from the head of the queue to its tail and leaves out the actions'
    // arguments. An empty result means the queue has run dry.
    std::vector<int32_t> Queued() const {
        std::vector<int32_t> codes;
        for (const SPaneAction &action : pane_->Queue().GetActionQueue()) {
            codes.push_back(action.code);
        }
        return codes;
    }
    // Only appends. The tests start the queue themselves, with RunNextAction or SkipFeedback, so
    // held media can still be set up after this call.
    void Queue(const std::vector<int32_t> &codes) {
        for (int32_t code : codes) {
            pane_->QueueAction(code);
        }
    }
    // A problem without a placing rule and a judging met exactly at `solvedAt` (never for 0).
    void Problem(int32_t stepLimit, int32_t solvedAt) {
        pane_->Model().SetMode(StadiumModel::kProblems);
        // Set is called before the reference below is taken, so the fields changed afterwards are
        // those of the problem as Set left it.
        pane_->Model().Problem().Set(pane_->Model().Problem().GetData());
        SProblemData &problem = pane_->Model().Problem().GetData();
        problem.stepLimit = stepLimit;
        problem.arrangementLetter = ' ';
        // One character for each of the 49 seats. Blanks mark no seat as fixed or counted; the
        // placing tests overwrite some of the counted ones.
        problem.fixedCells.assign(49, ' ');
        problem.countedCells.assign(49, ' ');
        problem.introMedia = 777001;
        // With solvedAt 1 the letter is 'O' and the first generation meets the judging. With 0 the
        // letter is 'N' and no generation does, which lets a run reach its step limit. The lists
        // of -1 and blanks ask nothing of any seat, so the grid's contents do not affect the
        // result.
        pane_->Model().Problem().GetJudging()->Set(
            0, solvedAt != 0 ? 'O' : 'N', solvedAt, 0, XString(""), XString(""), XString(""),
            XString(""), std::vector<int32_t>(49, -1), std::vector<char>(49, ' '));
    }
    // Moves the clock in 10 ms steps until the pane's animations have ended; the time taken.
    uint32_t UntilAnimationsEnd() {
        // The clock also drives the run's timer, so time spent here counts towards the next
        // firing. The result is a multiple of 10, is 0 when nothing is animating, and can lie just
        // under 10 ms past the true end. The limit of 10000 ms keeps an animation that does not
        // end from hanging the test.
        uint32_t waited = 0;
        while (pane_->Queue().IsAnimating() != 0 && waited < 10000) {
            host_.Advance(10);
            waited += 10;
        }
        return waited;
    }

    TestStadiumModule *stadium_ = nullptr;
    // The same pane that stadium_ hands out, seen as its recording subclass. It is a borrowed
    // pointer and is not deleted here.
    RecordingPane *pane_ = nullptr;
    std::string log_;
    // What SetDebugLogSink returned in SetUp, kept so that TearDown can put it back.
    platform::DebugLogSink previousLog_;
};

// ---- Showing a generation -------------------------------------------------------------------

struct GenerationCase {
    const char *name;
    // The grid: machines 1 to 8 placed at the first `movers` seats around seat 24.
    int32_t movers;
    // Expected bump parts beside the crowd. In the cases below, two and four movers give 1, five
    // and six give 2, and seven and eight give 3.
    size_t bumpParts;
};

std::ostream &operator<<(std::ostream &out, const GenerationCase &c) {
    return out << c.name;
}

// Adds the parameter to the run fixture, so each case gets a freshly opened Stadium.
class JStadiumPaneGenerationTest : public JStadiumPaneRunTest,
                                   public ::testing::WithParamInterface<GenerationCase> {};

TEST_P(JStadiumPaneGenerationTest, CrowdAndBumpSoundsAndOneStepMore) {
    const GenerationCase &c = GetParam();
    // Every mover heads for seat 24, so with two or more of them they all collide and none gets
    // in. Machine i + 1 takes row i of kAround: machine 1 goes down from 17, machine 2 goes up
    // from 31.
    for (int32_t i = 0; i < c.movers; ++i) {
        Always(i + 1, kAround[i][1]);
        Place(i + 1, kAround[i][0]);
    }
    // The automaton computes the generation and ShowStep then presents it. Calling the two
    // directly leaves out Play, its start sound and the timer.
    pane_->Model().GetCurrent()->Step();
    pane_->Run().ShowStep();
    ASSERT_EQ(pane_->mixes.size(), 1u) << "one sound for the generation";
    const std::vector<SMixChoice> &parts = pane_->mixes.front();
    // The crowd comes first and the bump parts follow. With five movers that makes 1 + 2 = 3 parts
    // in a single mix.
    ASSERT_EQ(parts.size(), 1 + c.bumpParts);
    EXPECT_TRUE(IsCrowd(parts.front()));
    // The loop starts at 1 to pass over the crowd. Which of the three bump ids was drawn is left
    // open, but all parts of one generation must share it.
    for (size_t i = 1; i < parts.size(); ++i) {
        EXPECT_GE(parts[i][0], 188000);
        EXPECT_LE(parts[i][0], 188002);
        EXPECT_EQ(parts[i], parts[1]) << "the bump parts carry one id";
    }
    EXPECT_EQ(pane_->Model().GetStepCount(), 1);
    // A bumping actor gets one animation however many others it collides with, so eight movers
    // give eight and the empty grid gives none.
    EXPECT_EQ(pane_->Actors().GetManager()->GetCount(), c.movers) << "each bumping actor once";
    // No further firing is accepted until this generation has finished. That holds for the empty
    // grid too, where no actor moves but the queue still counts as animating.
    EXPECT_EQ(pane_->Model().Flags().IsReadyForTick(), 0);
    EXPECT_EQ(pane_->Queue().IsAnimating(), 1);
    EXPECT_EQ(Queued(), std::vector<int32_t>{4}) << "the cells are refreshed afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, JStadiumPaneGenerationTest,
    ::testing::Values(GenerationCase{"Empty", 0, 0}, GenerationCase{"Two", 2, 1},
                      GenerationCase{"Four", 4, 1}, GenerationCase{"Five", 5, 2},
                      GenerationCase{"Six", 6, 2}, GenerationCase{"Seven", 7, 3},
                      GenerationCase{"Eight", 8, 3}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JStadiumPaneRunTest, AVanishWithoutTransitionAndABecomeStartNothing) {
    Always(1, CellAction::kVanish);
    Always(2, 153);
    Place(1, 10);
    Place(2, 20);
    pane_->Model().GetCurrent()->Step();
    // Without this check the test would also pass if the rules had not applied at all, since an
    // idle grid starts no animation either.
    ASSERT_FALSE(pane_->Model().GetCurrent()->GetActions().empty());
    pane_->Run().ShowStep();
    ASSERT_EQ(pane_->mixes.size(), 1u);
    EXPECT_EQ(pane_->mixes.front().size(), 1u) << "the crowd alone";
    EXPECT_EQ(pane_->Actors().GetManager()->GetCount(), 0);
}

TEST_F(JStadiumPaneRunTest, AnActorWithATransitionThatIsAlsoBlockedStartsOnceAndIsHeard) {
    // A table with one entry. Its 4711 is the id expected back as the second part of the mix
    // below.
    const std::string table = "FTRANS_first_1 4711 350 1 0 0 130101\n";
    InstallTransitionAnimTable(
        SClassicScriptList::Read(XTextHandle(table.data(), static_cast<int32_t>(table.size()))));
    // The same rule carries both a move and a transition, so a blocked move gives this actor two
    // reasons to be animated.
    Always(1, kRight, LookupTransitionName("FTRANS_first_1"));
    Place(1, 6); // the right edge: the move is blocked
    pane_->Model().GetCurrent()->Step();
    // Confirms that the move really was blocked. Otherwise the single animation below would say
    // nothing about the two reasons meeting in one actor.
    ASSERT_EQ(pane_->Model().GetCurrent()->GetBlocked().size(), 1u);
    pane_->Run().ShowStep();
    EXPECT_EQ(pane_->Actors().GetManager()->GetCount(), 1);
    ASSERT_EQ(pane_->mixes.size(), 1u);
    ASSERT_EQ(pane_->mixes.front().size(), 2u);
    // The part after the crowd is the transition's own sound, and no bump sound from 188000 to
    // 188002 is added for the blocked move.
    EXPECT_EQ(pane_->mixes.front()[1], (SMixChoice{4711, 0, 0, 0}));
}

// ---- Play, Step and the timer ---------------------------------------------------------------

TEST_F(JStadiumPaneRunTest, PlayStartsAtOnceAndTheNextFiringComes750MsAfterTheAnimationsEnd) {
    Always(1, kDown);
    Place(1, 3);
    pane_->HandleCommand(stadiumids::kPlayControl, nullptr);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 1);
    ASSERT_EQ(pane_->mixes.size(), 1u);
    EXPECT_GE(pane_->mixes[0][0][0], 180011) << "the start sound";
    EXPECT_LE(pane_->mixes[0][0][0], 180013);
    // The press only fills the queue. The generation is computed and shown when the posted command
    // runs, which is why the step count is looked at after the callbacks.
    EXPECT_EQ(Queued(), (std::vector<int32_t>{15, 11, 12, 36, 13, 28, 16}));
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Model().GetStepCount(), 1) << "the first generation without waiting";
    EXPECT_NE(pane_->Model().GetCurrent()->CellMachine(10), nullptr);
    EXPECT_GT(UntilAnimationsEnd(), 0u) << "the slide takes time";
    EXPECT_TRUE(Queued().empty());
    // The following generation is already computed but not yet counted: the step count stays at 1
    // until the timer fires and shows it.
    EXPECT_EQ(pane_->Model().Flags().IsNextStale(), 0) << "the next generation was computed ahead";
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 1);
    // The end of the animations was found to within 10 ms, so at most about 740 ms have passed
    // since then. The 40 ms that follow bring it to at least 770, which is past the 750.
    host_.Advance(730);
    EXPECT_EQ(pane_->Model().GetStepCount(), 1) << "not before 750 ms";
    host_.Advance(40);
    EXPECT_EQ(pane_->Model().GetStepCount(), 2);
    EXPECT_NE(pane_->Model().GetCurrent()->CellMachine(17), nullptr)
        << "the generation ahead was used";
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 2);

    pane_->HandleCommand(stadiumids::kStopControl, nullptr);
    UntilAnimationsEnd();
    RunPostedCallbacks();
    const int32_t stopped = pane_->Model().GetStepCount();
    // Four intervals of 750 ms fit into this time, so a timer left running would have raised the
    // count.
    host_.Advance(3000);
    EXPECT_EQ(pane_->Model().GetStepCount(), stopped);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    EXPECT_TRUE(pane_->IsSuspended());
}

TEST_F(JStadiumPaneRunTest, StepShowsOneGenerationAndButtonsWaitWhileTheQueueIsBusy) {
    Place(1, 3);
    pane_->HandleCommand(stadiumids::kStepControl, nullptr);
    EXPECT_EQ(pane_->Model().Flags().IsStepping(), 1);
    // Unlike Play's list, this one is enclosed by 24 and 25 and has no 28, so one generation is
    // shown and no timer continues it.
    EXPECT_EQ(Queued(), (std::vector<int32_t>{24, 15, 11, 12, 36, 13, 16, 25}));
    pane_->HandleCommand(stadiumids::kStepControl, nullptr);
    // The second press is appended as code 0 behind the first step's actions. It is not lost, and
    // the step count reaches 2 once the queue has run.
    EXPECT_EQ(Queued().back(), 0) << "a second press waits its turn";
    RunPostedCallbacks();
    UntilAnimationsEnd();
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Model().GetStepCount(), 2);
    EXPECT_EQ(pane_->Model().Flags().IsStepping(), 0);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(JStadiumPaneRunTest, PlayWhileAGenerationIsShownStartsNothing) {
    // ShowStep leaves the queue animating with its refresh still pending. Play must refuse in that
    // state, or a second generation would start on top of the one being shown.
    pane_->Run().ShowStep();
    const std::vector<int32_t> before = Queued();
    pane_->Run().Play();
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    EXPECT_EQ(Queued(), before);
}

TEST_F(JStadiumPaneRunTest, AtTheStepLimitMode2StopsAtTheNextFiringAndMode3GoesOn) {
    // Limit 2 and a judging that is never met, so nothing but the limit can end this run.
    Problem(2, 0);
    pane_->Run().Play();
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 2);
    // Each round waits 800 ms after the animations, longer than the 750 ms interval. Four rounds
    // leave time for more than two generations, so a count of 2 shows that the limit stopped the
    // run.
    for (int32_t i = 0; i < 4; ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
        host_.Advance(800);
    }
    EXPECT_EQ(pane_->Model().GetStepCount(), 2);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    EXPECT_EQ(pane_->Model().Flags().IsSolved(), 0);
    EXPECT_EQ(std::count(pane_->media.begin(), pane_->media.end(), 120020), 1)
        << "the limit's message once";

    // Playing on after the limit was reached gives run mode 3, which no longer stops there. Two
    // more rounds take the count from 2 to at least 4.
    pane_->Run().Play();
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 3);
    for (int32_t i = 0; i < 2; ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
        host_.Advance(800);
    }
    EXPECT_GE(pane_->Model().GetStepCount(), 4);
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 3);
}

// ---- The placing check ----------------------------------------------------------------------

struct PlacingCase {
    // With 'A' the placed count must equal the required one. With 'R' it must equal its negative,
    // so -2 satisfies a required 2. With a blank any count starts the run.
    char letter;
    int32_t required;
    // Signed. For a required 2 under 'R', -1 is one short (48), 0 is two short (49) and -3 is one
    // too many (50). Under 'A', being one off and being further off also have separate messages:
    // 44 and 45 below, 46 and 47 above.
    int32_t placed;
    // Machines on counted seats.
    int32_t counted;
    // The refusal's message, or 0 when the run starts.
    int32_t refusal;
};

std::ostream &operator<<(std::ostream &out, const PlacingCase &c) {
    return out << c.letter << " N=" << c.required << " n=" << c.placed << " counted " << c.counted;
}

class JStadiumPanePlacingTest : public JStadiumPaneRunTest,
                                public ::testing::WithParamInterface<PlacingCase> {};

TEST_P(JStadiumPanePlacingTest, PlayAndStepRefuseOrStart) {
    const PlacingCase &c = GetParam();
    Problem(5, 0);
    pane_->Model().Problem().GetData().arrangementLetter = c.letter;
    pane_->Model().Problem().GetData().requiredCount = c.required;
    for (int32_t i = 0; i < 3; ++i) {
        // Seats 0 to 2 count, and machine 1 stands on the first c.counted of them. With two
        // required and two placed but only one on a counted seat, the right number is still
        // refused, with 51.
        pane_->Model().Problem().GetData().countedCells[static_cast<size_t>(i)] = 'x';
        if (i < c.counted) {
            Place(1, i);
        }
    }
    // Set directly, so it may differ from what the grid holds, as with five placed and three on
    // counted seats.
    pane_->Model().SetPlacedCount(c.placed);
    // Both controls go through the same check. They share one pane, so the end of each pass has to
    // undo what the command started.
    for (int32_t command : {stadiumids::kPlayControl, stadiumids::kStepControl}) {
        SCOPED_TRACE(command);
        pane_->HandleCommand(command, nullptr);
        if (c.refusal != 0) {
            // The refusal is the only entry: no start action is queued behind it, so nothing runs
            // once the message has been spoken.
            EXPECT_EQ(Queued(), std::vector<int32_t>{c.refusal});
            EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
            EXPECT_EQ(pane_->Model().Flags().IsStepping(), 0);
            EXPECT_TRUE(pane_->mixes.empty()) << "only the spoken message";
        } else {
            EXPECT_FALSE(Queued().empty());
            EXPECT_NE(Queued(), std::vector<int32_t>{c.refusal});
        }
        RunPostedCallbacks();
        UntilAnimationsEnd();
        // Stopping the run and setting the steps back to 0 gives the Step pass the same starting
        // point as the Play pass. The mixes are cleared because a refusal expects none.
        pane_->StopRun();
        SetSteps(*pane_, 0);
        RunPostedCallbacks();
        pane_->mixes.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, JStadiumPanePlacingTest,
    ::testing::Values(PlacingCase{'A', 2, 1, 1, 44}, PlacingCase{'A', 3, 0, 0, 45},
                      PlacingCase{'A', 2, 3, 3, 46}, PlacingCase{'A', 2, 5, 3, 47},
                      PlacingCase{'A', 2, 2, 1, 51}, PlacingCase{'A', 2, 2, 2, 0},
                      PlacingCase{'R', 2, -1, 0, 48}, PlacingCase{'R', 2, 0, 0, 49},
                      PlacingCase{'R', 2, -3, 0, 50}, PlacingCase{'R', 2, -2, 0, 0},
                      PlacingCase{' ', 2, 7, 0, 0}));

// ---- Solving ---------------------------------------------------------------------------------

struct SolvedCase {
    // A nonzero flag gives the plain result: 120090 is played, and the final pattern stays hidden
    // even when the problem has one.
    int32_t resultMediaFlag;
    bool finalPattern;
    int32_t solvedMedia;
    // The media expected in order, ending with the next introduction. With a final pattern and
    // flag 0, 821001 comes twice before the solved media; a solvedMedia of 0 adds nothing.
    std::vector<int32_t> media;
};

class JStadiumPaneSolvedTest : public JStadiumPaneRunTest,
                               public ::testing::WithParamInterface<SolvedCase> {};

TEST_P(JStadiumPaneSolvedTest, ASolvedGenerationStopsTheRunAndLeadsToTheNextIntroduction) {
    const SolvedCase &c = GetParam();
    // Met by the first generation, well below the limit of 9, so the run ends by being solved.
    Problem(9, 1);
    SProblemData &problem = pane_->Model().Problem().GetData();
    problem.resultMediaFlag = c.resultMediaFlag;
    problem.solvedMedia = c.solvedMedia;
    // -1 leaves a seat without a machine in the final pattern. With all 49 at -1 the problem
    // counts as having no pattern.
    problem.finalMachines.assign(49, -1);
    problem.finalStates.assign(49, -1);
    problem.finalTransitions.assign(49, -1);
    if (c.finalPattern) {
        // The smallest pattern: machine 2 in its initial state on seat 5. Play starts with a
        // machine at seat 3 only, so a machine found on 5 afterwards comes from the pattern.
        problem.finalMachines[5] = 2;
        problem.finalStates[5] = InitialStateOf(2);
    }
    Place(1, 3);
    // Holding the introduction keeps it from ending by itself. The queue then stops in front of
    // its last entry, where the state can be examined.
    pane_->heldMedia = {777001};
    pane_->Run().Play();
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0) << "stopped at once";
    UntilAnimationsEnd();
    // Each round runs one posted command and its animations. The loop ends when a single entry is
    // left, and the limit of 10 turns a stuck queue into a failed check instead of an endless
    // test.
    for (int32_t i = 0; i < 10 && Queued().size() > 1; ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
    }
    EXPECT_EQ(Queued(), std::vector<int32_t>{16}) << "waiting for the introduction";
    EXPECT_EQ(pane_->media, c.media);
    EXPECT_EQ(pane_->hooks, (std::vector<int32_t>{1, 2})) << "the next problem fetched and set";
    EXPECT_TRUE(pane_->IsSuspended()) << "action 28 found the run stopped";
    EXPECT_EQ(pane_->Model().Flags().IsSolved(), 0);
    EXPECT_FALSE(pane_->Actions().HasBusyCursor());
    EXPECT_EQ(pane_->Actors().IsFading(), 0);
    EXPECT_EQ(pane_->Model().GetCurrent()->CellMachine(5) != nullptr,
              c.finalPattern && c.resultMediaFlag == 0)
        << "the final pattern shows when there is one and no plain result";
    // The end of the introduction is what lets the remaining 16 run.
    pane_->EndMedia();
    EXPECT_TRUE(Queued().empty());
    // More than two timer intervals. The count stays at 1 because solving ended the timer as well
    // as the run.
    host_.Advance(2000);
    EXPECT_EQ(pane_->Model().GetStepCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Results, JStadiumPaneSolvedTest,
                         ::testing::Values(SolvedCase{1, true, 0, {120090, 777001}},
                                           SolvedCase{
                                               0, true, 888002, {821001, 821001, 888002, 777001}},
                                           SolvedCase{0, false, 888002, {888002, 777001}},
                                           SolvedCase{0, false, 0, {777001}}));

TEST_F(JStadiumPaneRunTest, TheSuccessSequenceRunsToTheNextIntroductionWithNoMediaInTheArchive) {
    Problem(9, 1);
    SProblemData &problem = pane_->Model().Problem().GetData();
    problem.solvedMedia = 888002;
    problem.finalMachines.assign(49, -1);
    problem.finalStates.assign(49, -1);
    problem.finalTransitions.assign(49, -1);
    problem.finalMachines[5] = 2;
    problem.finalStates[5] = InitialStateOf(2);
    // The pane now goes through the real media path, where these ids are not found. Each one must
    // still report its end, or the queue would wait for good at the first.
    pane_->useRealMedia = true;
    Place(1, 3);
    pane_->Run().Play();
    for (int32_t i = 0; i < 10 && !Queued().empty(); ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
    }
    EXPECT_TRUE(Queued().empty());
    // The same order as in the held case with a pattern, so missing media change neither what is
    // asked for nor its sequence.
    EXPECT_EQ(pane_->media, (std::vector<int32_t>{821001, 821001, 888002, 777001}));
    EXPECT_EQ(pane_->hooks, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 0);
}

TEST_F(JStadiumPaneRunTest, AClickBetweenFireAndItsRunCommandShowsCountsAndJudgesTheGeneration) {
    Problem(9, 1);
    Place(1, 3);
    pane_->Run().Play();
    // The generation has been fired but the command that shows it is still pending. The click
    // below must arrive in exactly this gap.
    ASSERT_EQ(pane_->Queue().IsCommandPosted(), 1);
    XEvent click;
    click.SetWhere(XPoint(5, 470));
    // The click cuts the waiting feedback short but must not lose the generation. It is shown,
    // counted and judged inside this call, before any posted callback runs.
    pane_->HandleMouseDown(click);
    EXPECT_EQ(pane_->Model().GetStepCount(), 1) << "the generation was shown and counted";
    EXPECT_EQ(pane_->Model().Flags().IsSolved(), 1) << "and judged";
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    for (int32_t i = 0; i < 10 && !Queued().empty(); ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(pane_->media.back(), 777001) << "on to the next problem's introduction";
}

// ---- A press during the success show ---------------------------------------------------------

struct ShowPressCase {
    const char *name;
    // The release comes after the stopped show's end has run the queue on into the next
    // problem's introduction.
    bool lateRelease;
};

std::ostream &operator<<(std::ostream &out, const ShowPressCase &c) {
    return out << c.name;
}

// Extends the run fixture with what a press on a radio button needs, and with a way to let
// everything under way settle.
class JStadiumPaneShowPressTest : public JStadiumPaneRunTest,
                                  public ::testing::WithParamInterface<ShowPressCase> {
protected:
    void SetUp() override {
        JStadiumPaneRunTest::SetUp();
        // The free-play radio's looks, so that a press can find it.
        for (int32_t picture : {100112, 100113, 100114}) {
            fetcher_->Put(kPcxImageType, picture, Pcx(60, 20, 3));
        }
        pane_->Model().SetFirstProblemEntry(0);
    }
    // Runs posted commands and animations, and delivers the ends of the media the pane stopped,
    // until nothing is under way; held media the pane did not stop play on.
    void Settle() {
        // Each round can start new work, because a finished media may continue the queue, which
        // may post a command or animate. The rounds repeat until one finds nothing, with 20 as the
        // bound.
        for (int32_t i = 0; i < 20; ++i) {
            RunPostedCallbacks();
            UntilAnimationsEnd();
            // EndStoppedMedia stands first so that it is called in every round. When it delivers
            // an end, the loop goes round again, since that end may have moved the queue on.
            if (!pane_->EndStoppedMedia() && pane_->Queue().IsCommandPosted() == 0 &&
                pane_->Queue().IsAnimating() == 0) {
                return;
            }
        }
    }
};

// One press on Free Play while a solved problem's success show speaks: the held clue award and
// the next problem's set-up still run, the next introduction is neither waited for nor kept
// playing, and free play comes without a second press.
TEST_P(JStadiumPaneShowPressTest, OnePressOnFreePlayEntersFreePlay) {
    const ShowPressCase &c = GetParam();
    Problem(9, 1);
    pane_->Model().Problem().GetData().solvedMedia = 888002;
    // Both are held, so neither the show nor the next introduction ends unless the pane stops it
    // or the test ends it.
    pane_->heldMedia = {888002, 777001};
    Place(1, 3);
    pane_->Run().Play();
    // Runs until the queue waits for a media. The two checks after the loop make sure that this is
    // the show, with the problem still marked as solved.
    for (int32_t i = 0; i < 10 && pane_->Queue().IsWaitingForMedia() == 0; ++i) {
        RunPostedCallbacks();
        UntilAnimationsEnd();
    }
    ASSERT_EQ(pane_->media.back(), 888002) << "the show speaks";
    ASSERT_EQ(pane_->Model().Flags().IsSolved(), 1);

    FWButton *radio = pane_->Controls().GetControl(20002);
    const XRect bounds = radio->GetBoundsRect();
    XEvent press;
    // The centre of the radio's bounds, so the press hits it wherever the layout puts it.
    press.SetWhere(XPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
    pane_->HandleMouseDown(press);
    // The press installs a tracker as the current one. The test then drives it by hand with Begin
    // and End and deletes it after the release.
    XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
    ASSERT_NE(tracker, nullptr) << "the radio did not take the press";
    tracker->Begin(press);
    // In the late case the stopped show's end is delivered while the button is still down, so the
    // queue goes through the next problem's set-up and starts its introduction. In the early case
    // the release comes before that end.
    if (c.lateRelease) {
        Settle();
        ASSERT_EQ(pane_->media.back(), 777001) << "the next introduction began";
    }
    tracker->End(press);
    delete tracker;
    Settle();

    EXPECT_EQ(pane_->Model().GetMode(), StadiumModel::kFreePlay);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 0) << "nothing left speaking";
    // The hooks ran once each and in order: the press neither skipped the set-up of the next
    // problem nor repeated it.
    EXPECT_EQ(pane_->hooks, (std::vector<int32_t>{1, 2})) << "the next problem waits for later";
    EXPECT_EQ(pane_->Model().Flags().IsSolved(), 0);
    EXPECT_FALSE(pane_->Actions().HasBusyCursor());
}

INSTANTIATE_TEST_SUITE_P(Releases, JStadiumPaneShowPressTest,
                         ::testing::Values(ShowPressCase{"WhileTheShowIsStopping", false},
                                           ShowPressCase{"DuringTheNextIntroduction", true}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JStadiumPaneRunTest, AStepThatThrowsStopsTheRunWithTheGridAsItWas) {
    Always(1, kBadAction);
    Place(1, 3);
    // A copy of the whole grid, taken before the run, so a step that throws halfway can be shown
    // to have changed nothing.
    const StadiumAutomata before = *pane_->Model().GetCurrent();
    pane_->Run().Play();
    RunPostedCallbacks();
    UntilAnimationsEnd();
    RunPostedCallbacks();
    EXPECT_EQ(*pane_->Model().GetCurrent(), before);
    EXPECT_EQ(pane_->Model().GetStepCount(), 0) << "nothing shown, nothing counted";
    EXPECT_EQ(pane_->Model().Flags().GetRunMode(), 0);
    EXPECT_EQ(pane_->Model().Flags().IsStepping(), 0);
    // Readiness has to come back after the failure. If it stayed at 0, later presses would be
    // treated as if a generation were still being shown.
    EXPECT_EQ(pane_->Model().Flags().IsReadyForTick(), 1);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(pane_->IsSuspended());
    EXPECT_NE(log_.find("a step failed"), std::string::npos);

    // The same rule throws again, so this step fails too. What matters is that the stepping flag
    // is cleared and the grid is again unchanged.
    pane_->HandleCommand(stadiumids::kStepControl, nullptr);
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Model().Flags().IsStepping(), 0) << "the Step button stays usable";
    EXPECT_EQ(*pane_->Model().GetCurrent(), before);
}

TEST_F(JStadiumPaneRunTest, TheHistoryKeepsTheLastTwoGenerationsBeforeTheStep) {
    std::vector<StadiumAutomata> seen;
    for (int32_t cell : {3, 4, 5}) {
        Place(1, cell);
        seen.push_back(*pane_->Model().GetCurrent());
        // The third save pushes out the first. History1 is then the grid saved after seat 5 and
        // History2 the one after seat 4, with the count staying at 2.
        pane_->Model().SaveHistory();
    }
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 2);
    EXPECT_EQ(*pane_->Model().GetHistory1(), seen[2]);
    EXPECT_EQ(*pane_->Model().GetHistory2(), seen[1]);
}

// ---- The queue --------------------------------------------------------------------------------

TEST_F(JStadiumPaneRunTest, ImmediateActionsRunInOneCall) {
    Queue({5, 6, 10, 11, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 3, 4, 7, 8, 9, 14, 19});
    // One call works through all 21 entries, because none of them waits for media, an animation or
    // a posted command. Any that did would leave the rest queued.
    pane_->RunNextAction();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 1);
    EXPECT_EQ(pane_->Model().Flags().IsStepping(), 0);
    EXPECT_EQ(pane_->Model().Flags().IsSolved(), 0);
    EXPECT_FALSE(pane_->Actions().HasBusyCursor());
    EXPECT_EQ(pane_->hooks, std::vector<int32_t>{17});
}

struct SkipCase {
    const char *name;
    std::vector<int32_t> queued;
    // The queue after the click, whose run carried out what came first (29 waits for nothing).
    std::vector<int32_t> afterClick;
    // Expected value of IsQueueHeld: 1 when the walk met a held entry behind others, 0 when there
    // was none or when it was already at the head.
    int32_t held;
};

std::ostream &operator<<(std::ostream &out, const SkipCase &c) {
    return out << c.name;
}

class JStadiumPaneSkipTest : public JStadiumPaneRunTest,
                             public ::testing::WithParamInterface<SkipCase> {};

TEST_P(JStadiumPaneSkipTest, AClickDropsFeedbackButKeepsTheGenerationAndWhatIsHeld) {
    const SkipCase &c = GetParam();
    Queue(c.queued);
    // In the first case 40, 71, 72, 59 and 44 are dropped while 36, 13 and 4 stay. In the second
    // the walk drops 40 and 70 and stops at 31, so the 50 behind it survives although it is not
    // run.
    pane_->SkipFeedback();
    EXPECT_EQ(Queued(), c.afterClick);
    EXPECT_EQ(pane_->Queue().IsQueueHeld(), c.held);
    EXPECT_TRUE(pane_->media.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Walks, JStadiumPaneSkipTest,
    ::testing::Values(SkipCase{"NothingHeld", {29, 40, 36, 71, 13, 72, 59, 44, 4}, {36, 13, 4}, 0},
                      SkipCase{"UpToTheHeld", {29, 40, 36, 70, 31, 50, 36}, {36, 31, 50, 36}, 1},
                      SkipCase{"HeldAtTheHead", {31, 64, 2}, {31, 64, 2}, 0}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(JStadiumPaneRunTest, AHeldEntryIsKeptOnceThenPlays) {
    Queue({31, 64});
    pane_->heldMedia = {120020};
    // The skip leaves 31 at the head without playing it. The next run plays it and waits, and its
    // end brings on 64, which plays 821001.
    pane_->SkipFeedback();
    EXPECT_TRUE(pane_->media.empty());
    EXPECT_EQ(Queued(), (std::vector<int32_t>{31, 64}));
    pane_->RunNextAction();
    EXPECT_EQ(pane_->media, std::vector<int32_t>{120020});
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 1);
    pane_->EndMedia();
    EXPECT_EQ(pane_->media, (std::vector<int32_t>{120020, 821001}));
    EXPECT_TRUE(Queued().empty());
}

TEST_F(JStadiumPaneRunTest, MediaThatNobodyWaitsForNeverContinueTheQueue) {
    // 59 and 60 start their media and go straight on, while 41 starts its own and waits. One run
    // therefore starts three media and leaves 42.
    Queue({59, 60, 41, 42});
    pane_->heldMedia = {120040, 120048, 120000, 120003};
    pane_->RunNextAction();
    EXPECT_EQ(pane_->media, (std::vector<int32_t>{120040, 120048, 120000}));
    EXPECT_EQ(Queued(), std::vector<int32_t>{42});
    // The first two ends belong to media started without waiting, so the queue stays where it is.
    // The third end is the awaited one and lets 42 play.
    EXPECT_TRUE(pane_->EndMedia());
    EXPECT_TRUE(pane_->EndMedia());
    EXPECT_EQ(Queued(), std::vector<int32_t>{42}) << "'none' ends continue nothing";
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 1);
    pane_->EndMedia();
    EXPECT_EQ(pane_->media.back(), 120003);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(JStadiumPaneRunTest, TheIntroductionAfterPlacingGoesOnAtOnce) {
    Problem(5, 0);
    // Editing is switched off first because action 10 switches it on. Finding it on afterwards
    // shows that the queue got past the entry in front.
    pane_->Model().SetEditingEnabled(0);
    pane_->Model().SetPlacedCount(2);
    Queue({53, 10});
    pane_->RunNextAction();
    EXPECT_TRUE(pane_->media.empty());
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
    // With nothing placed the same action does play the problem's introduction, so the placed
    // count decides between the two outcomes.
    pane_->Model().SetPlacedCount(0);
    Queue({53});
    pane_->RunNextAction();
    EXPECT_EQ(pane_->media, std::vector<int32_t>{777001});
}

TEST_F(JStadiumPaneRunTest, MissingMediaEndAtOnceWithoutNestingTheQueue) {
    pane_->useRealMedia = true;
    pane_->stackMarks.clear();
    // 200 rounds of three entries give the 600 stack marks checked below, one for each missing
    // media.
    for (int32_t i = 0; i < 200; ++i) {
        Queue({41, 63, 31});
    }
    pane_->RunNextAction();
    EXPECT_TRUE(Queued().empty());
    ASSERT_EQ(pane_->stackMarks.size(), 600u);
    // The marks are stack positions. If each end ran the next entry from inside the previous one,
    // 600 levels would have to fit into 4096 bytes, under 7 bytes each. A small spread therefore
    // means that the queue loops instead of nesting.
    const auto [low, high] =
        std::minmax_element(pane_->stackMarks.begin(), pane_->stackMarks.end());
    EXPECT_LT(*high - *low, 4096u) << "each missing media ended at the same depth";
}

struct FullScreenCase {
    // Code 26 chooses its picture by mode, 100001 in free play and 100002 for problems. Code 35
    // shows 100002 in free play.
    int32_t code;
    int32_t mode;
    int32_t picture;
};

class JStadiumPaneFullScreenTest : public JStadiumPaneRunTest,
                                   public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(JStadiumPaneFullScreenTest, TheFullScreenPictureComesAndGoesAndTheQueueGoesOnLater) {
    const FullScreenCase &c = GetParam();
    fetcher_->Put(kPcxImageType, c.picture, Pcx(64, 48, 4));
    pane_->Model().SetMode(c.mode);
    pane_->Model().SetEditingEnabled(0);
    Queue({c.code, 10, 33});
    pane_->RunNextAction();
    XSpriteAnimation *picture = pane_->Actions().GetFullScreenPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSpriteID(), c.picture);
    EXPECT_EQ(picture->GetOrder(), 9999);
    // The queue pauses after the picture and posts a command for the rest, so the picture exists
    // between the two calls. By the time 33 has run it is gone.
    EXPECT_EQ(Queued(), (std::vector<int32_t>{10, 33})) << "after the current call";
    EXPECT_EQ(pane_->Queue().IsCommandPosted(), 1);
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
    EXPECT_EQ(pane_->Actions().GetFullScreenPicture(), nullptr);
    EXPECT_TRUE(Queued().empty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, JStadiumPaneFullScreenTest,
                         ::testing::Values(FullScreenCase{26, StadiumModel::kFreePlay, 100001},
                                           FullScreenCase{26, StadiumModel::kProblems, 100002},
                                           FullScreenCase{35, StadiumModel::kFreePlay, 100002}));

TEST_F(JStadiumPaneRunTest, AnUnknownModeThrowsAndLeavesTheEntryRemoved) {
    // A mode that is neither free play nor problems, which action 54 cannot handle.
    pane_->Model().SetMode(7);
    Queue({54, 10});
    EXPECT_THROW(pane_->RunNextAction(), CException);
    // The entry is taken off before it is carried out, so a failing one is not tried again and the
    // 10 behind it stays.
    EXPECT_EQ(Queued(), std::vector<int32_t>{10});
    pane_->Model().SetMode(StadiumModel::kFreePlay);
    pane_->RunNextAction();
    EXPECT_TRUE(Queued().empty()) << "the queue is not left locked";
}

TEST_F(JStadiumPaneRunTest, AHintFlashesTheMachinesPictureWithoutWaiting) {
    // The 10 here is an argument and names the actor that flashes. The 10 queued on the next line
    // is the action that enables editing.
    pane_->QueueAction(37, 10, 3);
    pane_->QueueAction(10);
    pane_->Model().SetEditingEnabled(0);
    pane_->RunNextAction();
    EXPECT_TRUE(pane_->Actors().Get(10)->IsVisible());
    EXPECT_EQ(pane_->Actors().GetManager()->GetCount(), 1);
    // Action 10 ran in the same call although the flash is still going, so the hint's animation
    // does not hold up the queue.
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
    EXPECT_EQ(pane_->Queue().IsAnimating(), 0);
}

TEST_F(JStadiumPaneRunTest, ARunCommandWhileMediaPlaysLeavesTheQueueToTheMediasEnd) {
    pane_->heldMedia = {120000};
    Queue({41, 10});
    pane_->Model().SetEditingEnabled(0);
    pane_->RunNextAction();
    // Posts a run command while 41 still waits for its media. If that command went on with the
    // queue, 10 would run early and the later end of the media would continue the queue a second
    // time.
    pane_->RunQueueLater();
    RunPostedCallbacks();
    EXPECT_EQ(Queued(), std::vector<int32_t>{10}) << "one completion per waiting action";
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 0);
    pane_->EndMedia();
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
}

TEST_F(JStadiumPaneRunTest, WhileLeavingNothingContinuesTheQueue) {
    pane_->heldMedia = {120000};
    Queue({41, 10});
    pane_->Model().SetEditingEnabled(0);
    pane_->RunNextAction();
    // Set while the media is still being waited for, so both ways of continuing, the media's end
    // and a posted command, are tried after the leaving has begun.
    pane_->Model().Visit().SetLeaving(1);
    pane_->EndMedia();
    pane_->RunQueueLater();
    RunPostedCallbacks();
    EXPECT_EQ(Queued(), std::vector<int32_t>{10});
    // The end of the media is still taken note of: the waiting is over, though the 10 behind it is
    // not run.
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 0);
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 0);
}

TEST_F(JStadiumPaneRunTest, FadesOfMissingPicturesAreSkippedAndTheQueueGoesOn) {
    Place(1, 3);
    Place(2, 4);
    // Only machine 2 gets a picture for its state. Machine 1 has none to fade, and that must
    // neither fail nor be counted as a running fade.
    fetcher_->Put(kPcxImageType, StateMediaId(InitialStateOf(2)), Pcx(20, 20, 3));
    Queue({72, 10});
    pane_->Model().SetEditingEnabled(0);
    pane_->RunNextAction();
    EXPECT_EQ(pane_->Actors().IsFading(), 1);
    EXPECT_EQ(pane_->Actors().GetManager()->GetCount(), 2)
        << "only the pictures that exist: machine 2 on its seat and in the palette";
    // The 10 behind the fade runs only after the fades have ended, so the clock has to move before
    // the posted command can finish the queue.
    UntilAnimationsEnd();
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Actors().IsFading(), 0);
    EXPECT_EQ(pane_->Model().IsEditingEnabled(), 1);
}

} // namespace
