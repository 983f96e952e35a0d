/*
 * Builds problem rows and an element table in memory and checks how they become problems, words
 * and elements, and how a source walks through them. Parse reads a single row against the table,
 * while Lists puts rows where the problem manager finds them for a RebusProblemSource. The source
 * hands its choice to FakeBoard, which records numbers and supplies the result flag, and log lines
 * are collected to count skipped problems. The fixture puts table, pictures and animations into
 * the fetcher before a test reads them. The non-American edition needs no problem list and steps
 * through numbered boards instead.
 */
#include "activities/rebus/problems/RebusProblem.h"

#include "activities/rebus/board/MRebusBoard.h"
#include "activities/rebus/problems/RebusProblemSource.h"
#include "activities/rebus/problems/RebusSequence.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceTypes.h"
#include "game/FFarwindApp.h"
#include "platform/DebugLog.h"
#include "platform/HeadlessHost.h"
#include "platform/Host.h"
#include "tests/activities/rebus/RebusRowParse.h"
#include "tests/activities/services/ProblemManagerScene.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/support/AnimResourceBuilder.h"
#include "text/CTextBuffer.h"
#include "text/LookupTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using restest::Code;
using testsupport::AnimFrame;
using testsupport::AnimResourceBuilder;
using testsupport::SetCell;

// The element table: word, a note, then elements of five cells (kind, id, sound, caption,
// sign). Sorted by the first column as the search compares it, apostrophes left out.
const char *const kElementRows[] = {
    "Bob\tname\tp\t700\t0\tBob\t",         "bee\tinsect\tp\t701\t9001\tbee\t+\t\t\t\tplus\t",
    "bee\tto be\ta\t800\t0\tbuzz\t",       "big red\tcolour\tp\t702\t0\tred\t",
    "cant\tslope\tp\t703\t0\tslope\t",     "can't\tnot\tp\t704\t0\tno\t-",
    "cat\tanimal\ts\t705\t0\tcat\t",       "dog\tanimal\tp\t706\t0\tdog\t",
    "fish\tmissing\tp\t799\t0\tfish\t",    "kind\tbad kind\tq\t700\t0\tx\t",
    "loop\tlate label\ta\t802\t0\tloop\t", "pig\tbad frame\ta\t801\t0\tpig\t",
    "sign\tbad sign\tp\t700\t0\tx\t*",
};

// Joins the rows in the order of the array, so a new row must be put at its sorted place there or
// the search may miss it.
std::string Table() {
    std::string text;
    for (const char *row : kElementRows) {
        text += std::string(row) + "\r\n";
    }
    return text;
}

// One problem row: keyword, number, the two texts, mode, count, then the words' columns.
std::string Row(const char *keyword, int32_t number, char mode, int32_t count,
                const std::vector<std::string> &words) {
    // A word is given as three cells in one string: the words, the meaning's number and the
    // trailing mark. The count is passed apart from the list so that a test can make the two
    // disagree. Row("s", 7, 'f', 4, ...) starts with s, 7, First, Second, f, 4.
    std::string row = std::string(keyword) + "\t" + std::to_string(number) + "\tFirst\tSecond\t" +
                      std::string(1, mode) + "\t" + std::to_string(count);
    for (const std::string &word : words) {
        row += "\t" + word;
    }
    return row + "\r\n";
}

// Stands in for the board: it records the order in which boards and problems are loaded, and its
// result field, 1 by default, is the answer the source gets about the current puzzle.
class FakeBoard : public MRebusBoard {
public:
    void LoadPuzzle(int32_t boardId) override { puzzles.push_back(boardId); }
    void LoadProblem(RebusProblem &problem) override { problems.push_back(problem.GetNumber()); }
    int32_t GetResultFlag() const override { return result; }

    std::vector<int32_t> puzzles;
    std::vector<int32_t> problems;
    int32_t result = 1;
};

