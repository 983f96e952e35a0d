/*
 * Drives an open stadium pane through its set-up, presses, drags and action queue, and checks the
 * model, actors and controls left behind. The fixture puts pictures in the fetcher, opens the
 * stadium and then readies the model for editing in free play with kind 1; tests change one of
 * these conditions at a time. Most mouse tests go through Drag, which hands the press to the pane
 * and then steps the resulting tracker by hand, so no message loop is needed. Results are read
 * back as plain numbers: machines from the model's cells, spoken hints from the queue's codes.
 */
#include "activities/stadium/JStadiumPane.h"

#include "activities/services/pieces/FOdometer.h"
#include "activities/services/slides/GrossSlide.h"

#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/display/XTracker.h"
#include "game/FWAmbientAnimMgr.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "tests/support/CurrentLayer.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace stadpanetest;

namespace {

// Must lie outside the grid's cell rectangles: a drop here takes a seat's machine away and places
// nothing from the palette.
constexpr XPoint kOffGrid{620, 20};

// Whole-number division drops the half: edges at 9 and 40 give 24, which is still inside.
XPoint Middle(const XRect &rect) {
    return XPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// Holds one open stadium per test through plain pointers that the class does not delete. A test
// that opens a second stadium reassigns stadium_ only, so pane_ still refers to the first pane
// from then on.
class JStadiumPaneTest : public StadiumScene {
protected:
    void SetUp() override {
        StadiumScene::SetUp();
        // The pictures go in before OpenStadium, so a lookup made while the pane sets itself up
        // already finds them.
        fetcher_->Put(kPcxImageType, stadiumids::kBackground, Pcx(640, 480, 11));
        // Exit (normal) and Step (normal and dimmed) have pictures, so tips and clicks find them.
        for (int32_t id : {100122, 100253, 100256}) {
            fetcher_->Put(kPcxImageType, id, Pcx(30, 20, 9));
        }
        // The odometer's digits 0 to 9 and its blank.
        for (int32_t id = 140000; id <= 140010; ++id) {
            fetcher_->Put(kPcxImageType, id, Pcx(12, 16, 9));
        }
        stadium_ = OpenStadium();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use pane_
        // without checking it.
        ASSERT_NE(stadium_, nullptr);
        pane_ = stadium_->GetPane();
        // Drags depend on these settings: with editing off a press starts none, and with kind 0
        // the palette yields no machine.
        pane_->Model().SetEditingEnabled(1);
        pane_->Model().SetKind(1);
        pane_->Model().SetMode(StadiumModel::kFreePlay);
    }

    // Points are taken from the pane's own grids, so the presses follow if the layout moves.
    XPoint Cell(int32_t cell) const { return Middle(pane_->Stage().CellGrid().CellRect(cell)); }
    XPoint Slot(int32_t slot) const { return Middle(pane_->Stage().PaletteGrid().CellRect(slot)); }
    static XEvent At(const XPoint &p) {
        XEvent event;
        event.SetWhere(p);
        return event;
    }
    // A press at `from`, a move and a release at `to`; whether a drag started.
    bool Drag(const XPoint &from, const XPoint &to) {
        // Begin gets the same press the pane saw, and the release repeats the last move's point,
        // so the drop lands exactly at `to`.
        const XEvent press = At(from);
        pane_->HandleMouseDown(press);
        XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
        // No tracker is how a refused press shows itself; `to` is then never used.
        if (tracker == nullptr) {
            return false;
        }
        tracker->Begin(press);
        tracker->Continue(At(to));
        tracker->End(At(to));
        // Whoever steps the tracker also deletes it. The current tracker must read null again
        // afterwards, because the next refused press is recognised by that null alone.
        delete tracker;
        return true;
    }
    // An empty cell reads as -1, so expectations can compare numbers without handling a null
    // machine.
    int32_t MachineAt(int32_t cell) const {
        const FSM *machine = pane_->Model().GetCurrent()->CellMachine(cell);
        return machine != nullptr ? machine->GetMachine() : -1;
    }
    // Copies the codes in queue order; nothing is run or removed, so a test may look repeatedly.
    std::vector<int32_t> Queued() const {
        std::vector<int32_t> codes;
        for (const SPaneAction &action : pane_->Queue().GetActionQueue()) {
            codes.push_back(action.code);
        }
        return codes;
    }
    // Switches to problem mode with a limit of 5 steps and all six palette slots on offer. The
    // letter decides what a seat's machine does when dropped on an empty cell: with 'A' it moves,
    // with 'R' it stays where it was.
    void Problem(char letter, int32_t fixedCell = -1) {
        pane_->Model().SetMode(StadiumModel::kProblems);
        pane_->Model().Problem().Set(pane_->Model().Problem().GetData());
        // Fetched after Set, so the edits below go into the data the problem holds from then on.
        SProblemData &problem = pane_->Model().Problem().GetData();
        problem.arrangementLetter = letter;
        problem.stepLimit = 5;
        problem.paletteSlots = {1, 1, 1, 1, 1, 1};
        // The default of -1 fixes no seat; without this test the cast would turn it into a huge
        // index.
        if (fixedCell >= 0) {
            problem.fixedCells[static_cast<size_t>(fixedCell)] = 'x';
        }
    }

    TestStadiumModule *stadium_ = nullptr;
    JStadiumPane *pane_ = nullptr;
};

// ---- Set-up ---------------------------------------------------------------------------------

TEST_F(JStadiumPaneTest, SetUpPlacesTheControlsInTheirFirstStatesWithTheirTips) {
    for (const stadiumlayout::ControlLayout &layout : stadiumlayout::kMainControls) {
        FWButton *control = pane_->Controls().GetControl(layout.command);
        ASSERT_NE(control, nullptr) << layout.command;
        EXPECT_EQ(control->GetPosition(), layout.position) << layout.command;
    }
    // A few places from the layout, against a slip in the table.
    EXPECT_EQ(pane_->Controls().GetControl(20001)->GetPosition(), XPoint(9, 428));
    EXPECT_EQ(pane_->Controls().GetControl(20022)->GetImages().alternate, 100247);
    EXPECT_EQ(pane_->Controls().GetControl(20015)->GetPosition(), XPoint(16, 5));
    // The groups' last members end selected (and are remembered while dimmed).
    pane_->Controls().GetModeGroup()->EnableAll(false);
    pane_->Controls().GetKindGroup()->EnableAll(false);
    EXPECT_EQ(pane_->Controls().GetModeGroup()->GetSelected(), pane_->Controls().GetControl(20003));
    EXPECT_EQ(pane_->Controls().GetKindGroup()->GetSelected(), pane_->Controls().GetControl(20015));
    // Every control but the problem button has a tip.
    EXPECT_EQ(pane_->Stage().GetToolTips()->GetTipCount(), 20);
    EXPECT_TRUE(pane_->Stage().GetToolTips()->IsEnabled());
    // The exit's tip is on, the Step's off.
    CToolTipManager &tips = *pane_->Stage().GetToolTips();
    // The tip manager is asked in window coordinates while a control's bounds are in the pane's,
    // hence the conversion. A tip that is registered but switched off is not found.
    const auto tipOn = [&](int32_t command) {
        const XRect bounds = pane_->Controls().GetControl(command)->GetBoundsRect();
        return tips.FindTipAt(pane_->LocalToWindow(Middle(bounds))) != nullptr;
    };
    EXPECT_TRUE(tipOn(20001));
    // Step has a picture in this fixture, so its bounds are not empty and the missing tip can only
    // mean that it is off.
    EXPECT_FALSE(tipOn(20004));
}

TEST_F(JStadiumPaneTest, SetUpLeavesAnEmptyGridHiddenActorsAndTheRest) {
    EXPECT_EQ(pane_->Model().GetStepCount(), 0);
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 0);
    // GetPicture hands out a reference of its own.
    XImageResource *background = pane_->Stage().GetBackgroundLayer()->GetPicture();
    EXPECT_NE(background, nullptr);
    // EXPECT_NE lets the test go on after a null, so the release needs a check of its own.
    if (background != nullptr) {
        background->Release();
    }
    for (int32_t cell = 0; cell < stadiumlayout::kCellCount; ++cell) {
        SManagedClassicAnimation *actor = pane_->Actors().Get(cell);
        ASSERT_NE(actor, nullptr);
        EXPECT_FALSE(actor->IsVisible());
        // The order follows the cell number, so cell 12 has 112.
        EXPECT_EQ(actor->GetOrder(), 100 + cell);
        EXPECT_EQ(MachineAt(cell), -1);
    }
    EXPECT_FALSE(pane_->Controls().GetHintSprite()->IsVisible());
    EXPECT_NE(pane_->Actors().GetManager(), nullptr);
    EXPECT_EQ(pane_->GetAmbientManager()->GetEntryCount(), 3);
    // The qualified name asks the pane's timer base, so this is about the pane's own timer and not
    // about a control or actor.
    EXPECT_TRUE(pane_->XTimer::IsSuspended());
    EXPECT_EQ(pane_->SetUps().GetFolder(),
              XDirSpec(GetKidTracker()->GetCurrentUserFolder(), XString("Stadium")));
    EXPECT_EQ(pane_->SetUps().GetNameText()->ToXString(), XString("Set-up"));
    EXPECT_EQ(pane_->SetUps().GetExtensionText()->ToXString(), XString("std"));
}

// The odometer shows the step count: three digits at (64, 182), leading zeros blank, so a fresh
// pane shows one 0 at the right.
TEST_F(JStadiumPaneTest, TheOdometerShowsTheStepCount) {
    const FOdometer *odometer = pane_->Stage().GetOdometer();
    ASSERT_NE(odometer, nullptr);
    ASSERT_EQ(odometer->GetDigitCount(), 3);
    // Digit 0 is the units, so the loop runs from the highest index down to give the text as it is
    // read. Sprites 140000 to 140009 become '0' to '9' and the blank becomes '_': 12 steps show
    // 140010, 140001, 140002, which reads "_12".
    const auto shown = [odometer] {
        std::string text;
        for (int32_t i = odometer->GetDigitCount() - 1; i >= 0; --i) {
            const int32_t id = odometer->GetDigit(i)->GetSpriteID();
            text += id == 140010 ? '_' : static_cast<char>('0' + id - 140000);
        }
        return text;
    };
    EXPECT_EQ(shown(), "__0");
    // Starts at the screen's width so that the first digit replaces it. Taking the smallest left
    // edge avoids assuming which index stands leftmost.
    int32_t left = 640;
    for (int32_t i = 0; i < odometer->GetDigitCount(); ++i) {
        left = std::min(left, odometer->GetGrid().CellRect(i).left);
        EXPECT_EQ(odometer->GetGrid().CellRect(i).top, 182);
    }
    EXPECT_EQ(left, 64);
    SetSteps(*pane_, 12);
    EXPECT_EQ(pane_->Model().GetStepCount(), 12);
    EXPECT_EQ(shown(), "_12");
    SetSteps(*pane_, 0);
    EXPECT_EQ(shown(), "__0");
}

TEST_F(JStadiumPaneTest, WithToolTipsOffTheTipsAreRegisteredButNoneShows) {
    // The cursor rests on the exit button, whose tip is on.
    const auto restOnExit = [](JStadiumPane *pane) {
        CToolTipManager *tips = pane->Stage().GetToolTips();
        tips->OnCursorMoved(
            pane->LocalToWindow(Middle(pane->Controls().GetControl(20001)->GetBoundsRect())));
        tips->ShowTip();
        return tips->IsShown();
    };
    // Proves that the helper can make a tip appear; without this the false at the end would say
    // nothing about the preference.
    EXPECT_TRUE(restOnExit(pane_)) << "with tips on, the tip shows";

    app_->InstallModule(new IslandModule(&window_));
    // Written before the second stadium opens, so that its set-up finds tips turned off. The
    // temporary object is enough, as the setting outlives it.
    CAdultPrefs().SetEnableToolTips(0);
    stadium_ = OpenStadium();
    ASSERT_NE(stadium_, nullptr);
    CToolTipManager *tips = stadium_->GetPane()->Stage().GetToolTips();
    EXPECT_EQ(tips->GetTipCount(), 20);
    EXPECT_FALSE(tips->IsEnabled());
    EXPECT_FALSE(restOnExit(stadium_->GetPane()));
}

TEST_F(JStadiumPaneTest, TheSetUpFolderStaysInsideTheChildsFolder) {
    app_->InstallModule(new IslandModule(&window_));
    auto *first = new restest::MemoryFetcher();
    // The added fetcher's text wins over the scene's own for this id, so it needs to hold nothing
    // else.
    first->Put(kText, stadiumids::kSetUpFolderText, "../../elsewhere");
    AddResourceFetcher(first);
    stadium_ = OpenStadium();
    ASSERT_NE(stadium_, nullptr);
    // Slashes become underscores and dots stay, so "../../elsewhere" ends as the single folder
    // name ".._.._elsewhere" beneath the current user's folder instead of climbing out of it.
    EXPECT_EQ(stadium_->GetPane()->SetUps().GetFolder(),
              XDirSpec(GetKidTracker()->GetCurrentUserFolder(), XString(".._.._elsewhere")));
}

class JStadiumPaneBareTest : public StadiumScene {
protected:
    void SetUp() override {
        // Cleared before the base SetUp runs, so that the scene is built without its texts.
        withTexts_ = false;
        StadiumScene::SetUp();
    }
};

TEST_F(JStadiumPaneBareTest, MissingTextsReadAsTheEnginesLineAndAMissingPictureShowsNothing) {
    TestStadiumModule *stadium = OpenStadium();
    ASSERT_NE(stadium, nullptr);
    JStadiumPane *pane = stadium->GetPane();
    EXPECT_EQ(pane->Stage().GetBackgroundLayer()->GetPicture(), nullptr);
    // A missing text does not stop the pane from opening: the engine's error line is taken as the
    // text itself, and below it even becomes the folder's name.
    EXPECT_EQ(pane->SetUps().GetNameText()->ToXString(),
              XString("Couldn't find text resource #180011"));
    EXPECT_EQ(pane->SetUps().GetExtensionText()->ToXString(),
              XString("Couldn't find text resource #180012"));
    EXPECT_EQ(pane->SetUps().GetFolder(), XDirSpec(GetKidTracker()->GetCurrentUserFolder(),
                                                   XString("Couldn't find text resource #180010")));
    // Without a picture the button has no width, so a point taken from its bounds would not lie on
    // it. That is why the main fixture supplies pictures for the controls it presses.
    EXPECT_FALSE(pane->Controls().GetControl(20001)->GetBoundsRect().Width() > 0);
}

// ---- Drags ----------------------------------------------------------------------------------

struct DropCase {
    // Also becomes the test's name through the suite's last argument, so it must be unique and may
    // hold only characters GoogleTest accepts in a name.
    const char *name;
    // Only the value of kProblems has an effect; with any other the test stays in the free play
    // that SetUp chose.
    int32_t mode;
    // Read in problem mode only; free-play rows leave it 0.
    char letter;
    // Steps already run when the drag starts. Above 0, a problem refuses changes and free play
    // allows them with a hint.
    int32_t steps;
    bool fromPalette;
    int32_t toCell; // -1: off the grid
    // Expected after the drop: machines at cells 10 and 11 (before: 3 at 10, 11 empty; the
    // palette gives machine 2 from slot 1), the change of the placed count, queued actions.
    int32_t at10;
    int32_t at11;
    int32_t placedChange;
    std::vector<int32_t> queued;
};

// GoogleTest finds this by argument type and prints the case's name in a failure in place of its
// raw bytes.
void PrintTo(const DropCase &c, std::ostream *out) {
    *out << c.name;
}

class JStadiumPaneDropTest : public JStadiumPaneTest,
                             public ::testing::WithParamInterface<DropCase> {};

TEST_P(JStadiumPaneDropTest, DropFollowsTheRules) {
    const DropCase &c = GetParam();
    // Placing goes straight into the model, past the pane, so RefreshCells has to bring the actors
    // in line before the visibility check at the end can mean anything.
    pane_->Model().GetCurrent()->PlaceMachine(3, 10);
    pane_->RefreshCells();
    if (c.mode == StadiumModel::kProblems) {
        Problem(c.letter);
    }
    // Set last, after the machine and the problem are in place, so that the drag starts from
    // exactly this count.
    SetSteps(*pane_, c.steps);
    const int32_t placedBefore = pane_->Model().GetPlacedCount();
    // A drag must start in every row, even those where a problem has already run steps: there the
    // refusal comes at the drop, not at the press.
    ASSERT_TRUE(Drag(c.fromPalette ? Slot(1) : Cell(10), c.toCell < 0 ? kOffGrid : Cell(c.toCell)));
    EXPECT_EQ(MachineAt(10), c.at10);
    EXPECT_EQ(MachineAt(11), c.at11);
    EXPECT_EQ(pane_->Model().GetPlacedCount() - placedBefore, c.placedChange);
    // A drop that changes the grid puts the count back to 0. A move leaves the placed count alone,
    // so machine 3 arriving at cell 11 is tested as well. After 2 steps, a free move gives 0 while
    // a refused palette drop in a problem keeps 2.
    EXPECT_EQ(pane_->Model().GetStepCount(), c.placedChange != 0 || c.at11 == 3 ? 0 : c.steps);
    EXPECT_EQ(Queued(), c.queued);
    EXPECT_EQ(pane_->Drag().GetSprite(), nullptr);
    // The actor must be showing again when its machine stayed or was put back, and hidden once the
    // cell is empty.
    EXPECT_EQ(pane_->Actors().Get(10)->IsVisible(), c.at10 != -1);
}

const std::vector<int32_t> kNone;
// This code is 54; the click test below queues that number and compares the queue with this list.
const std::vector<int32_t> kTaken = {stadiumids::kSeatTaken};
const std::vector<int32_t> kStartedProblem = {stadiumids::kRunStartedInProblem};
const std::vector<int32_t> kStartedFree = {stadiumids::kRunStartedInFreePlay};

// Neighbouring rows mostly differ in one condition, so a failing name points at one rule. After
// steps in a problem, dropping on another cell is refused with a hint, but putting a machine back
// on its own seat is silent. 'R' blocks a move between seats yet still lets a machine leave the
// grid.
INSTANTIATE_TEST_SUITE_P(
    Drops, JStadiumPaneDropTest,
    ::testing::Values(
        DropCase{"PaletteToEmpty", 0, 0, 0, true, 11, 3, 2, 1, kNone},
        DropCase{"PaletteToOccupied", 0, 0, 0, true, 10, 3, -1, 0, kTaken},
        DropCase{"PaletteOffTheGrid", 0, 0, 0, true, -1, 3, -1, 0, kNone},
        DropCase{"BackOnItsOwnSeat", 0, 0, 0, false, 10, 3, -1, 0, kNone},
        DropCase{"SeatOffTheGrid", 0, 0, 0, false, -1, -1, -1, -1, kNone},
        DropCase{"SeatToEmpty", 0, 0, 0, false, 11, -1, 3, 0, kNone},
        DropCase{"FreeAfterStepsMovesAndHints", 0, 0, 2, false, 11, -1, 3, 0, kStartedFree},
        DropCase{"ProblemAddMoves", 1, 'A', 0, false, 11, -1, 3, 0, kNone},
        DropCase{"ProblemRemoveStays", 1, 'R', 0, false, 11, 3, -1, 0, kNone},
        DropCase{"ProblemRemoveOffTheGrid", 1, 'R', 0, false, -1, -1, -1, -1, kNone},
        DropCase{"ProblemPaletteToEmpty", 1, 'A', 0, true, 11, 3, 2, 1, kNone},
        DropCase{"ProblemAfterStepsFromPalette", 1, 'A', 2, true, 11, 3, -1, 0, kStartedProblem},
        DropCase{"ProblemAfterStepsFromSeat", 1, 'A', 2, false, 11, 3, -1, 0, kStartedProblem},
        DropCase{"ProblemAfterStepsOwnSeat", 1, 'A', 2, false, 10, 3, -1, 0, kNone}),
    [](const ::testing::TestParamInfo<DropCase> &param) { return param.param.name; });

TEST_F(JStadiumPaneTest, TheSpokenHintsAfterTheRunStartedComeOnce) {
    // Each press skips what the last drop queued, so collect every drop's answers.
    std::vector<int32_t> heard;
    // Returns nothing, as ASSERT needs; a failed assertion leaves only this lambda, and the test
    // goes on with the next drop.
    const auto drag = [&](const XPoint &from, const XPoint &to) {
        ASSERT_TRUE(Drag(from, to));
        const std::vector<int32_t> queued = Queued();
        heard.insert(heard.end(), queued.begin(), queued.end());
    };
    for (int32_t cell : {20, 21, 22}) {
        // Needed before each drop, because a successful one puts the count back to 0 and the hint
        // depends on steps having been run.
        SetSteps(*pane_, 2);
        drag(Slot(0), Cell(cell));
    }
    EXPECT_EQ(heard, kStartedFree) << "56 once in free play";
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 3);

