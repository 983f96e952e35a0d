// A walk through the Stadium on the sample archive, headless, as a child would take it: from the
// island's Stadium location into the first problems, each set up as its hints say and played,
// then free play with a run, a sample, a saved and reopened set-up, the guide, and back to the
// island. Its screens are kept as PNG pictures (stadium-frames beside the test program, or
// $HARROW_FRAMES_DIR) for a person to look at.

#include "activities/services/pieces/FOdometer.h"
#include "activities/services/slides/GrossSlide.h"
#include "activities/stadium/JStadiumModule.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "activities/stadium/stage/StadiumGrowSlideLayout.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XPrefs.h"
#include "framework/display/MRollover.h"
#include "framework/display/XTracker.h"
#include "framework/media/XPixelMap.h"
#include "game/FWButton.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/activities/stadium/StadiumSampleProblems.h"
#include "tests/game/IslandGameScene.h"
#include "tests/support/CurrentLayer.h"
#include "tests/support/FrameSaver.h"
#include "tests/support/LayoutCheck.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
        FWButton *button = Stadium()->Controls().GetControl(command);
        ASSERT_NE(button, nullptr) << command;
        ASSERT_TRUE(button->IsVisible()) << command;
        Click(Middle(button->GetBoundsRect()));
        // The button's command is posted: it arrives with the next pass of the loop.
        host_.Advance(20);
    }
    // Presses the button of a file dialog, then the dialog's `step` and OK.
    void PressWithDialog(int32_t command, std::function<void()> step) {
        FWButton *button = Stadium()->Controls().GetControl(command);
        ASSERT_NE(button, nullptr);
        Click(Middle(button->GetBoundsRect()));
        host_.ScriptModal(std::move(step));
        host_.ScriptModal([this] { Click(kDialogAt + XPoint(231, 383)); });
        host_.Advance(20);
    }
    // The pane has nothing under way: the child may drag and press.
    bool Idle() {
        JStadiumPane *pane = Stadium();
        return pane != nullptr && pane->Queue().GetActionQueue().empty() &&
               pane->Queue().IsAnimating() == 0 && pane->Queue().IsWaitingForMedia() == 0 &&
               pane->Queue().IsCommandPosted() == 0 && pane->Model().IsEditingEnabled() == 1 &&
               pane->Model().Flags().GetRunMode() == 0 && pane->Actors().IsFading() == 0;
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
        const std::filesystem::path folder(Stadium()->SetUps().GetFolder().GetPath().CStr());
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
            const FSM *machine = Stadium()->Model().GetCurrent()->CellMachine(cell);
            machines.push_back(machine != nullptr ? machine->GetMachine() : -1);
        }
        return machines;
    }
    XPoint Cell(int32_t cell) { return Middle(Stadium()->Stage().CellGrid().CellRect(cell)); }
    XPoint Slot(int32_t slot) { return Middle(Stadium()->Stage().PaletteGrid().CellRect(slot)); }

    // Sets the problem on the pane up as its hint table says and plays it to its end.
    void SolveTheProblem(int32_t index) {
        JStadiumPane *pane = Stadium();
        const SProblemData problem = pane->Model().Problem().GetData();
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
        Press(stadiumids::kPlayControl);
        ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().GetStepCount() >= 1; }));
        if (index == 0) {
            SaveFrame("mid-generation");
        }
        ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().Flags().IsSolved() == 1; }))
            << "problem " << index << " not solved";
        SaveFrame(("solved-" + std::to_string(index)).c_str());
    }

    // From the island's Stadium location into the first problem, with nothing under way.
    void EnterTheStadium() {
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
    }

    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
};