class RebusProblemTest : public problemtest::ProblemManagerScene {
protected:
    void SetUp() override {
        ProblemManagerScene::SetUp();
        // The sink writes into this fixture's log_, so TearDown puts the previous one back before
        // the fixture goes.
        previousSink_ =
            platform::SetDebugLogSink([this](std::string_view line) { log_.emplace_back(line); });
        gNonAmericanText = 0;
        fetcher_->Put(kTextType, RebusProblemSource::kElementTableId, Table());
        // The ids left out matter: 799 and 798 have no picture, which makes the words "fish" and
        // "pig" faulty.
        for (int32_t id : {700, 701, 702, 703, 704, 705, 706, 900, 901, 902, 903, 904, 905}) {
            fetcher_->Put(Code("IMG "), id, "picture");
        }
        // Six steps of a sprite each, the first with two sounds and label 2 (loop from frame 1).
        AnimResourceBuilder six(1);
        // Six steps are two more than an element keeps, so the frames of 904 and 905 must be
        // dropped when it is read.
        for (int32_t i = 0; i < 6; ++i) {
            AnimFrame frame = AnimFrame().Lasting(120).Track(0, SetCell(900 + i));
            if (i == 0) {
                // Labels count from 1 and frames from 0, so label 2 means a loop back to frame 1.
                // Of the two sounds the element takes the first, 9100.
                frame.Sounds(9100, 9101).Cue(2);
            }
            six.Frame(frame);
        }
        fetcher_->Put(Code("ANIM"), 800, six.BuildString(false));
        AnimResourceBuilder badFrame(1);
        badFrame.Frame(AnimFrame().Track(0, SetCell(900)));
        // The first frame is good, so the fault is found only if the later frames are checked too.
        badFrame.Frame(AnimFrame().Track(0, SetCell(798)));
        fetcher_->Put(Code("ANIM"), 801, badFrame.BuildString(false));
        // Two frames, the second labelled 5: beyond the frames.
        AnimResourceBuilder late(1);
        late.Frame(AnimFrame().Lasting(80).Track(0, SetCell(900)));
        // The first step has no sound and the first slot here is 0, so reading has to go on to
        // 9200.
        late.Frame(AnimFrame().Cue(5).Track(0, SetCell(901)).Sounds(0, 9200));
        fetcher_->Put(Code("ANIM"), 802, late.BuildString(false));
        // The table is found by its id, so its text has to be in the fetcher by now.
        table_ = std::make_unique<LookupTable>(RebusProblemSource::kElementTableId, '\t');
    }
    void TearDown() override {
        gNonAmericanText = 0;
        table_.reset();
        platform::SetDebugLogSink(previousSink_);
        ProblemManagerScene::TearDown();
    }

    std::unique_ptr<RebusProblem> Parse(const std::string &row) {
        return rebustest::ParseRow(table_.get(), row);
    }
    static std::vector<std::string> Answers(const RebusProblem &problem) {
        std::vector<std::string> out;
        // Stops at the first null word and does not ask for the word count, so a test can check
        // the list and the count against each other.
        for (int32_t i = 0; problem.GetWord(i) != nullptr; ++i) {
            out.emplace_back(problem.GetWord(i)->GetAnswer().CStr());
        }
        return out;
    }
    // Every Rebus level's list (and no alternate) holds the rows.
    void Lists(const std::string &rows) {
        // The levels' lists have the even ids 500000, 500002 and so on up to 500022. The odd ids
        // between them stay empty.
        for (int32_t level = 0; level < 12; ++level) {
            fetcher_->Put(kTextType, 500000 + 2 * level, rows);
        }
        // Lets go of texts that were read before, so that a second call within one test replaces
        // the rows the manager sees.
        ReleaseUnusedResources();
    }
    int32_t LogCount(const std::string &start) const {
        // Counts the lines that begin with the given text; a match further along in a line does
        // not count.
        return static_cast<int32_t>(
            std::count_if(log_.begin(), log_.end(),
                          [&](const std::string &l) { return l.rfind(start, 0) == 0; }));
    }

    platform::DebugLogSink previousSink_;
    std::vector<std::string> log_;
    std::unique_ptr<LookupTable> table_;
};