    heard.clear();
    pane_->Model().GetCurrent()->PlaceMachine(3, 30);
    Problem('A');
    // Once is enough here: the three drops are refused, and a refused drop leaves the count at 2.
    SetSteps(*pane_, 2);
    drag(Cell(30), kOffGrid);
    drag(Cell(30), Cell(31));
    // Cell 20 still holds a machine from the first half, yet the seat-taken code is not queued:
    // the refusal for a started run comes first.
    drag(Cell(30), Cell(20));
    EXPECT_EQ(heard, kStartedProblem) << "55 once from the seats";
    EXPECT_EQ(MachineAt(30), 3);
    EXPECT_EQ(pane_->Model().GetStepCount(), 2);
}

TEST_F(JStadiumPaneTest, FixedSeatsAndClosedStatesStartNoDrag) {
    pane_->Model().GetCurrent()->PlaceMachine(3, 10);
    pane_->Model().GetCurrent()->PlaceMachine(4, 12);
    pane_->Run().ResetRun();
    Problem('A', 10);
    EXPECT_FALSE(Drag(Cell(10), Cell(11))) << "a fixed seat";
    // Dropping on its own seat proves that a drag can start while leaving machine 4 at cell 12 for
    // the refusals that follow.
    EXPECT_TRUE(Drag(Cell(12), Cell(12))) << "an open seat";
    pane_->Model().Problem().GetData().paletteSlots = {0, 1, 1, 1, 1, 1};
    EXPECT_FALSE(Drag(Slot(0), Cell(11))) << "a slot the problem does not offer";
    EXPECT_FALSE(Drag(Cell(11), Cell(12))) << "an empty seat";
    // Slot 1 is still offered by the problem, so the kind alone explains this refusal.
    pane_->Model().SetKind(0);
    EXPECT_FALSE(Drag(Slot(1), Cell(11))) << "no palette yet";
    pane_->Model().SetKind(1);
    pane_->Model().Flags().SetRunMode(1);
    EXPECT_FALSE(Drag(Cell(12), Cell(11))) << "while running";
    // Each condition is undone before the next is set, so every refusal has a single cause.
    pane_->Model().Flags().SetRunMode(0);
    pane_->Model().SetEditingEnabled(0);
    EXPECT_FALSE(Drag(Cell(12), Cell(11))) << "editing off";
    EXPECT_EQ(MachineAt(12), 4);
    EXPECT_TRUE(pane_->Actors().Get(12)->IsVisible());
}

