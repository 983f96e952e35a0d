/*
 * Drives the stadium pane through fetching, restoring and drawing problems, using problem blocks
 * built in memory and a manager that deals them out in a fixed order. Each test queues its
 * problems first, then fetches; the tests of the start position and the marks follow the fetch
 * with a restore, since they look at what the restore leaves in the model, the background remaps
 * and the composed pixels. The score passed with each fetch goes to a list held by the fixture.
 */
#include "activities/services/problems/CProblemManager.h"
#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "activities/stadium/problems/StadiumProblemActivity.h"
#include "activities/stadium/problems/StadiumProblemGenerator.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "text/CTextBox.h"
#include "text/CTextFont.h"
#include "text/CTextLineDesc.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace stadpanetest;

namespace {

constexpr int32_t kSecondKindBackground = 100000;
// Differs from the first background's 11 and from the mark tints 12 to 15, so one pixel tells
// which background is showing and that it is untinted.
constexpr uint8_t kSecondKindIndex = 7;
// Right of the stadium, where nothing is drawn over the background.
constexpr XPoint kBare{636, 240};

// A problem block: `values` are columns 1 to 25 of the first line; `cells` sets cells of the
// eleven tables (table 1 the marks, 2 the start machines) by letter.
struct Cell {
    // Tables run from 1 to 11 and cells from 0 to 48, row by row in a grid of seven by seven. Both
    // are turned straight into indexes, so they must stay in range.
    int32_t table;
    int32_t cell;
    char letter;
};

// Builds the tab-separated text of a problem and has the real parser read it, so the tests depend
// on the same column layout as the parser.
std::unique_ptr<StadiumProblem> MakeProblem(const std::string &kindLetter, const std::string &text,
                                            const std::vector<Cell> &cells) {
    std::array<std::vector<std::string>, 7> lines;
    for (auto &line : lines) {
        // 25 leading columns and eleven tables of seven columns make 102. Unset columns stay as
        // empty strings, because their tabs keep the later columns in place.
        line.assign(102, "");
    }
    lines[0][2] = kindLetter;
    lines[0][3] = text;
    for (const Cell &c : cells) {
        const int32_t row = c.cell / 7;
        const int32_t column = c.cell % 7;
        lines[static_cast<size_t>(row)][static_cast<size_t>(25 + 7 * (c.table - 1) + column)] =
            std::string(1, c.letter);
    }
    std::string block;
    for (const auto &line : lines) {
        for (size_t i = 0; i < line.size(); ++i) {
            // The tab goes before every column but the first, so a line has 101 tabs and none at
            // its end.
            block += (i != 0 ? "\t" : "") + line[i];
        }
        block += "\r\n";
    }
    auto problem = std::make_unique<StadiumProblem>();
    problem->Parse(CTextBuffer(block.c_str()));
    return problem;
}

// Hands out its problems in order, then none; writes down the scores it is given.
class FakeManager : public CProblemManager {
public:
    explicit FakeManager(std::vector<int32_t> *scores)
        : CProblemManager(kStadiumProblems, std::make_unique<StadiumProblemGenerator>()),
          scores_(scores) {}
    CProblem *NextProblem(int32_t score) override {
        // Noted before the check for remaining problems, so a fetch that gets nothing still leaves
        // its score.
        scores_->push_back(score);
        if (next_ >= problems.size()) {
            return nullptr;
        }
        // The manager keeps ownership; the caller gets a plain pointer that stays good while the
        // manager lives, even if more problems are added to the vector.
        return problems[next_++].get();
    }

    std::vector<std::unique_ptr<StadiumProblem>> problems;

private:
    std::vector<int32_t> *scores_;
    size_t next_ = 0;
};

// Marks Y B R A (1 to 4) in four cells, a machine in another.
const std::vector<Cell> kMarked = {
    {1, 2, 'Y'}, {1, 10, 'B'}, {1, 24, 'R'}, {1, 48, 'A'}, {2, 30, 'U'}};

class JStadiumPaneProblemTest : public StadiumScene {
protected:
    void SetUp() override {
        StadiumScene::SetUp();
        fetcher_->Put(kPcxImageType, stadiumids::kBackground, Pcx(640, 480, 11));
        // The second kind's background told apart by its colour.
        fetcher_->Put(kPcxImageType, kSecondKindBackground, Pcx(640, 480, kSecondKindIndex));
        stadium_ = OpenStadium();
        ASSERT_NE(stadium_, nullptr);
        // The cast is unchecked and relies on the test module creating its pane as a
        // RecordingPane.
        pane_ = static_cast<RecordingPane *>(stadium_->GetPane());
        auto manager = std::make_unique<FakeManager>(&scores_);
        // Taken before the move, since the pane's problem view owns the manager afterwards. Tests
        // use this pointer to add problems.
        manager_ = manager.get();
        pane_->ProblemView().SetManager(std::move(manager));
        pane_->Model().SetMode(StadiumModel::kProblems);
    }