TEST_F(RebusProblemTest, ARowReadsItsColumnsInOrder) {
    // The row mixes a word of three parts, a second meaning, an apostrophe and its twin without
    // one, and a different trailing mark for each word.
    const auto problem =
        Parse(Row("s", 7, 'f', 4, {"big red dog\t1\t.", "bee\t2\t", "can't\t1\t!", "cant\t1\t?"}));
    ASSERT_FALSE(problem->HasError());
    EXPECT_EQ(problem->GetNumber(), 7);
    EXPECT_STREQ(problem->GetFirstText().CStr(), "First");
    EXPECT_STREQ(problem->GetSecondText().CStr(), "Second");
    EXPECT_EQ(problem->GetMode(), 'f');
    EXPECT_EQ(problem->GetWordCount(), 4);
    // Three words keep the first two; the apostrophe makes another word.
    EXPECT_EQ(Answers(*problem), (std::vector<std::string>{"big red", "bee", "can't", "cant"}));
    EXPECT_EQ(problem->GetWord(0)->GetTrailingMark(), '.');
    EXPECT_EQ(problem->GetWord(1)->GetTrailingMark(), 0);
    // "can't" and "cant" have separate rows in the table, with pictures 704 and 703, so a search
    // that dropped the apostrophe for good would give both words the same picture.
    EXPECT_EQ(problem->GetWord(2)->GetElement(0)->GetPictureId(), 704);
    EXPECT_EQ(problem->GetWord(2)->GetElement(0)->GetSign(), '-');
    EXPECT_EQ(problem->GetWord(3)->GetElement(0)->GetPictureId(), 703);
    // Indexes past either end give null, which is what ends the loop in Answers.
    EXPECT_EQ(problem->GetWord(4), nullptr);
    EXPECT_EQ(problem->GetWord(-1), nullptr);

    // Meaning 2: the second row of "bee", an animation of six steps that keeps four frames.
    const RebusWord *bee = problem->GetWord(1);
    EXPECT_EQ(bee->GetMeaning(), 2);
    ASSERT_EQ(bee->GetElementCount(), RebusWord::kMaxElements) << "empty cells read as text";
    const RebusElement *anim = bee->GetElement(0);
    EXPECT_EQ(anim->GetKind(), 'a');
    EXPECT_EQ(anim->GetAnimationId(), 800);
    // The animation has six steps, but the element keeps the first four, 900 to 903.
    ASSERT_EQ(anim->GetFrameCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(anim->GetFrame(i), 900 + i);
    }
    EXPECT_EQ(anim->GetFrameInterval(), 120);
    EXPECT_TRUE(RebusSequence(800).IsPreloaded()) << "read without loading its sprites";
    EXPECT_EQ(anim->GetSound(), 9100);
    EXPECT_EQ(anim->GetLoopFrame(), 1);
    EXPECT_STREQ(anim->GetCaption().CStr(), "buzz");
    EXPECT_TRUE(anim->HasMedia());
    // The unused elements exist but are empty: no media and kind 0.
    EXPECT_FALSE(bee->GetElement(1)->HasMedia());
    EXPECT_EQ(bee->GetElement(1)->GetKind(), 0);
}

TEST_F(RebusProblemTest, CountsAndSlotsFollowTheWordsThatAreThere) {
    const struct {
        std::string row;
        int16_t count;
        std::vector<std::string> answers;
    } cases[] = {
        {Row("s", 1, 'r', 10, std::vector<std::string>(10, "cat\t1\t")), 8,
         std::vector<std::string>(8, "cat")},
        {Row("s", 2, 's', 3, {"cat\t1\t", "\t1\t", "dog\t1\t"}), 2, {"cat", "dog"}},
        {Row("s", 3, 'r', 2, {"dog\t1\t"}), 1, {"dog"}},
    };
    // Ten words are cut to eight. An empty word in the middle is left out and the next moves up,
    // so "cat" and "dog" have indexes 0 and 1. A row that promises two words and has one counts
    // one. None of these is an error.
    for (const auto &c : cases) {
        const auto problem = Parse(c.row);
        EXPECT_FALSE(problem->HasError()) << c.row;
        EXPECT_EQ(problem->GetWordCount(), c.count) << c.row;
        EXPECT_EQ(Answers(*problem), c.answers) << c.row;
    }
}

TEST_F(RebusProblemTest, ElementsReadPicturesSoundsAndLoops) {
    const auto problem = Parse(Row("s", 1, 'r', 3, {"cat\t1\t", "bee\t1\t", "loop\t1\t"}));
    ASSERT_FALSE(problem->HasError());
    const RebusElement *cat = problem->GetWord(0)->GetElement(0);
    EXPECT_EQ(cat->GetKind(), 'p') << "'s' is a picture";
    EXPECT_EQ(cat->GetPictureId(), 705);
    // Meaning 1 picks the first "bee" row. Its second element has empty kind, id and sound cells
    // and just the caption "plus".
    const RebusWord *bee = problem->GetWord(1);
    EXPECT_EQ(bee->GetElement(0)->GetSound(), 9001);
    EXPECT_EQ(bee->GetElement(0)->GetSign(), '+');
    EXPECT_STREQ(bee->GetElement(1)->GetCaption().CStr(), "plus");
    const RebusElement *loop = problem->GetWord(2)->GetElement(0);
    // Both steps are kept. Label 5 would be frame 4, which does not exist, so the loop falls back
    // to frame 0.
    EXPECT_EQ(loop->GetFrameCount(), 2);
    EXPECT_EQ(loop->GetLoopFrame(), 0) << "label 5 lies beyond the two frames";
    EXPECT_EQ(loop->GetSound(), 9200) << "the first sound after the first step";
    EXPECT_EQ(loop->GetFrameInterval(), 80);
    EXPECT_EQ(static_cast<RebusElement *>(nullptr), problem->GetWord(2)->GetElement(-1));
}

