// A walk through the Stadium on the sample archive, headless, as a child would take it: from the
// island's Stadium location into the first problems, each set up as its hints say and played,
// then free play with a run, a sample, a saved and reopened set-up, the guide, and back to the
// island. Its screens are kept as PNG pictures (stadium-frames beside the test program, or
// $HARROW_FRAMES_DIR) for a person to look at.

#include "activities/stadium/FSM.h"
#include "activities/stadium/JStadiumModule.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/StadiumAutomata.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/MRollover.h"
#include "framework/display/XTracker.h"
#include "game/FWButton.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/game/IslandGameScene.h"
#include "tests/support/FrameSaver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr XPoint kOffGrid{620, 20};
// The file dialogs stand in the middle of the screen; the centre of their table's first cell.
constexpr XPoint kDialogAt{150, 15};
constexpr XPoint kFirstCell{11 + 36, 85 + 36};

XPoint Middle(const XRect &rect) {
    return XPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

class StadiumWalkTest : public gametest::IslandGameScene<FFarwindApp> {
protected:
    void SetUp() override {
        IslandGameScene::SetUp();
        moveHostMouse_ = true;
        previousMaker_ = FFarwindApp::SetModuleMaker(
            FFarwindApp::kStadiumModule,
            [](XWindow *window) -> XModule * { return new JStadiumModule(window); });
    }
    void TearDown() override {
        IslandGameScene::TearDown();
        FFarwindApp::SetModuleMaker(FFarwindApp::kStadiumModule, previousMaker_);
    }

    static JStadiumPane *Stadium() { return dynamic_cast<JStadiumPane *>(GetCurrentPane()); }
    void Press(int32_t command) {
        FWButton *button = Stadium()->GetControl(command);
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->IsVisible()) << command;
        Click(Middle(button->GetBoundsRect()));
        // The button's command is posted: it arrives with the next pass of the loop.
        host_.Advance(20);
    }
    // Presses the button of a file dialog, then the dialog's `step` and OK.
    void PressWithDialog(int32_t command, std::function<void()> step) {
        FWButton *button = Stadium()->GetControl(command);
        ASSERT_NE(button, nullptr);
        Click(Middle(button->GetBoundsRect()));
        host_.ScriptModal(std::move(step));
        host_.ScriptModal([this] { Click(kDialogAt + XPoint(231, 383)); });
        host_.Advance(20);
    }
    // The pane has nothing under way: the child may drag and press.
    bool Idle() {
        JStadiumPane *pane = Stadium();
        return pane != nullptr && pane->GetActionQueue().empty() && pane->IsAnimating() == 0 &&
               pane->IsWaitingForMedia() == 0 && pane->IsCommandPosted() == 0 &&
               pane->IsEditingEnabled() == 1 && pane->GetRunMode() == 0 && pane->IsFading() == 0;
    }
    // A drag from `from` to `to`, keeping a frame halfway when `frame` is named.
    void Drag(XPoint from, XPoint to, const char *frame = nullptr) {
        Mouse(platform::WM_LBUTTONDOWN, from);
        XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
        ASSERT_NE(tracker, nullptr) << "no drag started";
        const XPoint halfway((from.x + to.x) / 2, (from.y + to.y) / 2);
        XEvent press;
        press.SetWhere(from);
        tracker->Begin(press);
        XEvent move;
        move.SetWhere(halfway);
        tracker->Continue(move);
        if (frame != nullptr) {
            SaveFrame(frame);
        }
        XEvent release;
        release.SetWhere(to);
        tracker->End(release);
        delete tracker;
    }
    void SaveFrame(const char *name) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
    }
    size_t SavedSetUps() {
        const std::filesystem::path folder(Stadium()->GetSetUpFolder().GetPath().CStr());
        size_t count = 0;
        if (std::filesystem::exists(folder)) {
            for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder)) {
                ++count;
            }
        }
        return count;
    }
    std::vector<int32_t> Machines() {
        std::vector<int32_t> machines;
        for (int32_t cell = 0; cell < 49; ++cell) {
            const FSM *machine = Stadium()->GetCurrent()->CellMachine(cell);
            machines.push_back(machine != nullptr ? machine->GetMachine() : -1);
        }
        return machines;
    }
    XPoint Cell(int32_t cell) { return Middle(Stadium()->GetCellGrid().CellRect(cell)); }
    XPoint Slot(int32_t slot) { return Middle(Stadium()->GetPaletteGrid().CellRect(slot)); }

    // Sets the problem on the pane up as its hint table says and plays it to its end.
    void SolveTheProblem(int32_t index) {
        JStadiumPane *pane = Stadium();
        const SProblemData problem = pane->GetProblem();
        bool first = true;
        for (int32_t cell = 0; cell < 49; ++cell) {
            const int32_t machine = problem.hintMachines[static_cast<size_t>(cell)];
            if (machine == -1) {
                continue;
            }
            const std::string frame = "drag-" + std::to_string(index);
            if (problem.arrangementLetter == 'A') {
                Drag(Slot((machine - 1) % 6), Cell(cell), first ? frame.c_str() : nullptr);
            } else {
                Drag(Cell(cell), kOffGrid, first ? frame.c_str() : nullptr);
            }
            first = false;
        }
        Press(JStadiumPane::kPlayControl);
        ASSERT_TRUE(AdvanceUntil([&] { return pane->GetStepCount() >= 1; }));
        if (index == 0) {
            SaveFrame("mid-generation");
        }
        ASSERT_TRUE(AdvanceUntil([&] { return pane->IsSolved() == 1; }))
            << "problem " << index << " not solved";
        SaveFrame(("solved-" + std::to_string(index)).c_str());
    }

    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
};