TEST_F(StadiumWalkTest, FromTheIslandThroughTheFirstProblemsFreePlayAndTheGuideBack) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Model().GetMode(), StadiumModel::kProblems);
    ASSERT_TRUE(pane->Model().Problem().HasProblem());
    SaveFrame("statement");

    // The guide in a problem: its pages name only the controls a problem shows.
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    Press(stadiumids::kOpenGuide);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Guide().GetPagePicture() != nullptr; }));
    SaveFrame("guide-problem");
    Click(Middle(pane->Guide().GetControl(stadiumids::kCloseGuide)->GetBoundsRect()));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().Visit().IsGuideOpen() == 0 && Idle(); }));

    // Level 0's four problems, one after the other.
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE("problem " + std::to_string(index));
        ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->Model().Flags().IsSolved() == 0; }));
        ASSERT_NO_FATAL_FAILURE(SolveTheProblem(index));
    }

    // Free play: a run and its stop, a sample, a set-up saved and opened again.
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    Press(20002);
    ASSERT_TRUE(
        AdvanceUntil([&] { return Idle() && pane->Model().GetMode() == StadiumModel::kFreePlay; }));
    Press(20005);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_GT(pane->Model().GetPlacedCount(), 0);
    Press(stadiumids::kPlayControl);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().GetStepCount() >= 2; }));
    Press(stadiumids::kStopControl);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    SaveFrame("free-play");
    Press(20013);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->Model().GetStepCount() == 0; }));
    const std::vector<int32_t> shown = Machines();

    // The save dialog: the work's thumbnail into the first cell, OK. The steps are given once
    // the button's pressed look (a wait of its own) is over.
    PressWithDialog(20009, [this] {
        SaveFrame("save-dialog");
        Mouse(platform::WM_LBUTTONDOWN, kDialogAt + XPoint(171, 48));
        Mouse(platform::WM_MOUSEMOVE, kDialogAt + XPoint(172, 49));
        Mouse(platform::WM_MOUSEMOVE, kDialogAt + kFirstCell);
        Mouse(platform::WM_LBUTTONUP, kDialogAt + kFirstCell);
    });
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_EQ(pane->Model().Visit().IsFileDialogOpen(), 0);
    ASSERT_EQ(SavedSetUps(), 1u) << (host_.GetMessageBoxes().empty()
                                         ? std::string("no box")
                                         : host_.GetMessageBoxes().back());
    Press(20021);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->Model().GetPlacedCount() == 0; }));
    // The open dialog: the saved work, OK.
    PressWithDialog(20010, [this] {
        SaveFrame("open-dialog");
        Click(kDialogAt + kFirstCell);
    });
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    EXPECT_EQ(Machines(), shown) << "the set-up came back";

    // The guide, then home.
    Press(stadiumids::kOpenGuide);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Guide().GetPagePicture() != nullptr; }))
        << "guide " << pane->Model().Visit().IsGuideOpen() << " queue "
        << pane->Queue().GetActionQueue().size() << " posted " << pane->Queue().IsCommandPosted()
        << " media " << pane->Queue().IsWaitingForMedia() << " animating "
        << pane->Queue().IsAnimating() << " state "
        << pane->Controls().GetControl(stadiumids::kOpenGuide)->GetState();
    SaveFrame("guide");
    ASSERT_NE(pane->Guide().GetControl(stadiumids::kCloseGuide), nullptr);
    Click(Middle(pane->Guide().GetControl(stadiumids::kCloseGuide)->GetBoundsRect()));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().Visit().IsGuideOpen() == 0 && Idle(); }));

    // The level picker, as its button opens it in a problem (free play hides the button), then
    // Cancel.
    new GrossSlide(testsupport::CurrentLayer(), kStadiumGrowSlide, 19, nullptr, 1, 0,
                   &pane->GrowSlide());
    ASSERT_TRUE(pane->GrowSlide().IsOpen());
    host_.Advance(200);
    SaveFrame("grow-slide");
    Click(XPoint(473 + 45, 400 + 15));
    ASSERT_TRUE(AdvanceUntil([&] { return !pane->GrowSlide().IsOpen() && Idle(); }));
    Press(stadiumids::kBackToIsland);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }));
    EXPECT_TRUE(host_.GetMessageBoxes().empty())
        << "a message box said: " << host_.GetMessageBoxes().front();
}