TEST_F(JStadiumPaneTest, TheDraggedPictureKeepsTheCentreOffsetFromTheMouse) {
    const XEvent press = At(Slot(2));
    pane_->HandleMouseDown(press);
    XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
    ASSERT_NE(tracker, nullptr);
    tracker->Begin(press);
    ASSERT_NE(pane_->Drag().GetSprite(), nullptr);
    EXPECT_EQ(pane_->Drag().GetSprite()->GetOrder(), 149);
    // Begin puts the picture exactly over the slot, so it does not jump before the first move.
    EXPECT_EQ(pane_->Drag().GetSprite()->GetPosition(), pane_->Stage().PaletteGrid().Anchor(2));
    for (XPoint p : {XPoint(300, 200), XPoint(10, 470), XPoint(639, 0)}) {
        tracker->Continue(At(p));
        // The offset is constant and the result is not clamped to the screen: (300, 200) gives
        // (244, 133), and (10, 470) gives (-46, 403).
        EXPECT_EQ(pane_->Drag().GetSprite()->GetPosition(), p - XPoint(56, 67));
    }
    tracker->End(At(kOffGrid));
    delete tracker;
    EXPECT_EQ(pane_->Drag().GetSprite(), nullptr);
}

// The grow slide's topic list follows the mouse with a tracker of the pane below: a drag on it
// picks a level and starts no machine drag (it once asked for machine -1's picture).
TEST_F(JStadiumPaneTest, ADragOnTheGrowSlidesTopicsPicksALevelAndMovesNoMachine) {
    auto *slide = new GrossSlide(testsupport::CurrentLayer(), kAnyGrowSlide, 12, nullptr, 1, 0,
                                 &pane_->GrowSlide());
    // Topic rows are 12 high and start 7 down, and the 3 lands inside a row rather than on its
    // edge. A y of 58 falls in row 4 and a y of 82 in row 6, the two levels expected below.
    const XPoint from = GrossSlide::kTopicsPosition + XPoint(10, 7 + 12 * 4 + 3);
    const XPoint to = GrossSlide::kTopicsPosition + XPoint(10, 7 + 12 * 6 + 3);
    pane_->HandleMouseDown(At(from));
    XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_NO_THROW({
        tracker->Begin(At(from));
        EXPECT_EQ(slide->GetLevel(), 4);
        tracker->Continue(At(to));
        tracker->End(At(to));
    });
    delete tracker;
    EXPECT_EQ(slide->GetLevel(), 6);
    EXPECT_EQ(pane_->Drag().GetSprite(), nullptr);
    EXPECT_TRUE(Queued().empty());
    // The slide goes after the tracker, whose calls change the slide's level.
    delete slide;
}

