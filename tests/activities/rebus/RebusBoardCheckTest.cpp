// The rebus board's check: which sequences a check plays for the words typed, the boxes found
// wrong by a hint, the full solutions before it and the random bit; the score it gives; and
// where the focus goes when the feedback ends, and that the boxes going forget where it was to.

#include "framework/core/Random.h"
#include "game/TSequenceAnimation.h"
#include "tests/activities/rebus/RebusBoardScene.h"

#include <gtest/gtest.h>

namespace {

using namespace rebusboardtest;

constexpr int32_t kNone = kNoDoneCommand;
constexpr uint32_t kBitZero = 1;      // the random bit's register when the next bit is 0
constexpr uint32_t kBitOne = 0x20000; // and when it is 1

struct CheckCase {
    const char *name;
    std::vector<std::string> answers;
    // Typed and checked first, its feedback delivered: the boxes it solves are solved before.
    std::vector<std::string> before;
    std::vector<std::string> typed; // "" leaves the box empty; solved boxes are not typed into
    std::vector<int32_t> hinted;    // boxes a hint found wrong before the check
    int32_t current;
    int16_t repeat;
    uint32_t random;
    std::vector<Played> sequences;
    int32_t score;
    int16_t repeatAfter;
    int32_t currentAfter; // after the feedback's done commands
    std::vector<bool> solvedAfter;
};

const std::vector<std::string> kFour{"sun", "hat", "cat", "dog"};
const Played kAllRight{520039};
const Played kBonus{520900};
const Played kSolved{821001, 581000};

// clang-format off
const CheckCase kCases[] = {
    // name, answers, before, typed, hinted, current, repeat, random,
    // sequences, score, repeat after, current after, solved after
    {"AllRightFirstTimeNoBit", kFour, {}, kFour, {}, 0, 0, kBitZero,
     {kAllRight, kSolved}, 1, 1, 0, {true, true, true, true}},
    {"AllRightFirstTimeOnABit", kFour, {}, kFour, {}, 0, 0, kBitOne,
     {kAllRight, kBonus, kSolved}, 1, 0, 0, {true, true, true, true}},
    {"AllRightCountReachesTwo", kFour, {}, kFour, {}, 0, 1, kBitZero,
     {kAllRight, kBonus, kSolved}, 1, 0, 0, {true, true, true, true}},
    {"AllRightQuarterHintedStillScores", kFour, {}, kFour, {1}, 0, 1, kBitZero,
     {kAllRight, kBonus, kSolved}, 1, 0, 0, {true, true, true, true}},
    {"AllRightMoreThanAQuarterHintedNoBonus", kFour, {}, kFour, {1, 2}, 0, 1, kBitOne,
     {kAllRight, kSolved}, 0, 2, 0, {true, true, true, true}},
    {"EmptyBoardIsAFullSolution", {}, {}, {}, {}, -1, 0, kBitZero,
     {kAllRight, kSolved}, 1, 1, -1, {}},
    {"NoNewlyRightWord", kFour, {}, {"sum", "", "bat", ""}, {}, 0, 0, kBitOne,
     {Played{520057}}, 1, 0, 0, {false, false, false, false}},
    {"CurrentRightMovesToFirstWrong", kFour, {}, {"sun", "", "cat", ""}, {}, 0, 0, kBitOne,
     {Played{520075}, {520051}, {550000, kNone, true}, {550001, 550001, true},
      {550003, 550003, true}, {550009, kNone, true}, {520054, 550010}},
     1, 0, 1, {true, false, true, false}},
    {"CurrentWrongStays", kFour, {}, {"sun", "", "cat", ""}, {}, 3, 0, kBitOne,
     {Played{520075}, {520051}, {550000, kNone, true}, {550001, 550001, true},
      {550003, 550003, true}, {550009, kNone, true}, {520082, 550010}},
     1, 0, 3, {true, false, true, false}},
    {"SomeSolvedBefore", kFour, {"sun", "", "", ""}, {"", "hat", "", "dot"}, {}, 1, 0, kBitOne,
     {Played{520088}, {520051}, {550000, kNone, true}, {550002, 550002, true},
      {550009, kNone, true}, {520054, 550010}},
     1, 0, 2, {true, true, false, false}},
    {"AllNewlyRightButOneWithTheCurrentWrong", kFour, {}, {"sun", "hat", "cat", "do"}, {}, 3, 0,
     kBitOne,
     {Played{520076}, {520051}, {550000, kNone, true}, {550001, 550001, true},
      {550002, 550002, true}, {550003, 550003, true}, {550009, kNone, true}, {520081, 550010}},
     1, 0, 3, {true, true, true, false}},
};
// clang-format on

class RebusBoardCheckTest : public RebusBoardScene,
                            public ::testing::WithParamInterface<CheckCase> {
protected:
    void Type(RebusBoard &board, const std::vector<std::string> &words) {
        for (size_t i = 0; i < words.size(); ++i) {
            WordBox *box = board.GetBoxAt(static_cast<int32_t>(i));
            if (!box->IsSolved()) {
                box->SetWordText(CTextBuffer(words[i].c_str()));
            }
        }
    }
};

TEST_P(RebusBoardCheckTest, PlaysScoresAndMovesOn) {
    const CheckCase &c = GetParam();
    RebusBoard &board = Board(kRebusPlayMode, c.answers);
    if (!c.before.empty()) {
        Type(board, c.before);
        board.GetCheck().CheckAnswer();
        pane_->Deliver(board);
    }
    for (int32_t n : c.hinted) {
        board.FocusBoxAt(n);
        board.GetBoxAt(n)->SetWordText(CTextBuffer("x"));
        board.GetCheck().Hint();
        ASSERT_TRUE(board.GetBoxAt(n)->IsCheckedWrong());
    }
    Type(board, c.typed);
    board.FocusBoxAt(c.current);
    board.GetCheck().SetRepeatCount(c.repeat);
    SetRandomBitRegister(c.random);
    pane_->played.clear();
    pane_->animations.clear();

    board.GetCheck().CheckAnswer();

    EXPECT_EQ(pane_->played, c.sequences);
    for (XAnimation *animation : pane_->animations) {
        if (animation != nullptr) {
            EXPECT_EQ(animation, static_cast<XAnimation *>(board.GetCheck().GetPointerAnimation()))
                << "one pointer animation";
        }
    }
    const bool full = !c.sequences.empty() && c.sequences.front() == kAllRight;
    EXPECT_EQ(pane_->inputEnabled, !full) << "input off only at a full solution";
    EXPECT_EQ(board.GetScore(), c.score);
    EXPECT_EQ(board.GetCheck().GetRepeatCount(), c.repeatAfter);

    pane_->Deliver(board);
    EXPECT_EQ(board.GetCheck().GetPointerAnimation(), nullptr);
    EXPECT_EQ(board.FindBox(board.GetCurrentBox()), c.currentAfter);
    std::vector<bool> solved;
    for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
        solved.push_back(board.GetBoxAt(i)->IsSolved());
    }
    EXPECT_EQ(solved, c.solvedAfter);
    if (!full) {
        // The feedback's end takes the solved boxes out of Tab's round, and out of the group's
        // list, which must hold no box that the board may delete.
        for (int32_t i = 0; i < board.GetBoxCount(); ++i) {
            WordBox *box = board.GetBoxAt(i);
            EXPECT_EQ(box->GetGroup() == nullptr, c.solvedAfter[i]) << "box " << i;
            EXPECT_EQ(board.GetWordGroup()->GetBoxes().IndexOf(box) < 0, c.solvedAfter[i])
                << "box " << i;
        }
    } else {
        EXPECT_EQ(Texts(), c.answers) << "every box shows its answer";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RebusBoardCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto &param) { return std::string(param.param.name); });

