#include "activities/services/slides/GrossSlide.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "game/FWSequenceAnimation.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "tests/support/CurrentLayer.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

using namespace stadpanetest;

namespace {

// The controls in the order of a row's `controls` text, one letter each:
// N shown, pressable, tip on; n shown, pressable, tip off; D shown, dimmed, tip off;
// S shown, selected, tip off; H hidden; P shown and pressable, Q shown and dimmed (no tip).
constexpr int32_t kOrder[] = {20001, 20002, 20003, 20004, 20005, 20006, 20007,
                              20008, 20009, 20010, 20011, 20013, 20018, 20019,
                              20020, 20021, 20022, 20026, 20023, 20014, 20015};

enum class Lock { kNone, kGrowSlide, kFileDialog, kGuide };

struct ControlsCase {
    const char *name;
    int32_t mode;
    int32_t runMode;
    int32_t stepping;
    int32_t solved;
    int32_t steps;
    int32_t stepLimit;
    int32_t placed;
    int32_t history;
    int32_t firstEntry;
    Lock lock;
    int32_t saving;
    int32_t growSlides;
    bool setUps;
    StadiumModel::PaletteSlots slots;
    // 20001 ... 20015 in kOrder.
    const char *controls;
    bool adultSwitch;
    // The palette: machine pictures (else state pictures), and whether its slots have tips.
    bool machinePictures;
    bool paletteTips;
};

std::ostream &operator<<(std::ostream &out, const ControlsCase &c) {
    return out << c.name;
}

constexpr StadiumModel::PaletteSlots kAll = {1, 1, 1, 1, 1, 1};
constexpr StadiumModel::PaletteSlots kSome = {0, 1, 0, 1, 1, 0};

class JStadiumPaneControlsTest : public StadiumScene,
                                 public ::testing::WithParamInterface<ControlsCase> {
protected:
    void SetUp() override {
        StadiumScene::SetUp();
        fetcher_->Put(kPcxImageType, stadiumids::kBackground, Pcx(640, 480, 11));
        // The first kind's pictures, so that the palette's sprites take their ids.
        for (int32_t machine = 1; machine <= 6; ++machine) {
            fetcher_->Put(kPcxImageType, StateMediaId(InitialStateOf(machine)), Pcx(54, 59, 9));
            fetcher_->Put(kPcxImageType, StadiumModel::MachinePicture(machine), Pcx(54, 59, 9));
        }
        stadium_ = OpenStadium();
        ASSERT_NE(stadium_, nullptr);
        pane_ = stadium_->GetPane();
    }
    void TearDown() override {
        delete pane_->GrowSlide().Get();
        StadiumScene::TearDown();
    }

    void Apply(const ControlsCase &c) {
        if (c.setUps) {
            const std::filesystem::path folder(pane_->SetUps().GetFolder().GetPath().CStr());
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "mine.std") << "set-up";
        }
        SProblemData problem;
        problem.stepLimit = c.stepLimit;
        problem.paletteSlots = c.slots;
        pane_->Model().Problem().Set(problem);
        pane_->Model().SetMode(c.mode);
        pane_->Model().SetKind(1);
        pane_->Model().Flags().SetRunMode(c.runMode);
        pane_->Model().Flags().SetStepping(c.stepping);
        pane_->Model().Flags().SetSolved(c.solved);
        SetSteps(*pane_, c.steps);
        pane_->Model().SetPlacedCount(c.placed);
        pane_->Model().SetHistoryCount(c.history);
        pane_->Model().SetFirstProblemEntry(c.firstEntry);
        pane_->Model().Visit().SetSavingAllowed(c.saving);
        pane_->Model().Visit().SetGrowSlidesAllowed(c.growSlides);
        pane_->Model().Visit().SetFileDialogOpen(c.lock == Lock::kFileDialog ? 1 : 0);
        pane_->Model().Visit().SetGuideOpen(c.lock == Lock::kGuide ? 1 : 0);
        pane_->UpdatePalette();
        if (c.lock == Lock::kGrowSlide) {
            // Any open slide locks the pane.
            new GrossSlide(testsupport::CurrentLayer(), kAnyGrowSlide, 12, nullptr, 1, 3,
                           &pane_->GrowSlide());
            ASSERT_TRUE(pane_->GrowSlide().IsOpen());
        }
        pane_->UpdateControls();
    }