TEST_F(JStadiumPaneTest, AClickSkipsFeedbackButNotAtTheStepLimitOnTheStepControl) {
    FWButton *step = pane_->Controls().GetControl(stadiumids::kStepControl);
    // An empty rectangle has no usable middle, so the control's position stands in for it.
    const XPoint onStep =
        step->GetBoundsRect().IsEmpty() ? step->GetPosition() : Middle(step->GetBoundsRect());
    Problem('A');
    // Five is the limit that Problem sets, so the press on Step finds no step left to run.
    SetSteps(*pane_, 5);
    pane_->QueueAction(54);
    pane_->HandleMouseDown(At(onStep));
    EXPECT_EQ(Queued(), kTaken) << "the step limit: nothing at all";
    SetSteps(*pane_, 4);
    // 54 is still queued from the first press. The second press, one step below the limit, drops
    // it and stops at 31, so 60 behind it stays too.
    pane_->QueueAction(31);
    pane_->QueueAction(60);
    pane_->HandleMouseDown(At(onStep));
    EXPECT_EQ(Queued(), (std::vector<int32_t>{31, 60})) << "feedback skipped up to the held one";
    EXPECT_EQ(pane_->Queue().IsQueueHeld(), 0)
        << "the click's own run left the held entry at the head";
}

