/*
 * Checks how a seven-line, TAB-separated problem block turns into an SProblemData record. Block
 * builds the text cell by cell, Parsed runs it through a fresh StadiumProblem, and the tests
 * compare the record's fields with the values expected for single columns, whole grids, short
 * input and bare line ends. The last two tests reach the same parser through the generator and
 * through CProblemManager, which has to cut a longer list into blocks first.
 */
#include "activities/stadium/problems/StadiumProblem.h"

#include "activities/services/problems/CProblemManager.h"
#include "activities/stadium/problems/StadiumProblemActivity.h"
#include "activities/stadium/problems/StadiumProblemGenerator.h"
#include "framework/media/ResourceTypes.h"
#include "tests/activities/services/ProblemManagerScene.h"
#include "text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

// 25 value columns and eleven grids of seven columns each: 25 + 77 = 102.
constexpr int32_t kColumns = 102;

// A problem block written column by column: seven lines of 102 TAB-separated columns.
class Block {
public:
    // Each line gets its full 102 empty columns at once, so Set can write at any place in any
    // order and the unset columns still put out their tabs.
    Block() {
        for (auto &line : lines_) {
            line.assign(kColumns, "");
        }
    }
    // Column 1 to 102 of line 1 to 7.
    Block &Set(int32_t line, int32_t column, std::string text) {
        // Both numbers count from 1 and are not checked; a 0 would wrap to a huge index.
        lines_[static_cast<size_t>(line - 1)][static_cast<size_t>(column - 1)] = std::move(text);
        return *this;
    }
    // Grid 1 to 11, row 0 to 6, grid column 0 to 6.
    Block &Cell(int32_t grid, int32_t row, int32_t column, std::string text) {
        return Set(row + 1, 26 + 7 * (grid - 1) + column, std::move(text));
    }
    // The text stands for the whole line, tabs included, and wins over cells set before or after.
    // An empty text does not count as a replacement: Text then writes the line's columns as usual.
    Block &ReplaceLine(int32_t line, std::string text) {
        replaced_[static_cast<size_t>(line - 1)] = std::move(text);
        return *this;
    }
    // The lines ended as the problem manager hands them over: CR LF, the last one by LF.
    std::string Text(int32_t lineCount = 7) const {
        std::string text;
        // lineCount may be at most 7, the size of both arrays; a smaller count cuts the block off
        // after that many lines.
        for (int32_t i = 0; i < lineCount; ++i) {
            const auto at = static_cast<size_t>(i);
            if (!replaced_[at].empty()) {
                text += replaced_[at];
            } else {
                for (size_t c = 0; c < lines_[at].size(); ++c) {
                    // The tab goes before each column but the first, so a full line has 101 tabs
                    // and none at its end.
                    if (c != 0) {
                        text += '\t';
                    }
                    text += lines_[at][c];
                }
            }
            text += i + 1 < lineCount ? "\r\n" : "\n";
        }
        return text;
    }

private:
    std::array<std::vector<std::string>, 7> lines_;
    std::array<std::string, 7> replaced_;
};

// Returns the record by value, so it outlives the local problem it was read from.
SProblemData Parsed(const std::string &text) {
    StadiumProblem problem;
    problem.Parse(CTextBuffer(text.c_str()));
    return problem.GetData();
}

// The index of a cell in the record's 49-cell tables, row by row: row 1, column 3 is 10, and the
// last cell is 48.
int32_t At(int32_t row, int32_t column) {
    return row * 7 + column;
}

// The first letter alone decides, in either case: an A gives kind 1. The blank and the empty
// column fall back to kind 2.
TEST(StadiumProblemTest, KindFromColumnThree) {
    const std::pair<const char *, int32_t> cases[] = {
        {"A", 1}, {"a", 1}, {"apple", 1}, {"B", 2}, {" ", 2}, {"", 2},
    };
    for (const auto &[text, kind] : cases) {
        EXPECT_EQ(Parsed(Block().Set(1, 3, text).Text()).kind, kind) << '"' << text << '"';
    }
}