    void ExpectControl(int32_t command, char expected) {
        SCOPED_TRACE(testing::Message() << command << " '" << expected << "'");
        FWButton *control = pane_->Controls().GetControl(command);
        ASSERT_NE(control, nullptr);
        if (expected == 'H') {
            EXPECT_FALSE(control->IsVisible());
            return;
        }
        EXPECT_TRUE(control->IsVisible());
        const int32_t state = expected == 'D' || expected == 'Q' ? FWButton::kDimmed
                              : expected == 'S'                  ? FWButton::kLatched
                                                                 : FWButton::kNormal;
        EXPECT_EQ(control->GetState(), state);
        if (expected == 'P' || expected == 'Q') {
            return;
        }
        const CToolTipRecord *tip = pane_->Stage().GetToolTips()->GetTipOf(control);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->enabled, expected == 'N' ? 1 : 0);
    }

    TestStadiumModule *stadium_ = nullptr;
    JStadiumPane *pane_ = nullptr;
};

TEST_P(JStadiumPaneControlsTest, TheStateDecidesEveryControlTheAdultSwitchAndThePalette) {
    const ControlsCase &c = GetParam();
    Apply(c);
    ASSERT_EQ(std::string(c.controls).size(), std::size(kOrder));
    for (size_t i = 0; i < std::size(kOrder); ++i) {
        ExpectControl(kOrder[i], c.controls[i]);
    }
    EXPECT_EQ(GetFarwindApp()->IsAdultSwitchAllowed(), c.adultSwitch ? 1 : 0);
    if (FWSequenceAnimation *host = pane_->GetSequenceAnimation()) {
        EXPECT_EQ(host->IsVisible(), c.mode == StadiumModel::kProblems);
    }
    const StadiumModel::PaletteSlots enabled = c.mode == StadiumModel::kProblems ? c.slots : kAll;
    for (int32_t slot = 0; slot < stadiumlayout::kPaletteCount; ++slot) {
        SCOPED_TRACE(slot);
        const bool on = enabled[static_cast<size_t>(slot)] != 0;
        XSpriteAnimation *picture = pane_->Palette().GetPicture(slot);
        ASSERT_EQ(picture != nullptr, on);
        const int32_t machine = slot + 1;
        EXPECT_EQ(pane_->Model().PaletteMachine(1, slot), on ? machine : -1);
        if (on) {
            EXPECT_EQ(picture->GetSpriteID(), c.machinePictures
                                                  ? StadiumModel::MachinePicture(machine)
                                                  : StateMediaId(InitialStateOf(machine)));
        }
        EXPECT_EQ(pane_->Stage().GetToolTips()->CountRectTips(
                      pane_->Stage().PaletteGrid().CellRect(slot)),
                  on && c.paletteTips ? 1 : 0);
    }
}

// Building the palette and the control states both put the slots' tips up; a run takes them
// down and its end brings them back, never twice over.
TEST_F(JStadiumPaneControlsTest, EachSlotKeepsOneTipThroughRebuildsAndRuns) {
    Apply(ControlsCase{"", StadiumModel::kFreePlay, 0, 0, 0, 0, 0, 1, 0, 0, Lock::kNone, 1, 1,
                       false, kAll, "", true, false, true});
    CToolTipManager &tips = *pane_->Stage().GetToolTips();
    const auto count = [&] {
        int32_t total = 0;
        for (int32_t slot = 0; slot < stadiumlayout::kPaletteCount; ++slot) {
            total += tips.CountRectTips(pane_->Stage().PaletteGrid().CellRect(slot));
        }
        return total;
    };
    pane_->UpdatePalette();
    pane_->UpdateControls();
    EXPECT_EQ(count(), 6);
    pane_->Model().Flags().SetRunMode(1);
    pane_->UpdateControls();
    EXPECT_EQ(count(), 0);
    pane_->Model().Flags().SetRunMode(0);
    pane_->UpdateControls();
    EXPECT_EQ(count(), 6);
    pane_->Model().Visit().SetFileDialogOpen(1);
    pane_->UpdateControls();
    EXPECT_EQ(count(), 0);
    pane_->Model().Visit().SetFileDialogOpen(0);
    pane_->UpdateControls();
    pane_->UpdatePalette();
    pane_->UpdateControls();
    EXPECT_EQ(count(), 6);
    pane_->AddPaletteTips();
    EXPECT_EQ(count(), 6);
    pane_->RemovePaletteTips();
    EXPECT_EQ(count(), 0);
}

constexpr int32_t kFree = StadiumModel::kFreePlay;
constexpr int32_t kProb = StadiumModel::kProblems;