TEST_F(JStadiumPaneTest, AClickOnTheHostPutsItsHintFirstAndTheQueueRunCommandArrives) {
    // The cast holds only because the test module creates a RecordingPane; it gives access to the
    // media the pane was asked for.
    auto *pane = static_cast<RecordingPane *>(pane_);
    pane_->QueueAction(54);
    // With no machine placed, the click puts 43 ahead of the waiting 54 and leaves both queued.
    pane_->OnSequenceAnimClick();
    EXPECT_EQ(Queued(), (std::vector<int32_t>{43, 54})) << "nothing placed yet: not started";
    EXPECT_TRUE(pane->media.empty());
    ASSERT_TRUE(Drag(Slot(0), Cell(3)));
    EXPECT_TRUE(Queued().empty()) << "the press dropped the spoken feedback";
    // Listing the media as held keeps the queue waiting for it, which the last check of this part
    // sees.
    pane->heldMedia = {120049};
    pane_->OnSequenceAnimClick();
    EXPECT_EQ(pane->media, std::vector<int32_t>{120049}) << "something placed; started at once";
    EXPECT_EQ(pane_->Queue().IsWaitingForMedia(), 1);

    // Posting only raises the flag; the queue's command arrives when the posted callbacks run, and
    // that lowers it again.
    pane_->RunQueueLater();
    EXPECT_EQ(pane_->Queue().IsCommandPosted(), 1);
    RunPostedCallbacks();
    EXPECT_EQ(pane_->Queue().IsCommandPosted(), 0);
}