    // The pane's own operations, past the recording pane's hooks.
    void Fetch() { pane_->JStadiumPane::FetchNextProblem(); }
    // Restores the start first and then applies the marks of the current problem. Naming the class
    // in both calls skips virtual dispatch.
    void Restore() {
        pane_->JStadiumPane::RestoreProblemStart();
        pane_->JStadiumPane::DrawCellMarks();
    }
    // The composed frame's pixel.
    uint8_t Pixel(const XPoint &p) {
        // Brings pending redraws into the screen buffer first; otherwise the pixel could date from
        // before the last change. The value is copied out before the lock ends.
        pane_->FlushDamage();
        XPixelMap &screen = *pane_->GetScreenBuffer();
        XLocker lock(screen);
        return *screen.GetPixelAddress(p.x, p.y);
    }

    TestStadiumModule *stadium_ = nullptr;
    RecordingPane *pane_ = nullptr;
    FakeManager *manager_ = nullptr;
    std::vector<int32_t> scores_;
};

TEST_F(JStadiumPaneProblemTest, AHintScoresTheProblemLeftZeroAndTheNextStartsUnaided) {
    manager_->problems.push_back(MakeProblem("a", "First.", {}));
    manager_->problems.push_back(MakeProblem("b", "Second.", {}));
    Fetch();
    EXPECT_EQ(pane_->Model().Problem().GetData().text, "First.");
    pane_->Model().Problem().SetUnaided(0); // the child took the hint
    Fetch();
    // The first fetch passes 1 although no problem came before it; the second passes the 0 set by
    // the hint.
    EXPECT_EQ(scores_, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(pane_->Model().Problem().GetData().text, "Second.");
    EXPECT_EQ(pane_->Model().Problem().IsUnaided(), 1);
}

TEST_F(JStadiumPaneProblemTest, SetUpBuildsTheStartAndRestoreShowsItWithItsMarks) {
    manager_->problems.push_back(MakeProblem("a", "Marked.", kMarked));
    Fetch();
    // Counts other than zero, so that the zeros expected below can only come from the restore.
    pane_->Model().SetPlacedCount(5);
    SetSteps(*pane_, 7);
    Restore();
    EXPECT_EQ(pane_->Model().GetKind(), 1);
    EXPECT_EQ(Pixel(kBare), 11) << "the first kind's background";
    EXPECT_EQ(pane_->Model().GetStepCount(), 0);
    EXPECT_EQ(pane_->Model().GetPlacedCount(), 0);
    EXPECT_EQ(pane_->Model().GetHistoryCount(), 0);
    ASSERT_NE(pane_->Model().GetCurrent()->CellMachine(30), nullptr);
    EXPECT_EQ(pane_->Model().GetCurrent()->CellMachine(30)->GetMachine(), 1);
    ASSERT_NE(pane_->Model().GetStart()->CellMachine(30), nullptr);

    const std::vector<RemapEntry> &remaps = pane_->Stage().GetBackgroundLayer()->GetRemaps();
    ASSERT_EQ(remaps.size(), 4u);
    const int32_t cells[] = {2, 10, 24, 48};
    for (size_t i = 0; i < remaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(remaps[i].rect, pane_->Stage().CellGrid().CellRect(cells[i]));
        EXPECT_EQ(remaps[i].fromIndex, 11);
        // Marks 1 to 4 turn background index 11 into 12 to 15, in the order of the cells.
        EXPECT_EQ(remaps[i].toIndex, 12 + static_cast<int32_t>(i));
    }
}

TEST_F(JStadiumPaneProblemTest, AKindTwoProblemWithoutMarksShowsItsBackgroundUntinted) {
    manager_->problems.push_back(MakeProblem("a", "Marked.", kMarked));
    manager_->problems.push_back(MakeProblem("b", "Plain.", {}));
    Fetch();
    Restore();
    // Makes sure there are tints to lose, or the empty list at the end would prove nothing.
    ASSERT_FALSE(pane_->Stage().GetBackgroundLayer()->GetRemaps().empty());
    Fetch();
    Restore();
    EXPECT_EQ(pane_->Model().GetKind(), 2);
    EXPECT_EQ(Pixel(kBare), kSecondKindIndex);
    EXPECT_TRUE(pane_->Stage().GetBackgroundLayer()->GetRemaps().empty());
}

TEST_F(JStadiumPaneProblemTest, TheComposedFrameTintsIndexElevenOnlyInsideTheMarkedCells) {
    manager_->problems.push_back(MakeProblem("a", "Marked.", kMarked));
    Fetch();
    Restore();
    ASSERT_EQ(pane_->GetScreenBuffer()->GetWidth(), 640);
    ASSERT_EQ(pane_->GetScreenBuffer()->GetHeight(), 480);
    const int32_t marked[] = {2, 10, 24, 48};
    for (int32_t k = 1; k <= 4; ++k) {
        const XRect rect = pane_->Stage().CellGrid().CellRect(marked[k - 1]);
        SCOPED_TRACE(k);
        // Two points just inside opposite corners and the middle, to show that the tint covers the
        // cell and not just its centre.
        for (const XPoint &p :
             {XPoint(rect.left + 1, rect.top + 1), XPoint(rect.right - 2, rect.bottom - 2),
              XPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)}) {
            EXPECT_EQ(Pixel(p), 11 + k) << p.x << "," << p.y;
        }
    }
    // Cells 9, 25 and 47 each lie beside a marked cell in the same row, so a tint spilling over or
    // shifted by one cell would show here.
    for (int32_t cell : {0, 9, 25, 47}) {
        const XRect rect = pane_->Stage().CellGrid().CellRect(cell);
        const XPoint middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        EXPECT_EQ(Pixel(middle), 11) << cell;
    }
}

TEST_F(JStadiumPaneProblemTest, NoProblemFromTheManagerKeepsTheCurrentOne) {
    manager_->problems.push_back(MakeProblem("b", "Kept.", {}));
    Fetch();
    Fetch();
    EXPECT_EQ(pane_->Model().Problem().GetData().text, "Kept.");
    // An empty queue shows that running out of problems does not switch to free play while one is
    // still loaded.
    EXPECT_TRUE(pane_->Queue().GetActionQueue().empty());
}

TEST_F(JStadiumPaneProblemTest, NoProblemAtAllLeavesTheProblemActionsIdleAndGoesToFreePlay) {
    Fetch();
    EXPECT_FALSE(pane_->Model().Problem().HasProblem());
    ASSERT_EQ(pane_->Queue().GetActionQueue().size(), 1u);
    EXPECT_EQ(pane_->Queue().GetActionQueue().front().code, 0);
    EXPECT_EQ(pane_->Queue().GetActionQueue().front().command, 20002);
    // Drops what was sent during opening and fetching, leaving only the commands of the run below.
    commands_.clear();
    for (int32_t code : {2, 19, 52, 57, 62}) {
        pane_->QueueAction(code);
    }
    // A single call has to empty the whole queue: command 20002 goes out once, and the five
    // problem codes pass without a hook or media call.
    pane_->RunNextAction();
    EXPECT_TRUE(pane_->hooks.empty()) << "no restore without a problem";
    EXPECT_TRUE(pane_->media.empty()) << "nothing to say without a problem";
    EXPECT_EQ(commands_, std::vector<int32_t>{20002});
    EXPECT_TRUE(pane_->Queue().GetActionQueue().empty());
}

TEST_F(JStadiumPaneProblemTest, TheStatementIsSetTwoLinesCloserWithNarrowSpaces) {
    // Long enough to wrap inside the statement's box.
    manager_->problems.push_back(
        MakeProblem("a",
                    "Make three walkers meet in the middle seat of the stadium before the "
                    "fifth step, and keep every runner off the yellow seats.",
                    {}));
    Fetch();
    const CTextBox *box = pane_->ProblemView().GetText();
    ASSERT_NE(box, nullptr);
    CTextFont *font = box->GetStyleFont(0);
    ASSERT_NE(font, nullptr);
    pane_->ShowProblemText(true);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(box->GetBoundsRect(), stadiumlayout::kProblemTextBox);
    // The gap between lines is the font's own leading less 2, never a whole line height more.
    EXPECT_EQ(box->GetLineSpacing(), font->GetLeading() - 2);
    // Two lines are needed to measure a baseline distance. With a point size of 12 and a leading
    // of 3, for example, it would be 13.
    ASSERT_GE(box->GetLineCount(), 2);
    const CTextLineDescList &lines = box->GetLines();
    EXPECT_EQ(lines.GetLine(1)->baseline - lines.GetLine(0)->baseline,
              font->GetPointSize() + font->GetLeading() - 2);
    EXPECT_EQ(font->GetCharWidth(' '), 4);
}

} // namespace