TEST(StadiumProblemTest, FlagColumns) {
    // Only the first character counts, so "yes" sets the flag, while " y" does not because the
    // leading blank is not skipped.
    const std::pair<const char *, int32_t> cases[] = {
        {"", 0}, {"yes", 1}, {"no", 0}, {"Y", 1}, {" y", 0},
    };
    for (const auto &[text, flag] : cases) {
        // One text goes into both flag columns, 20 and 25, to show that they follow the same rule.
        const SProblemData data = Parsed(Block().Set(1, 20, text).Set(1, 25, text).Text());
        EXPECT_EQ(data.judgeCollisions, flag) << '"' << text << '"';
        EXPECT_EQ(data.resultMediaFlag, flag) << '"' << text << '"';
    }
}

TEST(StadiumProblemTest, ValueColumns) {
    Block block;
    const char *slots[] = {"Y", "n", "", "yes", "N", "y"};
    for (int32_t i = 0; i < 6; ++i) {
        // Columns 10 to 15 are the six palette slots, in order.
        block.Set(1, 10 + i, slots[i]);
    }
    block.Set(1, 1, "ignored").Set(1, 2, "17").Set(1, 3, "b").Set(1, 4, "Make three walkers.");
    // The number columns cover the edge cases: a sign is kept, " 5" skips its blank and gives 5,
    // "12x" stops at the x and gives 12, and "abc" gives 0. The letters in columns 8 and 18 are
    // written small and expected back as capitals.
    block.Set(1, 5, "130").Set(1, 6, "-4").Set(1, 7, "abc").Set(1, 8, "r").Set(1, 9, "12x");
    block.Set(1, 16, "3").Set(1, 17, " 5").Set(1, 18, "o").Set(1, 19, "");
    block.Set(1, 21, "FS_any_any").Set(1, 22, "FS_first_2").Set(1, 23, " ");
    block.Set(1, 24, "FTRANS_first_1");

    const SProblemData data = Parsed(block.Text());
    EXPECT_EQ(data.paletteSlots, (std::array<int32_t, 6>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(data.kind, 2);
    EXPECT_EQ(data.text, "Make three walkers.");
    EXPECT_EQ(data.introMedia, 130);
    EXPECT_EQ(data.hintMedia, -4);
    EXPECT_EQ(data.solvedMedia, 0) << "no number reads 0";
    EXPECT_EQ(data.arrangementLetter, 'R');
    EXPECT_EQ(data.stepLimit, 12);
    EXPECT_EQ(data.requiredCount, 3);
    EXPECT_EQ(data.judgeTarget, 5);
    EXPECT_EQ(data.judgeKind, 'O');
    EXPECT_EQ(data.judgeStep, 0);
    EXPECT_EQ(data.judgeState1, "FS_any_any");
    EXPECT_EQ(data.judgeState2, "FS_first_2");
    // Names stay as they are written: a lone blank is neither trimmed nor turned into an empty
    // text.
    EXPECT_EQ(data.judgeTransition1, " ");
    EXPECT_EQ(data.judgeTransition2, "FTRANS_first_1");
}

// Each case puts one cell text in a grid at a row and column of its own, and expects the value
// read back there.
TEST(StadiumProblemTest, GridCells) {
    struct Case {
        int32_t grid;
        const char *text;
        int32_t value;
    };
    // Machine and mark cells go by their first letter in either case, so "Cat" gives 7. Transition
    // and state names must match whole: one trailing blank turns "FS_first_initial" from 100 into
    // -1.
    const Case cases[] = {
        // Machines (grids 2, 3, 4 and 10).
        {2, "u", 1},
        {2, "U", 1},
        {3, "a", 12},
        {4, "k", 11},
        {10, "Cat", 7},
        {2, "D", -1},
        {3, "G", -1},
        {4, "Z", -1},
        {10, "7", -1},
        {2, "", -1},
        // Marks (grids 1 and 5).
        {1, "r", 3},
        {1, "A", 4},
        {5, "y", 1},
        {5, "b", 2},
        {1, "G", 0},
        {5, "", 0},
        // Cell sets (grids 6, 7 and 8).
        {6, " x", ' '},
        {7, "X", 'x'},
        {8, "1", 'x'},
        {6, "-", 'x'},
        {7, "", ' '},
        // Final transitions and states.
        {9, "FTRANS_first_1", 1001},
        {9, "FTRANS_first_9", -1},
        {9, "", -1},
        {11, "FS_first_initial", 100},
        {11, "FS_first_initial ", -1},
        {11, "", -1},
    };
    // What every other cell of the grid holds, and its value.
    const std::pair<const char *, int32_t> kFillers[] = {
        {"Bx", 2},
        {"Ex", 2},
        {"Ex", 2},
        {"Ex", 2},
        {"Bx", 2},
        {"x", 'x'},
        {"x", 'x'},
        {"x", 'x'},
        {"FTRANS_first_2", 1002},
        {"Ex", 2},
        {"FS_second_initial", 150},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        // The case number picks the cell: case 8 goes to row 1, column 24 % 7 = 3. Seven cases in
        // a row touch each row and each column once, so swapped rows and columns would show.
        const int32_t row = static_cast<int32_t>(i % 7);
        const int32_t column = static_cast<int32_t>((i * 3) % 7);
        // Every other cell of the grid is set too, so a value landing in the wrong cell shows.
        Block block;
        for (int32_t r = 0; r < 7; ++r) {
            for (int32_t col = 0; col < 7; ++col) {
                block.Cell(c.grid, r, col, kFillers[c.grid - 1].first);
            }
        }
        block.Cell(c.grid, row, column, c.text);
        const SProblemData data = Parsed(block.Text());
        // Indexed by grid number less one. The null entries keep the places of grids 6 to 8, whose
        // tables hold characters and are found through sets below.
        const std::vector<int32_t> *numbers[] = {&data.startMarks,
                                                 &data.startMachines,
                                                 &data.expectedMachines,
                                                 &data.hintMachines,
                                                 &data.hintMarks,
                                                 nullptr,
                                                 nullptr,
                                                 nullptr,
                                                 &data.finalTransitions,
                                                 &data.finalMachines,
                                                 &data.finalStates};
        const std::vector<char> *sets[] = {&data.fixedCells, &data.countedCells, &data.judgedCells};
        const auto cell = static_cast<size_t>(At(row, column));
        // The next cell of the same row, wrapping from column 6 to column 0. It still holds the
        // filler, so a value written one column too far is noticed.
        const auto neighbour = static_cast<size_t>(At(row, (column + 1) % 7));
        if (c.grid >= 6 && c.grid <= 8) {
            const std::vector<char> &set = *sets[c.grid - 6];
            EXPECT_EQ(set[cell], static_cast<char>(c.value))
                << "grid " << c.grid << " \"" << c.text << '"';
            EXPECT_EQ(set[neighbour], 'x') << "grid " << c.grid;
        } else {
            const std::vector<int32_t> &table = *numbers[c.grid - 1];
            EXPECT_EQ(table[cell], c.value) << "grid " << c.grid << " \"" << c.text << '"';
            EXPECT_EQ(table[neighbour], kFillers[c.grid - 1].second) << "grid " << c.grid;
        }
    }
}

// The 25 columns before the grids count even when they are empty, so a run of tabs must not be
// taken as one separator. Otherwise the cells of row 0 would move when the values are missing.
TEST(StadiumProblemTest, RowZeroStartsAtColumnTwentySixWhateverTheValues) {
    for (const bool emptyValues : {true, false}) {
        Block block;
        if (!emptyValues) {
            for (int32_t column = 1; column <= 25; ++column) {
                block.Set(1, column, "Y");
            }
        }
        block.Cell(2, 0, 0, "U").Cell(11, 0, 6, "FS_first_2").Cell(2, 6, 6, "S");
        // The three cells set are the first of grid 2, the last column of grid 11 in row 0, and
        // the last of grid 2, at index 6 * 7 + 6 = 48.
        const SProblemData data = Parsed(block.Text());
        EXPECT_EQ(data.startMachines[0], 1) << emptyValues;
        EXPECT_EQ(data.startMachines[1], -1) << emptyValues;
        EXPECT_EQ(data.finalStates[6], 101) << emptyValues;
        EXPECT_EQ(data.startMachines[48], 3) << emptyValues;
    }
}

TEST(StadiumProblemTest, ShortLinesAndShortBlocksGiveEmptyRows) {
    Block block;
    for (int32_t row = 0; row < 7; ++row) {
        for (int32_t column = 0; column < 7; ++column) {
            block.Cell(2, row, column, "E").Cell(1, row, column, "B").Cell(6, row, column, "x");
        }
    }
    // 23 tabs: the grid columns of row 2 are missing altogether.
    block.ReplaceLine(3, "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tU");
    const SProblemData seven = Parsed(block.Text());
    // Five lines hold rows 0 to 4, so rows 5 and 6 are missing as well as the short row 2.
    const SProblemData five = Parsed(block.Text(5));
    for (int32_t row = 0; row < 7; ++row) {
        for (int32_t column = 0; column < 7; ++column) {
            const auto cell = static_cast<size_t>(At(row, column));
            const bool inSeven = row != 2;
            EXPECT_EQ(seven.startMachines[cell], inSeven ? 2 : -1) << row;
            EXPECT_EQ(seven.startMarks[cell], inSeven ? 2 : 0) << row;
            EXPECT_EQ(seven.fixedCells[cell], inSeven ? 'x' : ' ') << row;
            const bool inFive = row != 2 && row < 5;
            EXPECT_EQ(five.startMachines[cell], inFive ? 2 : -1) << row;
            EXPECT_EQ(five.fixedCells[cell], inFive ? 'x' : ' ') << row;
        }
    }
}

TEST(StadiumProblemTest, CarriageReturnsAloneEndTheLines) {
    Block block;
    block.Set(1, 3, "a").Cell(2, 1, 0, "L").Cell(2, 6, 0, "F");
    std::string text = block.Text();
    // Leaves a lone CR between the lines and nothing after the last one, whose row 6 must still be
    // read at the end of the text.
    std::erase(text, '\n');
    const SProblemData data = Parsed(text);
    EXPECT_EQ(data.kind, 1);
    EXPECT_EQ(data.startMachines[static_cast<size_t>(At(1, 0))], 4);
    EXPECT_EQ(data.startMachines[static_cast<size_t>(At(6, 0))], 5);
}

// No line at all gives the same values as empty cells do: -1 for machines and states, a blank in
// the cell sets, and kind 2.
TEST(StadiumProblemTest, EmptyTextLeavesTheEmptyRecord) {
    const SProblemData data = Parsed("");
    EXPECT_EQ(data.kind, 2);
    EXPECT_EQ(data.startMachines, std::vector<int32_t>(49, -1));
    EXPECT_EQ(data.judgedCells, std::vector<char>(49, ' '));
    EXPECT_EQ(data.finalStates, std::vector<int32_t>(49, -1));
}

TEST(StadiumProblemTest, GeneratorMakesStadiumProblems) {
    StadiumProblemGenerator generator;
    std::unique_ptr<CProblem> problem = generator.NewProblem();
    ASSERT_NE(dynamic_cast<StadiumProblem *>(problem.get()), nullptr);
    problem->Parse(CTextBuffer(Block().Cell(3, 0, 0, "P").Text().c_str()));
    // The cast is sound because the ASSERT above has ended the test for any other type.
    EXPECT_EQ(static_cast<StadiumProblem &>(*problem).GetData().expectedMachines[0], 10);
}

// The problem manager's Stadium lists: blocks of seven lines, each handed to a StadiumProblem.
using StadiumProblemListTest = problemtest::ProblemManagerScene;

TEST_F(StadiumProblemListTest, ManagerHandsEachBlockToItsProblem) {
    std::string list;
    for (const char *machine : {"U", "E"}) {
        Block block;
        // The machine letter also serves as the problem's text, which later tells which block was
        // handed over. It stands in the block's first line and the machine in its last, so a list
        // cut at the wrong line would break the pair.
        block.Set(1, 1, "s").Set(1, 2, machine[0] == 'U' ? "1" : "2").Set(1, 4, machine);
        block.Cell(2, 6, 6, machine);
        list += block.Text();
        // Text ends a block with LF alone; making that CR LF gives the joined list the same line
        // end throughout, also between the two blocks.
        list.back() = '\r';
        list += '\n';
    }
    fetcher_->Put(kTextType, 100000, list);
    CProblemManager manager(kStadiumProblems, std::make_unique<StadiumProblemGenerator>());
    // Collects the texts handed out, as the order of the two problems is left open; the closing
    // check only asks that both came up once the two calls are done.
    std::set<std::string> seen;
    for (const int32_t score : {0, 1}) {
        SCOPED_TRACE(score);
        const auto *problem = dynamic_cast<const StadiumProblem *>(manager.NextProblem(score));
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(manager.GetProblemCount(), 2);
        const SProblemData &data = problem->GetData();
        seen.insert(data.text.CStr());
        EXPECT_EQ(data.startMachines[48], data.text == "U" ? 1 : 2) << data.text.CStr();
        // The cell before the last was never set, so it must stay empty.
        EXPECT_EQ(data.startMachines[47], -1);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"U", "E"}));
}

} // namespace