TEST_F(RebusProblemTest, EachKindOfFaultMarksTheProblem) {
    // Each row has a single word and a single fault, so a failure names the check that missed it.
    // The faulty element rows are in kElementRows: "kind" has the unknown kind q and "sign" the
    // unknown sign *.
    const struct {
        const char *fault;
        std::string row;
    } cases[] = {
        {"mode", Row("s", 1, 'x', 1, {"cat\t1\t"})},
        {"word not in the table", Row("s", 1, 'r', 1, {"zebra\t1\t"})},
        {"case counts", Row("s", 1, 'r', 1, {"Cat\t1\t"})},
        {"missing picture", Row("s", 1, 'r', 1, {"fish\t1\t"})},
        {"frame not a picture", Row("s", 1, 'r', 1, {"pig\t1\t"})},
        {"kind", Row("s", 1, 'r', 1, {"kind\t1\t"})},
        {"sign", Row("s", 1, 'r', 1, {"sign\t1\t"})},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(Parse(c.row)->HasError()) << c.fault;
    }
    // A capital letter is no fault in itself: "Bob" stands in the table that way, while "Cat"
    // above fails because the table has "cat".
    EXPECT_FALSE(Parse(Row("s", 1, 'r', 1, {"Bob\t1\t"}))->HasError());
}