// What each control's tool tip must name; a tip naming another control's words is wrong too
// (unless its own words hold them, as "step back" holds "step").
struct TipWords {
    int32_t command;
    const char *words;
};
constexpr TipWords kTipWords[] = {
    {20001, "island"},       {20002, "free play"},
    {20003, "problems"},     {20004, "step"},
    {20005, "sample"},       {20006, "play"},
    {20007, "stop"},         {20008, "set the problem up"},
    {20009, "save"},         {20010, "open"},
    {20011, "instructions"}, {20013, "start"},
    {20018, "hint"},         {20019, "level"},
    {20021, "clear"},        {20022, "start"},
    {20026, "step back"},    {20023, "guide"},
    {20014, "kind"},         {20015, "kind"},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string TipText(int32_t id) {
    return Lower(CTextBuffer(id).ToXString().CStr());
}

TEST_F(StadiumWalkTest, EveryToolTipNamesTheControlItIsShownFor) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();
    CToolTipManager *tips = pane->Stage().GetToolTips();
    for (const TipWords &own : kTipWords) {
        SCOPED_TRACE(own.command);
        FWButton *control = pane->Controls().GetControl(own.command);
        ASSERT_NE(control, nullptr);
        const CToolTipRecord *tip = tips->GetTipOf(control);
        ASSERT_NE(tip, nullptr) << "no tip registered";
        const std::string text = TipText(tip->textId);
        EXPECT_NE(text.find(own.words), std::string::npos)
            << "tip " << tip->textId << " \"" << text << "\" does not say \"" << own.words << "\"";
        for (const TipWords &other : kTipWords) {
            if (std::string(own.words).find(other.words) == std::string::npos) {
                EXPECT_EQ(text.find(other.words), std::string::npos)
                    << "tip " << tip->textId << " \"" << text << "\" names control "
                    << other.command;
            }
        }
    }
    // The palette's slots tell what to do with a machine.
    const CToolTipRecord *slot = tips->FindTipAt(Middle(pane->Stage().PaletteGrid().CellRect(0)));
    ASSERT_NE(slot, nullptr);
    const std::string text = TipText(slot->textId);
    EXPECT_NE(text.find("drag"), std::string::npos) << text;
    EXPECT_NE(text.find("machine"), std::string::npos) << text;
}

// A thing the pane shows and the rectangle it takes.
struct Shown {
    std::string name;
    XRect rect;
};

bool Overlap(const XRect &a, const XRect &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pairs the layout places over each other on purpose.
struct Placed {
    const char *first;
    const char *second;
    const char *why;
};
constexpr Placed kPlacedOver[] = {
    {"20020", "statement",
     "the statement is written on the button that reads it again: a click on it replays it"},
    {"palette 3", "20021", "the palette's slot 3 reaches y 183, where the buttons begin"},
    {"palette 3", "20008", "the palette's slot 3 reaches y 183, where the buttons begin"},
    {"palette 3", "20013", "the palette's slot 3 reaches y 183, where the buttons begin"},
    {"palette 3", "20022", "the palette's slot 3 reaches y 183, where the buttons begin"},
};

bool PlacedOver(const std::string &a, const std::string &b) {
    return std::any_of(std::begin(kPlacedOver), std::end(kPlacedOver), [&](const Placed &p) {
        return (a == p.first && b == p.second) || (a == p.second && b == p.first);
    });
}

// Everything the Stadium shows now lies on the 640 x 480 screen, and nothing covers anything
// else but where the layout puts it so. With the guide open, its own controls lie on its sheet
// and apart from each other; the sheet covers the scene.
void ExpectItFits(JStadiumPane *pane, const std::string &screen) {
    SCOPED_TRACE(screen);
    std::vector<Shown> shown;
    const auto add = [&shown](const std::string &name, XAnimation *thing) {
        if (thing != nullptr && thing->IsVisible()) {
            shown.push_back({name, thing->GetBoundsRect()});
        }
    };
    if (pane->Model().Visit().IsGuideOpen() != 0) {
        ASSERT_NE(pane->Guide().GetBackdrop(), nullptr);
        const XRect sheet = pane->Guide().GetBackdrop()->GetBoundsRect();
        shown.push_back({"guide sheet", sheet});
        for (int32_t command = 17701; command <= 17723; ++command) {
            add(std::to_string(command), pane->Guide().GetControl(command));
        }
        add("guide page", pane->Guide().GetPagePicture());
        add("guide kind", pane->Guide().GetKindPicture());
        for (size_t i = 1; i < shown.size(); ++i) {
            const XRect &r = shown[i].rect;
            EXPECT_TRUE(sheet.Contains(r)) << shown[i].name << " lies outside the guide's sheet";
        }
        shown.erase(shown.begin());
    } else {
        for (const stadiumlayout::ControlLayout &layout : stadiumlayout::kMainControls) {
            add(std::to_string(layout.command), pane->Controls().GetControl(layout.command));
        }
        const FOdometer *odometer = pane->Stage().GetOdometer();
        if (odometer != nullptr && odometer->GetDigit(0)->IsVisible()) {
            const XRect first = odometer->GetDigit(0)->GetBoundsRect();
            const XRect last = odometer->GetDigit(odometer->GetDigitCount() - 1)->GetBoundsRect();
            shown.push_back({"odometer", XRect(std::min(first.left, last.left), first.top,
                                               std::max(first.right, last.right), first.bottom)});
        }
        if (pane->ProblemView().GetText() != nullptr &&
            pane->ProblemView().GetText()->IsVisible()) {
            shown.push_back({"statement", pane->ProblemView().GetText()->GetBoundsRect()});
        }
        for (int32_t slot = 0; slot < 6; ++slot) {
            shown.push_back(
                {"palette " + std::to_string(slot), pane->Stage().PaletteGrid().CellRect(slot)});
        }
        for (int32_t cell = 0; cell < 49; ++cell) {
            shown.push_back(
                {"seat " + std::to_string(cell), pane->Stage().CellGrid().CellRect(cell)});
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const XRect &r = shown[i].rect;
        EXPECT_TRUE(XRect(0, 0, 640, 480).Contains(r))
            << shown[i].name << " (" << r.left << ", " << r.top << ", " << r.right << ", "
            << r.bottom << ") is cut by the screen's edge";
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (!PlacedOver(shown[i].name, shown[j].name)) {
                EXPECT_FALSE(Overlap(r, shown[j].rect))
                    << shown[i].name << " (" << r.left << ", " << r.top << ", " << r.right << ", "
                    << r.bottom << ") covers " << shown[j].name << " (" << shown[j].rect.left
                    << ", " << shown[j].rect.top << ", " << shown[j].rect.right << ", "
                    << shown[j].rect.bottom << ")";
            }
        }
    }
}

TEST_F(StadiumWalkTest, WhatEachScreenShowsFitsTheScreenWithoutCovering) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();
    ExpectItFits(pane, "a problem");
    Press(20002);
    ASSERT_TRUE(
        AdvanceUntil([&] { return Idle() && pane->Model().GetMode() == StadiumModel::kFreePlay; }));
    Press(20005);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    ExpectItFits(pane, "free play with a sample");
    Press(stadiumids::kPlayControl);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Model().GetStepCount() >= 1; }));
    ExpectItFits(pane, "a run");
    Press(stadiumids::kStopControl);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    Press(stadiumids::kOpenGuide);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->Guide().GetPagePicture() != nullptr; }));
    ExpectItFits(pane, "the guide, first kind");
    FWButton *otherKind = pane->Guide().GetControl(17722);
    ASSERT_NE(otherKind, nullptr);
    Click(Middle(otherKind->GetBoundsRect()));
    ASSERT_TRUE(AdvanceUntil([&] {
        return pane->Guide().GetControl(17721) != nullptr &&
               pane->Guide().GetPagePicture() != nullptr;
    }));
    ExpectItFits(pane, "the guide, second kind");
}