class RebusBoardCheckBoxesGoTest : public RebusBoardScene {};

// A check that would move on to a box whose board is read anew (or reset) before its feedback
// ends must not focus the box that went, nor a new one made where it was.
TEST_F(RebusBoardCheckBoxesGoTest, ForgetsTheBoxItWouldMoveOnTo) {
    const XMemHandle next = Stream("another", {{"pen", true}, {"cup", true}});
    RebusBoard &board = Board(kRebusPlayMode, kFour);
    board.GetBoxAt(0)->SetWordText(CTextBuffer("sun"));
    board.FocusBoxAt(0);
    board.GetCheck().CheckAnswer();
    ASSERT_EQ(board.GetCheck().GetNextBox(), board.GetBoxAt(1));

    ASSERT_EQ(ReadInto(board, next), "");
    EXPECT_EQ(board.GetCheck().GetNextBox(), nullptr);
    board.FocusBoxAt(1);
    board.GetCheck().FinishCheck();
    EXPECT_EQ(board.FindBox(board.GetCurrentBox()), 1) << "the focus stays where it is";

    board.GetBoxAt(0)->SetWordText(CTextBuffer("pen"));
    board.FocusBoxAt(0);
    board.GetCheck().CheckAnswer();
    ASSERT_NE(board.GetCheck().GetNextBox(), nullptr);
    board.Reset();
    EXPECT_EQ(board.GetCheck().GetNextBox(), nullptr);
}

} // namespace