TEST(JStadiumPaneMachines, MachinePicturesCoverTheTwelveMachines) {
    // The picture is 100209 plus the machine number, so 1 gives 100210 and 12 gives 100221; a
    // number past the last machine throws instead of returning a neighbouring picture.
    EXPECT_EQ(StadiumModel::MachinePicture(1), 100210);
    EXPECT_EQ(StadiumModel::MachinePicture(12), 100221);
    EXPECT_THROW(StadiumModel::MachinePicture(13), CException);
}

TEST_F(JStadiumPaneTest, PaletteMachineByKindSlotAndMode) {
    // Each kind covers six machines: six times (kind - 1), plus the slot, plus 1. Kind 2 with slot
    // 5 gives 6 + 5 + 1 = 12. Kinds 0 and 3 have no palette and give -1.
    EXPECT_EQ(pane_->Model().PaletteMachine(1, 0), 1);
    EXPECT_EQ(pane_->Model().PaletteMachine(1, 5), 6);
    EXPECT_EQ(pane_->Model().PaletteMachine(2, 0), 7);
    EXPECT_EQ(pane_->Model().PaletteMachine(2, 5), 12);
    EXPECT_EQ(pane_->Model().PaletteMachine(0, 2), -1);
    EXPECT_EQ(pane_->Model().PaletteMachine(3, 2), -1);
    Problem('A');
    pane_->Model().Problem().GetData().paletteSlots = {0, 1, 0, 0, 0, 1};
    // In a problem a closed slot gives -1 even for a valid kind, while slot 1, which is open,
    // still gives 8.
    EXPECT_EQ(pane_->Model().PaletteMachine(2, 0), -1);
    EXPECT_EQ(pane_->Model().PaletteMachine(2, 1), 8);
    // An unknown mode throws rather than being treated as free play.
    pane_->Model().SetMode(7);
    EXPECT_THROW(pane_->Model().PaletteMachine(1, 1), CException);
    // Back to a known mode, so that tear-down does not run under one that throws.
    pane_->Model().SetMode(StadiumModel::kFreePlay);
}

} // namespace