//                          20001 2 3 4 5 6 7 8 9 10 11 13 18 19 20 21 22 26 23 14 15
INSTANTIATE_TEST_SUITE_P(
    Rows, JStadiumPaneControlsTest,
    ::testing::Values(
        // Nothing placed: Play, Step, save and clear dimmed; open shown for saving, dimmed.
        ControlsCase{"FreePlayEmpty", kFree, 0, 0, 0, 0, 0, 0, 0, 0, Lock::kNone, 1, 1, false, kAll,
                     "NSNDNDHHDDNHHHHDHDNNS", true, false, true},
        // Without saving and without set-ups open is hidden too.
        ControlsCase{"FreePlayNoSaving", kFree, 0, 0, 0, 0, 0, 0, 0, 0, Lock::kNone, 0, 1, false,
                     kAll, "NSNDNDHHHHNHHHHDHDNNS", true, false, true},
        // Machines placed and set-ups saved: everything pressable.
        ControlsCase{"FreePlayPlacedWithSetUps", kFree, 0, 0, 0, 0, 0, 3, 0, 0, Lock::kNone, 1, 1,
                     true, kAll, "NSNNNNHHNNNHHHHNHDNNS", true, false, true},
        // Set-ups present even with saving off: open shown and pressable.
        ControlsCase{"FreePlaySetUpsNoSaving", kFree, 0, 0, 0, 0, 0, 3, 0, 0, Lock::kNone, 0, 1,
                     true, kAll, "NSNNNNHHHNNHHHHNHDNNS", true, false, true},
        // A free run: Stop in Play's place, rewind shown, machine pictures, no tips.
        ControlsCase{"FreePlayRunning", kFree, 1, 0, 0, 4, 0, 3, 2, 0, Lock::kNone, 1, 1, false,
                     kAll, "NDDDDHPHDDDNHHHHHDDNS", false, true, false},
        // After a run stopped: rewind and step back on, save off.
        ControlsCase{"FreePlayStoppedAfterSteps", kFree, 0, 0, 0, 4, 0, 3, 2, 0, Lock::kNone, 1, 1,
                     false, kAll, "NSNNNNHHDDNNHHHHHNNNS", true, false, true},
        // Stepping: the adult options are out of reach, the rest as when idle.
        ControlsCase{"FreePlayStepping", kFree, 0, 1, 0, 1, 0, 3, 1, 0, Lock::kNone, 1, 1, false,
                     kAll, "NSNNNNHHDDNNHHHHHNNNS", false, false, true},
        // The problem's first entry: the statement button waits for it.
        ControlsCase{"ProblemFirstEntry", kProb, 0, 0, 0, 0, 5, 0, 0, 1, Lock::kNone, 1, 1, false,
                     kAll, "NNSDHDHDHHNHNNHHHDNHH", true, false, true},
        // Step dimmed at the step limit while Play stays pressable.
        ControlsCase{"ProblemAtStepLimit", kProb, 0, 0, 0, 5, 5, 3, 2, 0, Lock::kNone, 1, 1, false,
                     kAll, "NNSDHNHHHHNHNNPHNNNHH", true, true, false},
        // A problem run: Stop shown, the problem rewind pressable while not solved.
        ControlsCase{"ProblemRunning", kProb, 2, 0, 0, 2, 5, 3, 1, 0, Lock::kNone, 1, 1, false,
                     kAll, "NDDDHHPHHHDHDDQHNDDHH", false, true, false},
        // Solved: set-up again and the rewind are dimmed, only the palette's machines show; the
        // mode stays pressable, so a press during the success show is not lost.
        ControlsCase{"ProblemSolved", kProb, 0, 0, 1, 3, 5, 3, 2, 0, Lock::kNone, 1, 1, false, kAll,
                     "NNSDHDHHHHDHDDQHDDDHH", true, true, false},
        // Partial slots: pictures and tips only there.
        ControlsCase{"ProblemPartialSlots", kProb, 0, 0, 0, 0, 5, 2, 0, 0, Lock::kNone, 1, 1, false,
                     kSome, "NNSNHNHNHHNHNNPHHDNHH", true, false, true},
        // Grow slides off: no grow-slide button.
        ControlsCase{"ProblemNoGrowSlides", kProb, 0, 0, 0, 0, 5, 2, 0, 0, Lock::kNone, 1, 0, false,
                     kAll, "NNSNHNHNHHNHNHPHHDNHH", true, false, true},
        // A grow slide open: states kept, every tip off, the palette's tips gone.
        ControlsCase{"ProblemGrowSlideOpen", kProb, 0, 0, 0, 0, 5, 2, 0, 0, Lock::kGrowSlide, 1, 1,
                     false, kAll, "nnSnHnHnHHnHnnPHHDnHH", false, false, false},
        // A file dialog: every tip off but the kind radio's, which only the palette sets.
        ControlsCase{"FreePlayFileDialogOpen", kFree, 0, 0, 0, 0, 0, 3, 0, 0, Lock::kFileDialog, 1,
                     1, true, kAll, "nSnnnnHHnnnHHHHnHDnNS", false, false, false}),
    [](const ::testing::TestParamInfo<ControlsCase> &row) { return row.param.name; });

} // namespace