// The ink of a picture: the rectangle of its pixels other than `clear` (0, the transparent index
// of sprites, unless told).
XRect InkOf(int32_t picture, int32_t clear = 0) {
    XPixelMap map(picture);
    XLocker lock(map);
    XRect ink(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            if (*map.GetPixelAddress(x, y) != clear) {
                ink = XRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                            std::max(ink.bottom, y + 1));
            }
        }
    }
    return ink;
}

std::string Text(const XRect &r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// What the pictures themselves place: a machine's circle stays on its seat and off its
// neighbours', in the grid and in the palette; the guide's page tabs stand side by side at one
// height and its title clear of the sheet's edge; the words of the buttons along the bottom keep
// a clear row above their frame; the statement's words have the panel to themselves, its
// speaker beside them; and the step counter's digits stand close enough to read as one number.
TEST_F(StadiumWalkTest, ThePicturesKeepTheirPartsApart) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();

    XRect circle(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    for (int32_t machine = 1; machine <= 12; ++machine) {
        for (const int32_t picture :
             {StadiumModel::MachinePicture(machine), StateMediaId(InitialStateOf(machine))}) {
            const XRect ink = InkOf(picture);
            circle = XRect(std::min(circle.left, ink.left), std::min(circle.top, ink.top),
                           std::max(circle.right, ink.right), std::max(circle.bottom, ink.bottom));
        }
    }
    for (const SRectGrid *grid : {&pane->Stage().CellGrid(), &pane->Stage().PaletteGrid()}) {
        const int32_t cells = grid == &pane->Stage().CellGrid() ? 49 : 6;
        for (int32_t a = 0; a < cells; ++a) {
            XRect first = circle;
            first.Offset(grid->Anchor(a));
            for (int32_t b = a + 1; b < cells; ++b) {
                XRect second = circle;
                second.Offset(grid->Anchor(b));
                EXPECT_FALSE(Overlap(first, second))
                    << (cells == 6 ? "palette " : "seat ") << a << " " << Text(first) << " and "
                    << b << " " << Text(second);
            }
        }
    }

    // The tabs of each kind: their faces' tops in one line, and apart.
    for (const int32_t first : {17701, 17707}) {
        std::vector<XRect> faces;
        for (const stadiumlayout::ControlLayout &tab : stadiumlayout::kGuideControls) {
            if (tab.command >= first && tab.command < first + 6) {
                for (const int32_t picture : {tab.images.normal, tab.images.pressed}) {
                    XRect face = InkOf(picture);
                    face.Offset(tab.position);
                    faces.push_back(face);
                }
            }
        }
        ASSERT_EQ(faces.size(), 12u);
        for (size_t a = 0; a < faces.size(); ++a) {
            EXPECT_EQ(faces[a].top, faces[0].top) << "tab " << a / 2 << " of " << first;
            EXPECT_EQ(faces[a].bottom, faces[0].bottom) << "tab " << a / 2 << " of " << first;
            for (size_t b = a / 2 * 2 + 2; b < faces.size(); ++b) {
                EXPECT_FALSE(Overlap(faces[a], faces[b]))
                    << "tabs " << a / 2 << " and " << b / 2 << " of " << first;
            }
        }
    }
    {
        // Under the sheet's top edge (3 rows) two rows of the sheet before the title's ink.
        XPixelMap sheet(stadiumlayout::kGuideBackdropPicture);
        XLocker lock(sheet);
        const uint8_t fill = *sheet.GetPixelAddress(5, sheet.GetHeight() / 2);
        for (int32_t y = 3; y < 5; ++y) {
            for (int32_t x = 3; x < sheet.GetWidth() - 3; ++x) {
                ASSERT_EQ(*sheet.GetPixelAddress(x, y), fill) << "the title at " << x << ", " << y;
            }
        }
    }

    // The buttons along the bottom: a row of their face between the words and the frame.
    for (const stadiumlayout::ControlLayout &control : stadiumlayout::kMainControls) {
        if (control.position.y < 400) {
            continue;
        }
        for (const int32_t picture :
             {control.images.normal, control.images.pressed, control.images.dimmed}) {
            if (picture == 0) {
                continue;
            }
            for (const std::string &fault :
                 testsupport::BottomButtonFaults(picture, control.position.y)) {
                ADD_FAILURE() << fault;
            }
        }
    }

    {
        // Nothing but the panel under the statement's box: the speaker stands to its right.
        XPixelMap panel(stadiumlayout::kButtonFaderPicture);
        XLocker lock(panel);
        XRect words = stadiumlayout::kProblemTextBox;
        words.Offset(
            XPoint(-stadiumlayout::kButtonFaderPosition.x, -stadiumlayout::kButtonFaderPosition.y));
        const uint8_t fill = *panel.GetPixelAddress(words.left, words.top);
        int32_t speaker = INT32_MAX;
        for (int32_t y = words.top; y < words.bottom; ++y) {
            for (int32_t x = words.left; x < panel.GetWidth() - 1; ++x) {
                if (*panel.GetPixelAddress(x, y) != fill) {
                    speaker = std::min(speaker, x);
                }
            }
        }
        EXPECT_GE(speaker, words.right + 4) << "the speaker stands against the statement's words";
        EXPECT_LT(speaker, panel.GetWidth()) << "the panel shows its speaker";
    }

    {
        // 12 on the counter: the 1's ink and the 2's no further apart than letters of a word.
        XPixelMap one(140001);
        XLocker lock(one);
        const int32_t face = *one.GetPixelAddress(0, 0);
        const XRect first = InkOf(140001, face);
        const XRect second = InkOf(140002, face);
        EXPECT_LE(one.GetWidth() + second.left - first.right, 4)
            << "the digits of 12 stand apart like two numbers";
        EXPECT_GE(first.Height(), 12) << "digits a child can read";
    }
}

// The pixels of the grid's seats on the screen now.
std::vector<uint8_t> GridPixels(JStadiumPane *pane) {
    const std::vector<uint8_t> screen = testsupport::ScreenPixels();
    const XRect grid =
        pane->Stage().CellGrid().CellRect(0).Union(pane->Stage().CellGrid().CellRect(48));
    std::vector<uint8_t> pixels;
    for (int32_t y = grid.top; y < grid.bottom; ++y) {
        const auto row = screen.begin() + y * 640;
        pixels.insert(pixels.end(), row + grid.left, row + grid.right);
    }
    return pixels;
}

// HINT on every sample problem shows something on the grid: the first tints the seats, each
// later one flashes a machine on a hinted seat.
TEST_F(StadiumWalkTest, EveryHintOnEverySampleProblemChangesTheGrid) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();
    int32_t played = 0;
    for (int32_t level = 0; level < 19; ++level) {
        const std::vector<SProblemData> problems = stadtest::SampleLevelProblems(level);
        ASSERT_FALSE(problems.empty()) << "level " << level;
        for (size_t p = 0; p < problems.size(); ++p) {
            const std::string where =
                "level " + std::to_string(level) + " problem " + std::to_string(p);
            SCOPED_TRACE(where);
            pane->Model().Problem().Set(problems[p]);
            pane->SetUpProblem();
            pane->RestoreProblemStart();
            pane->RefreshAll();
            ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
            window_.Update();
            for (int32_t hint = 1; hint <= 3; ++hint) {
                SCOPED_TRACE("hint " + std::to_string(hint));
                const std::vector<uint8_t> before = GridPixels(pane);
                Press(20018);
                bool changed = false;
                for (int32_t i = 0; i < 20 && !changed; ++i) {
                    host_.Advance(50);
                    window_.Update();
                    changed = GridPixels(pane) != before;
                }
                EXPECT_TRUE(changed) << "the grid stayed as it was";
                if (level == 0 && p == 0 && hint <= 2) {
                    SaveFrame(("hint-" + std::to_string(hint)).c_str());
                }
                // What is said is cut short by the next press, as a child would.
                ASSERT_TRUE(AdvanceUntil([&] { return pane->Queue().IsAnimating() == 0; }));
            }
            ++played;
        }
    }
    EXPECT_EQ(played, 22);
}