TEST_F(StadiumWalkTest, FromTheIslandThroughTheFirstProblemsFreePlayAndTheGuideBack) {
    ASSERT_NO_FATAL_FAILURE(SignInOnTheIsland());
    auto *island = dynamic_cast<NavPane *>(GetCurrentPane());
    ASSERT_NE(island, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return island->GetIdleAnim()->IsRunning(); }, 5000));
    for (int32_t i = 0; i < 4; ++i) {
        if (island->GetMapButton(i)->GetCommand() == 20040) {
            XRect bounds;
            island->GetMapButton(i)->GetBounds(bounds);
            Click(Middle(bounds));
        }
    }
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kStadiumModule; }, 5000))
        << "module " << Current() << ", boxes " << host_.GetMessageBoxes().size() << " "
        << (host_.GetMessageBoxes().empty() ? "" : host_.GetMessageBoxes().back());
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    JStadiumPane *pane = Stadium();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetMode(), JStadiumPane::kProblems);
    ASSERT_TRUE(pane->HasProblem());
    SaveFrame("statement");

    // Level 0's four problems, one after the other.
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE("problem " + std::to_string(index));
        ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->IsSolved() == 0; }));
        ASSERT_NO_FATAL_FAILURE(SolveTheProblem(index));
    }

    // Free play: a run and its stop, a sample, a set-up saved and opened again.
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    Press(20002);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->GetMode() == JStadiumPane::kFreePlay; }));
    Press(20005);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_GT(pane->GetPlacedCount(), 0);
    Press(JStadiumPane::kPlayControl);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetStepCount() >= 2; }));
    Press(JStadiumPane::kStopControl);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    SaveFrame("free-play");
    Press(20013);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->GetStepCount() == 0; }));
    const std::vector<int32_t> shown = Machines();

    // The save dialog: the work's thumbnail into the first cell, OK. The steps are given once
    // the button's pressed look (a wait of its own) is over.
    PressWithDialog(20009, [this] {
        Mouse(platform::WM_LBUTTONDOWN, kDialogAt + XPoint(171, 48));
        Mouse(platform::WM_MOUSEMOVE, kDialogAt + XPoint(172, 49));
        Mouse(platform::WM_MOUSEMOVE, kDialogAt + kFirstCell);
        Mouse(platform::WM_LBUTTONUP, kDialogAt + kFirstCell);
    });
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_EQ(pane->IsFileDialogOpen(), 0);
    ASSERT_EQ(SavedSetUps(), 1u) << (host_.GetMessageBoxes().empty()
                                         ? std::string("no box")
                                         : host_.GetMessageBoxes().back());
    Press(20021);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->GetPlacedCount() == 0; }));
    // The open dialog: the saved work, OK.
    PressWithDialog(20010, [this] { Click(kDialogAt + kFirstCell); });
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_EQ(Machines(), shown) << "the set-up came back";

    // The guide, then home.
    Press(JStadiumPane::kOpenGuide);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetGuidePagePicture() != nullptr; }))
        << "guide " << pane->IsGuideOpen() << " queue " << pane->GetActionQueue().size()
        << " posted " << pane->IsCommandPosted() << " media " << pane->IsWaitingForMedia()
        << " animating " << pane->IsAnimating() << " state "
        << pane->GetControl(JStadiumPane::kOpenGuide)->GetState();
    SaveFrame("guide");
    ASSERT_NE(pane->GetGuideControl(JStadiumPane::kCloseGuide), nullptr);
    Click(Middle(pane->GetGuideControl(JStadiumPane::kCloseGuide)->GetBoundsRect()));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->IsGuideOpen() == 0 && Idle(); }));
    Press(JStadiumPane::kBackToIsland);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }));
    EXPECT_TRUE(host_.GetMessageBoxes().empty())
        << "a message box said: " << host_.GetMessageBoxes().front();
}

} // namespace