TEST_F(RebusProblemTest, TheSourceSkipsBrokenProblemsReportingTheScoreEachTime) {
    // The mode 'x' breaks the problem; its word is a good one. The number 90 makes it easy to find
    // in the log.
    const std::string broken = Row("x", 90, 'x', 1, {"cat\t1\t"});
    Lists(Row("s", 1, 'r', 1, {"cat\t1\t"}) + broken + broken + Row("x", 2, 's', 1, {"dog\t1\t"}) +
          Row("x", 3, 'f', 1, {"dog\t1\t"}));
    FakeBoard board;
    // The source picks its first problem while it is being built, but the board hears of it only
    // at ShowCurrent.
    RebusProblemSource source(&board);
    ASSERT_NE(source.GetCurrentProblem(), nullptr);
    EXPECT_EQ(source.GetCurrentProblem()->GetNumber(), 1);
    EXPECT_EQ(source.GetMode(), 'r');
    EXPECT_EQ(source.GetShownLevel(), 1);
    source.ShowCurrent();
    EXPECT_EQ(board.problems, (std::vector<int32_t>{1}));

    // Taken before the step, because the manager's total need not start at 0.
    const int16_t before = source.GetManager()->GetTotalPassed();
    // Reports the board's result 1 for problem 1, then passes over the two broken rows and reports
    // each of them too. That makes the total grow by 1 + 2 = 3.
    source.NextRebus();
    EXPECT_EQ(source.GetCurrentProblem()->GetNumber(), 2);
    EXPECT_EQ(source.GetMode(), 's');
    EXPECT_EQ(source.GetManager()->GetTotalPassed(), before + 3) << "the pass and two skips";
    EXPECT_EQ(LogCount("Rebus: skipped the broken problem 90"), 2);
    // A result of 0 still leads on to the next problem in the list.
    board.result = 0;
    source.NextRebus();
    EXPECT_EQ(source.GetCurrentProblem()->GetNumber(), 3);
    // Problems 2 and 3 reached the board through NextRebus itself, without another ShowCurrent.
    EXPECT_EQ(board.problems, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(RebusProblemTest, ASearchThroughOnlyBrokenProblemsEndsAtTheBound) {
    const std::string broken = Row("x", 90, 'x', 1, {"cat\t1\t"});
    // The list needs one good problem at the start, so that the source has something to show
    // before the lists are changed.
    Lists(Row("s", 1, 'r', 1, {"cat\t1\t"}) + broken + broken);
    FakeBoard board;
    RebusProblemSource source(&board);
    source.ShowCurrent();
    // From here every list holds only broken problems.
    Lists(Row("s", 90, 'x', 1, {"cat\t1\t"}) + broken);
    // The manager keeps giving out broken problems, so the search would not end without its own
    // limit on tries.
    source.NextRebus();
    // One log line for every try, and the closing line gives the same limit as 1000.
    EXPECT_EQ(LogCount("Rebus: skipped the broken problem"), RebusProblemSource::kMaxAttempts);
    EXPECT_EQ(LogCount("Rebus: no readable problem in 1000 tries"), 1);
    // After a search without success the source has no current problem and its mode is 0. Nothing
    // is loaded, so the board's record still ends with problem 1.
    EXPECT_EQ(source.GetCurrentProblem(), nullptr);
    EXPECT_EQ(source.GetMode(), 0);
    EXPECT_EQ(board.problems, (std::vector<int32_t>{1})) << "the board keeps the last puzzle";
}

TEST_F(RebusProblemTest, AManagerWithNoFurtherProblemEndsTheSearchAtOnce) {
    // Only the first level has a list, and it holds broken problems alone.
    fetcher_->Put(kTextType, 500000, Row("s", 90, 'x', 1, {"cat\t1\t"}));
    FakeBoard board;
    RebusProblemSource source(&board);
    EXPECT_EQ(source.GetCurrentProblem(), nullptr);
    // Far below the limit on tries: the search stopped because the manager had nothing more to
    // give, and it logged that once.
    EXPECT_LT(LogCount("Rebus: skipped the broken problem"), 20);
    EXPECT_EQ(LogCount("Rebus: the problem list"), 1);
    // With no current problem this must not call the board.
    source.ShowCurrent();
    EXPECT_TRUE(board.problems.empty()) << "the board stays empty";
}

TEST_F(RebusProblemTest, TheNonAmericanEditionStepsThroughFixedBoards) {
    gNonAmericanText = 1;
    // Two short runs of boards with a gap between them: 500002 is absent, and 500999 is the last
    // id.
    for (int32_t id : {500000, 500001, 500998, 500999}) {
        fetcher_->Put(Code("REB "), id, "board");
    }
    // stored is the preference found at the start, first the board chosen from it, and shown the
    // boards after ShowCurrent and two steps. A value below the range becomes 500000 and one above
    // it 500999. The next id is taken if it has a board, otherwise the walk starts again at
    // 500000, so 500001 leads back to 500000 and 500998 goes on to 500999.
    const struct {
        int32_t stored;
        int32_t first;
        std::vector<int32_t> shown;
    } cases[] = {
        {500000, 500000, {500000, 500001, 500000}},
        {499000, 500000, {500000, 500001, 500000}},
        {500998, 500998, {500998, 500999, 500000}},
        {700000, 500999, {500999, 500000, 500001}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        XPrefs &store = GetUserPrefs();
        // Written before the source is built, because the source takes its first board from this
        // preference.
        store.SetLongPref(RebusProblemSource::kStoreSection, RebusProblemSource::kStoreKey,
                          c.stored);
        FakeBoard board;
        {
            // The inner block ends the source's life before the checks, since its destructor is
            // what writes the board id back. The board is declared outside and outlives it.
            RebusProblemSource source(&board);
            EXPECT_EQ(source.GetBoardId(), c.first);
            // This edition works without a problem manager; the mode is fixed at 'r' and boards
            // are loaded with LoadPuzzle, never LoadProblem.
            EXPECT_EQ(source.GetManager(), nullptr);
            EXPECT_EQ(source.GetMode(), 'r');
            source.ShowCurrent();
            source.NextRebus();
            source.NextRebus();
        }
        EXPECT_EQ(board.puzzles, c.shown);
        EXPECT_TRUE(board.problems.empty());
        // The id left behind is that of the last board shown: a stored 700000 starts at 500999,
        // moves on to 500000 and 500001, and 500001 is kept.
        EXPECT_EQ(store.GetIntPref(RebusProblemSource::kStoreSection, RebusProblemSource::kStoreKey,
                                   0, 0, 999999),
                  c.shown.back())
            << "stored when the source goes";
    }
}

} // namespace