// A set-up built in free play on each of the two palettes is there again when the child comes
// back from the problems: the one on the screen as it was, the other behind its palette.
TEST_F(StadiumWalkTest, FreePlaysSetUpsComeBackFromTheProblems) {
    ASSERT_NO_FATAL_FAILURE(EnterTheStadium());
    JStadiumPane *pane = Stadium();
    ASSERT_NE(pane, nullptr);
    Press(20002);
    ASSERT_TRUE(
        AdvanceUntil([&] { return Idle() && pane->Model().GetMode() == StadiumModel::kFreePlay; }));
    const int32_t firstKind = pane->Model().GetKind();
    Drag(Slot(0), Cell(24));
    Drag(Slot(1), Cell(10));
    // The seats and the controls redraw after the drop.
    host_.Advance(500);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    ASSERT_EQ(pane->Model().GetPlacedCount(), 2);
    const std::vector<int32_t> first = Machines();
    // The other palette, another set-up.
    Press(firstKind == 1 ? 20014 : 20015);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->Model().GetKind() != firstKind; }));
    const int32_t secondKind = pane->Model().GetKind();
    Drag(Slot(2), Cell(30));
    host_.Advance(500);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    ASSERT_EQ(pane->Model().GetPlacedCount(), 1);
    const std::vector<int32_t> second = Machines();
    window_.Invalidate(window_.GetClientRect());
    window_.Update();
    const std::vector<uint8_t> grid = GridPixels(pane);
    SaveFrame("free-play-before-problems");

    Press(20003);
    ASSERT_TRUE(
        AdvanceUntil([&] { return Idle() && pane->Model().GetMode() == StadiumModel::kProblems; }));
    Press(20002);
    ASSERT_TRUE(
        AdvanceUntil([&] { return Idle() && pane->Model().GetMode() == StadiumModel::kFreePlay; }));
    host_.Advance(500);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle(); }));
    SaveFrame("free-play-after-problems");
    EXPECT_EQ(pane->Model().GetKind(), secondKind);
    EXPECT_EQ(Machines(), second);
    window_.Invalidate(window_.GetClientRect());
    window_.Update();
    EXPECT_EQ(GridPixels(pane), grid);
    Press(firstKind == 1 ? 20015 : 20014);
    ASSERT_TRUE(AdvanceUntil([&] { return Idle() && pane->Model().GetKind() == firstKind; }));
    EXPECT_EQ(Machines(), first);
    EXPECT_TRUE(host_.GetMessageBoxes().empty())
        << "a message box said: " << host_.GetMessageBoxes().front();
}

} // namespace
