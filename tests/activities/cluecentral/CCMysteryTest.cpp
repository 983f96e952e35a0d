/*
 * Checks how a mystery turns its definition bytes and stored letters into clues, stage and solved
 * state, and what it writes back. A test first fills the store and then constructs or loads a
 * CCMystery, because construction reads both; afterwards it compares accessors, keys and logs. The
 * recording host logs the load's calls in order, while clue objects come from the fixture's
 * clueMaker_ and report to a separate log. In a clue status text that a load has written, F is a
 * found clue, N an unfound one and U a slot beyond the mystery's clues. State and progress texts
 * hold one letter for each mystery, A to C for 0 to 2.
 */
#include "activities/cluecentral/mystery/CCMystery.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/display/XSpriteAnimation.h"
#include "platform/DebugLog.h"
#include "tests/activities/cluecentral/ClueTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace cluecentral;
using cluetest::MysteryBytes;

namespace {

// The pane as a mystery load sees it, with a recording picker and results display.
class FakeHost : public MMysteryHost {
public:
    // The log is held by reference and shared with the picker and results fakes, so a test
    // declares it before the host and it outlives all three.
    explicit FakeHost(cluetest::Log &log) : log_(log) {}
    void CreateAttrSpecifier(bool show) override {
        log_.push_back(show ? "make picker shown" : "make picker");
        // The host owns the picker and hands out a raw pointer. Creating another destroys the
        // previous one, so pointers taken earlier become invalid.
        picker_ = std::make_unique<cluetest::FakePicker>(log_);
    }
    void CreateSearchResults(bool show) override {
        log_.push_back(show ? "make results shown" : "make results");
        results_ = std::make_unique<cluetest::FakeResults>(log_);
    }
    MAttrPicker *GetAttrSpecifier() const override { return picker_.get(); }
    MSearchResults *GetSearchResults() const override { return results_.get(); }
    void SetStage(int32_t stage) override { stage_ = stage; }
    int32_t GetStage() const override { return stage_; }
    void SetSolved(bool solved) override { solved_ = solved; }
    bool IsSolved() const override { return solved_; }
    void ShowStageBackground(int32_t stage) override {
        log_.push_back("background " + std::to_string(stage));
    }
    void PlayMysteryIntro(int32_t doneCommand, bool longIntro) override {
        // The command is reduced to CLBI or a question mark, so an introduction that ends with a
        // different command fails the comparison of the steps.
        log_.push_back(std::string(longIntro ? "long" : "short") + " intro " +
                       (doneCommand == MakeFourCharCode("CLBI") ? "CLBI" : "?"));
    }
    void SetClueCounter(int32_t total, int32_t found) override {
        // The total comes first: four clues with one found are logged as "counter 4/1".
        log_.push_back("counter " + std::to_string(total) + "/" + std::to_string(found));
    }
    void GoToModule(int32_t moduleId) override { log_.push_back("go " + std::to_string(moduleId)); }
    CCMystery *GetCurrentMystery() const override { return current_; }
    void SetCurrentMystery(CCMystery *mystery) override { current_ = mystery; }

    // Stage, solved flag and current mystery are public and not logged, so tests compare their
    // final values and not the moment they were set.
    int32_t stage_ = 0;
    bool solved_ = false;
    // Not owned. The mystery registers itself here while it is constructed and clears the pointer
    // when destroyed, so the host must outlive it.
    CCMystery *current_ = nullptr;

private:
    cluetest::Log &log_;
    std::unique_ptr<cluetest::FakePicker> picker_;
    std::unique_ptr<cluetest::FakeResults> results_;
};

// Captures the debug log for the length of a test, so that a test can count the messages a load
// writes.
class CCMysteryTest : public cluetest::ClueFixture {
protected:
    void SetUp() override {
        ClueFixture::SetUp();
        // The text arrives as a view and is copied into a string. The lambda captures this
        // fixture, so the former sink must be put back in TearDown before the fixture is gone.
        previousSink_ = platform::SetDebugLogSink(
            [this](std::string_view text) { debugLog_.emplace_back(text); });
    }
    void TearDown() override {
        platform::SetDebugLogSink(previousSink_);
        ClueFixture::TearDown();
    }
    // A mystery with four clues (ids 900 to 903), two conditions and one shown attribute.
    void PutFourClueMystery(int32_t number) {
        PutMystery(number,
                   MysteryBytes("The Lost Kite").Conditions({{3, 5}, {14, 2}}).Clues(4).Shown({7}));
    }

    std::vector<std::string> debugLog_;
    platform::DebugLogSink previousSink_;
};

TEST_F(CCMysteryTest, ReadsDefinitionAndListsCluesByStatus) {
    PutFourClueMystery(2);
    // The first and third letters are F, so clues 900 and 902 are found, and the open clue stored
    // below is one of them.
    SetText(kSelectionSection, kClueStatusKey, "FUFUUUUU");
    Store().SetULongPref(kSelectionSection, kOpenClueKey, 902);
    cluetest::Log hostLog;
    FakeHost host(hostLog);

    CCMystery mystery(&host, nullptr, 2, false, clueMaker_);

    EXPECT_EQ(host.GetCurrentMystery(), &mystery);
    EXPECT_EQ(mystery.GetResourceId(), 750300);
    EXPECT_STREQ(mystery.GetTitle().CStr(), "The Lost Kite");
    EXPECT_EQ(mystery.GetAnswerAttributes(), (std::vector<int32_t>{3, 14}));
    EXPECT_EQ(mystery.GetAnswerValues(), (std::vector<int32_t>{5, 2}));
    // There is one list of offered values for each condition, in the order of the answers:
    // attribute 3 offers 5 and 6 with 5 as its answer, attribute 14 offers 2 and 3 with 2 as its
    // answer.
    EXPECT_EQ(mystery.GetOfferedValues(), (std::vector<std::vector<int32_t>>{{5, 6}, {2, 3}}));
    EXPECT_EQ(mystery.GetShownAttributes(), (std::vector<int32_t>{7}));
    EXPECT_EQ(mystery.GetTotalClues(), 4);
    EXPECT_EQ(Int(kSelectionSection, kTotalCluesKey), 4);

    // Found clues get their objects in list order; unfound ones are kept by id.
    EXPECT_EQ(made_, (std::vector<uint32_t>{900, 902}));
    ASSERT_EQ(mystery.GetFoundCount(), 2);
    EXPECT_EQ(mystery.GetFoundClues()[1].resourceId, 902u);
    ASSERT_EQ(mystery.GetUnfoundClues().size(), 2u);
    EXPECT_EQ(mystery.GetUnfoundClues()[0].resourceId, 901u);
    EXPECT_EQ(mystery.GetUnfoundClues()[1].clue, nullptr);
    EXPECT_FALSE(mystery.AllCluesFound());
    // With four clues, the U letters at positions 1 and 3 become N, while the last four lie past
    // the clue count and stay U.
    EXPECT_EQ(Text(kSelectionSection, kClueStatusKey), "FNFNUUUU");
    // The clue open when the mystery was left opens again.
    EXPECT_EQ(clueLog_, (cluetest::Log{"open 902"}));
    ASSERT_NE(mystery.GetOpenClue(), nullptr);
    EXPECT_EQ(mystery.GetOpenClue()->GetResourceId(), 902u);

    for (int32_t i = 0; i < kClueSlots; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(mystery.GetSlot(i), nullptr);
        EXPECT_EQ(mystery.GetSlot(i)->GetOrder(), -3);
    }
}

// The inner scope ends the mystery's life while the host still exists, so what the destructor
// stores and clears can be checked afterwards.
TEST_F(CCMysteryTest, DestructionKeepsTheOpenClueAndForgetsIt) {
    PutFourClueMystery(0);
    SetText(kSelectionSection, kClueStatusKey, "FFUU");
    cluetest::Log hostLog;
    FakeHost host(hostLog);
    {
        CCMystery mystery(&host, nullptr, 0, true, clueMaker_);
        // Hidden: nothing opens while the opening sequence plays.
        EXPECT_TRUE(clueLog_.empty());
        mystery.ShowClues();
        EXPECT_EQ(clueLog_, (cluetest::Log{"show 900", "show 901"}));
        // The open clue is a raw pointer to an object the found list owns. The destructor has to
        // read its id, 901, before that list goes.
        mystery.SetOpenClue(mystery.GetFoundClues()[1].clue.get());
    }
    EXPECT_EQ(Int(kSelectionSection, kOpenClueKey), 901);
    EXPECT_EQ(host.GetCurrentMystery(), nullptr);
}

// One bad field rejects the whole definition: title, clues, answers and slots all stay empty, and
// nothing is kept from the part that was well formed.
TEST_F(CCMysteryTest, DamagedDefinitionIsTreatedAsMissing) {
    struct Case {
        const char *name;
        MysteryBytes bytes;
    };
    // Most rows step just past a limit that the accepted definition after the loop touches: nine
    // clues against eight, six conditions against five, clue kind 3 against 2, attribute 16
    // against 15. Result rows are conditions plus shown attributes, so 3 + 5 = 8 is refused and 5
    // + 2 = 7 is taken.
    const Case cases[] = {
        {"nine clues", MysteryBytes("x").Conditions({{1, 1}}).Clues(9).Shown({})},
        {"six conditions", MysteryBytes("x")
                               .Conditions({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}})
                               .Clues(1)
                               .Shown({})},
        {"clue kind 3", MysteryBytes("x").Conditions({{1, 1}}).Clues(2, 3).Shown({})},
        {"attribute 0", MysteryBytes("x").Conditions({{0, 1}}).Clues(1).Shown({})},
        {"attribute 16", MysteryBytes("x").Conditions({{16, 1}}).Clues(1).Shown({})},
        {"shown attribute 16", MysteryBytes("x").Conditions({{1, 1}}).Clues(1).Shown({16})},
        {"eight result rows",
         MysteryBytes("x").Conditions({{1, 1}, {2, 1}, {3, 1}}).Clues(1).Shown({4, 5, 6, 7, 8})},
        {"cut short", MysteryBytes("x").Conditions({{1, 1}}).Byte(2).Byte(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        debugLog_.clear();
        // Eight F letters would change if the load normalised them against zero clues. They must
        // survive, since a rejected definition gives no count to go by.
        SetText(kSelectionSection, kClueStatusKey, "FFFFFFFF");
        PutMystery(4, c.bytes);
        CCMystery mystery(nullptr, nullptr, 4, false, clueMaker_);
        EXPECT_EQ(mystery.GetTotalClues(), 0);
        EXPECT_EQ(mystery.GetFoundCount(), 0);
        EXPECT_TRUE(mystery.GetAnswerAttributes().empty());
        EXPECT_TRUE(mystery.GetTitle().IsEmpty());
        EXPECT_EQ(mystery.GetSlot(0), nullptr);
        EXPECT_EQ(Text(kSelectionSection, kClueStatusKey), "FFFFFFFF");
        // One message per rejected load; the log is emptied at the start of each case so that
        // counts don't add up across cases.
        EXPECT_EQ(debugLog_.size(), 1u);
        // Its state keys still work.
        mystery.SetState(1);
        EXPECT_EQ(CCMystery::ReadStateLog()[4], 'B');
    }
    // At the limits the definition is taken.
    PutMystery(4, MysteryBytes("x")
                      .Conditions({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {15, 6}})
                      .Clues(8, 2)
                      .Shown({14, 13}));
    CCMystery mystery(nullptr, nullptr, 4, false, clueMaker_);
    EXPECT_EQ(mystery.GetTotalClues(), 8);
    EXPECT_EQ(mystery.GetShownAttributes().size(), 2u);
}

// Mystery 13 has the last of the fourteen letters, so writing its letter forces a short text to be
// filled out with defaults first: A for state and progress, U for clue status.
TEST_F(CCMysteryTest, ShortStoredLettersReadAsTheirDefaults) {
    PutFourClueMystery(13);
    SetText(kSelectionSection, kClueStatusKey, "F");
    SetText(kLogSection, kStateLogKey, "C");
    SetText(kLogSection, kProgressLogKey, "");
    CCMystery mystery(nullptr, nullptr, 13, false, clueMaker_);
    EXPECT_EQ(mystery.GetFoundCount(), 1);
    // The single F is filled out to eight letters, and then the three other existing clues turn
    // from U to N.
    EXPECT_EQ(Text(kSelectionSection, kClueStatusKey), "FNNNUUUU");
    EXPECT_EQ(CCMystery::ReadStateLog(), "CAAAAAAAAAAAAA");

    mystery.RaiseProgress(1);
    EXPECT_EQ(Text(kLogSection, kProgressLogKey), "AAAAAAAAAAAAAB");
    mystery.SetState(2);
    EXPECT_EQ(Text(kLogSection, kStateLogKey), "CAAAAAAAAAAAAC");
    EXPECT_EQ(Text(kLogSection, kClueLogBaseKey + 13), "FFFFUUUU");
}

// State 1 copies the current clue letters to the mystery's own log; state 2 also turns the N
// letters of its clues into F there. The selection's letters keep what the player really found.
TEST_F(CCMysteryTest, SolvedStateFindsEveryClueInTheLogOnly) {
    PutFourClueMystery(3);
    // Ten letters, two more than the eight a status uses, to show that the surplus is carried
    // along unchanged.
    SetText(kSelectionSection, kClueStatusKey, "FNUNUUUUNN");
    CCMystery mystery(nullptr, nullptr, 3, false, clueMaker_);
    mystery.SetState(1);
    EXPECT_EQ(Text(kLogSection, kClueLogBaseKey + 3), "FNNNUUUUNN");
    mystery.SetState(2);
    EXPECT_EQ(Text(kLogSection, kStateLogKey), "AAACAAAAAAAAAA");
    // Only the first eight letters change.
    EXPECT_EQ(Text(kLogSection, kClueLogBaseKey + 3), "FFFFUUUUNN");
    EXPECT_EQ(Text(kSelectionSection, kClueStatusKey), "FNNNUUUUNN");
}

// No definition is stored for these mysteries; progress depends on the mystery's number alone.
// Raising to a lower value leaves the letter as it is.
TEST_F(CCMysteryTest, ProgressOnlyRises) {
    CCMystery mystery(nullptr, nullptr, 5, false, clueMaker_);
    mystery.RaiseProgress(2);
    mystery.RaiseProgress(1);
    mystery.RaiseProgress(0);
    EXPECT_EQ(CCMystery::ReadProgressLog()[5], 'C');
    CCMystery other(nullptr, nullptr, 6, false, clueMaker_);
    other.RaiseProgress(1);
    // Two mysteries write to the same text, and each changes its own letter: C at index 5 and B at
    // index 6.
    EXPECT_EQ(CCMystery::ReadProgressLog(), "AAAAACBAAAAAAA");
}

TEST_F(CCMysteryTest, NextOpenMysteryWrapsAfterTwelve) {
    struct Case {
        const char *states;
        int32_t from;
        int32_t next;
    };
    // Any letter but C counts as open. The search goes up from the mystery after the given one and
    // wraps from 12 to 0; 13 is taken when 0 to 12 are all C. So from 11 with 12 solved the answer
    // is 13, but from 12 with everything open it is 0. A start out of range, such as 20, still
    // finds 3, and -1 means none is open.
    const Case cases[] = {
        {"CCCCCCCCCCCCCA", 12, 13}, {"CCCCCCCCCCCCAA", 11, 12}, {"AAAAAAAAAAAAAA", 12, 0},
        {"CCCCCCCCCCCCCA", 11, 13}, {"BCCCCCCCCCCCCC", 5, 0},   {"CCCCCCCCCCCCCC", 3, -1},
        {"CCCACCCCCCCCCC", 20, 3},  {"CCCCCCCCCCCCBA", 0, 12},  {"", 13, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.states) + " from " + std::to_string(c.from));
        SetText(kLogSection, kStateLogKey, c.states);
        EXPECT_EQ(NextOpenMystery(c.from), c.next);
    }
}

TEST_F(CCMysteryTest, GrowSlideSettingBecomesAMystery) {
    // Without stored states, levels above 12 come down to 12 and negative ones go up to 0. Once 0
    // to 12 are all C, as set below, level 25 gives 13.
    EXPECT_EQ(CCMystery::LevelToMystery(20), 12);
    EXPECT_EQ(CCMystery::LevelToMystery(13), 12);
    EXPECT_EQ(CCMystery::LevelToMystery(7), 7);
    EXPECT_EQ(CCMystery::LevelToMystery(-1), 0);
    SetText(kLogSection, kStateLogKey, "CCCCCCCCCCCCCA");
    EXPECT_EQ(CCMystery::LevelToMystery(25), 13);
}

// A population record: type at byte 5, attributes 1 to 13 at bytes 7 to 19, best friend at 20.
std::array<uint8_t, 24> Record(uint8_t type, uint32_t friendCode = 0) {
    std::array<uint8_t, 24> record{};
    record[5] = type;
    for (uint8_t i = 0; i < 13; ++i) {
        // Attribute n gets the value n at byte 6 + n, so attribute 3 is the value 3 at byte 9.
        record[7 + i] = static_cast<uint8_t>(i + 1);
    }
    // The code is stored with its highest byte first: 34256 becomes 0, 0, 133, 208.
    record[20] = static_cast<uint8_t>(friendCode >> 24);
    record[21] = static_cast<uint8_t>(friendCode >> 16);
    record[22] = static_cast<uint8_t>(friendCode >> 8);
    record[23] = static_cast<uint8_t>(friendCode);
    return record;
}

TEST_F(CCMysteryTest, AnswerTestUsesColumnsCategoriesAndFriends) {
    for (int32_t category = 0; category <= 9; ++category) {
        // Runs from 0 to 9 to show that type 17 belongs to category 2 and to no other number in
        // that range.
        EXPECT_EQ(CCMystery::InCategory(17, category), category == 2) << category;
    }
    EXPECT_TRUE(CCMystery::InCategory(41, 1));
    EXPECT_TRUE(CCMystery::InCategory(39, 8));
    EXPECT_FALSE(CCMystery::InCategory(0, 4));

    EXPECT_TRUE(CCMystery::MatchesBestFriend(Record(1, 72351), 3));
    EXPECT_TRUE(CCMystery::MatchesBestFriend(Record(1, 64130), 6));
    EXPECT_FALSE(CCMystery::MatchesBestFriend(Record(1, 72351), 2));
    // Outside the six suspects nothing matches, whatever the record holds.
    EXPECT_FALSE(CCMystery::MatchesBestFriend(Record(1, 0), 0));
    EXPECT_FALSE(CCMystery::MatchesBestFriend(Record(1, 0), 7));

    EXPECT_EQ(MapAttribute(1), 0);
    EXPECT_EQ(MapAttribute(13), 12);
    // Columns count from byte 7, so -2 leads to byte 5, where the record keeps its type; attribute
    // 14 is then compared by category instead of by equal value.
    EXPECT_EQ(MapAttribute(14), -2);
    EXPECT_EQ(MapAttribute(15), 14);

    // Attribute 3 is 3, the type is in category 2, the best friend is suspect 4.
    PutMystery(1, MysteryBytes("x").Conditions({{3, 3}, {14, 2}, {15, 4}}).Clues(1).Shown({}));
    CCMystery mystery(nullptr, nullptr, 1, false, clueMaker_);
    // All three conditions must hold. Each of the next two records spoils one of them: type 9 is
    // not in category 2, and 29173 is not the code of suspect 4.
    EXPECT_TRUE(mystery.TestAnswer(Record(17, 34256)));
    EXPECT_FALSE(mystery.TestAnswer(Record(9, 34256)));
    EXPECT_FALSE(mystery.TestAnswer(Record(17, 29173)));
    std::array<uint8_t, 24> wrongColumn = Record(17, 34256);
    // Byte 9 is attribute 3; with 4 in place of 3 the record fails although type and friend still
    // match.
    wrongColumn[9] = 4;
    EXPECT_FALSE(mystery.TestAnswer(wrongColumn));
    EXPECT_FALSE(mystery.TestAnswer(std::span<const uint8_t>(wrongColumn).first(23)));

    // A record byte of 128 and more is negative and equals no condition value.
    PutMystery(7, MysteryBytes("x").Conditions({{1, 127}}).Clues(1).Shown({}));
    CCMystery high(nullptr, nullptr, 7, false, clueMaker_);
    std::array<uint8_t, 24> record = Record(1);
    // 127 is the largest value a signed byte can hold and still matches; 255 reads as -1.
    record[7] = 127;
    EXPECT_TRUE(high.TestAnswer(record));
    record[7] = 255;
    EXPECT_FALSE(high.TestAnswer(record));
}

// Each stored state and progress letter of the loaded mystery, and what the load makes of them.
struct LoadCase {
    char state;
    char progress;
    // Runs from 1 to 3 and also decides which of the picker and the results display the load
    // creates.
    int32_t stage;
    bool solved;
    // The host's log in exact order; a missing, extra or swapped call fails the case.
    cluetest::Log steps;
};

TEST_F(CCMysteryTest, LoadFollowsStoredStateAndProgress) {
    // State A gives stage 1 whatever the progress letter says. With B or C the stage is progress
    // plus one: B with C gives 3, so picker and results are both made. State C also marks the host
    // solved, plays no introduction, and reveals the answer in the picker from stage 2 on.
    const LoadCase cases[] = {
        {'A', 'A', 1, false, {"long intro CLBI", "background 1", "counter 4/1"}},
        {'A', 'B', 1, false, {"long intro CLBI", "background 1", "counter 4/1"}},
        {'A', 'C', 1, false, {"long intro CLBI", "background 1", "counter 4/1"}},
        {'B', 'A', 1, false, {"long intro CLBI", "background 1", "counter 4/1"}},
        {'B',
         'B',
         2,
         false,
         {"make picker", "picker panel off", "long intro CLBI", "background 2", "counter 4/1"}},
        {'B',
         'C',
         3,
         false,
         {"make picker", "picker panel off", "make results", "picker dim search", "results clear",
          "long intro CLBI", "background 3", "counter 4/1"}},
        {'C', 'A', 1, true, {"background 1", "counter 4/1"}},
        {'C',
         'B',
         2,
         true,
         {"make picker", "picker panel off", "picker reveal nowhere", "picker quiet search",
          "picker dim search", "background 2", "counter 4/1"}},
        {'C',
         'C',
         3,
         true,
         {"make picker", "picker panel off", "make results", "picker reveal", "picker quiet search",
          "results stamp", "picker dim search", "background 3", "counter 4/1"}},
    };
    PutFourClueMystery(9);
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(std::string(1, c.state) + c.progress);
        cluetest::Log log;
        FakeHost host(log);
        std::string states = "AAAAAAAAAAAAAA";
        std::string progress = states;
        states[9] = c.state;
        progress[9] = c.progress;
        SetText(kLogSection, kStateLogKey, states.c_str());
        SetText(kLogSection, kProgressLogKey, progress.c_str());
        // The mystery's own log replaces the selection's letters: NFNU is filled out to eight, and
        // its fourth letter becomes N because there are four clues, giving NFNNUUUU and a counter
        // of 4/1.
        SetText(kLogSection, kClueLogBaseKey + 9, "NFNU");
        // What the last mystery left behind is reset.
        SetText(kSelectionSection, kClueStatusKey, "FFFFFFFF");
        Store().SetLongPref(kSelectionSection, kFirstClueClickedKey, 1);
        Store().SetLongPref(kSelectionSection, kFirstSearchDoneKey, 1);
        Store().SetShortPref(kSelectionSection, kWrongGuessesKey, 3);
        Store().SetShortPref(kSelectionSection, kAttrInstanceBaseKey + 2, 1);
        Store().SetULongPref(kSelectionSection, kOpenClueKey, 777);
        Store().SetLongPref(kSelectionSection, kResultsWereActiveKey, 0);

        const std::unique_ptr<CCMystery> mystery =
            CCMystery::Load(&host, nullptr, 9, true, clueMaker_);

        ASSERT_NE(mystery, nullptr);
        EXPECT_EQ(mystery->GetNumber(), 9);
        EXPECT_EQ(log, c.steps);
        EXPECT_EQ(host.stage_, c.stage);
        EXPECT_EQ(host.solved_, c.solved);
        EXPECT_EQ(Int(kSelectionSection, kCurrentMysteryKey), 9);
        EXPECT_EQ(Text(kSelectionSection, kClueStatusKey), "NFNNUUUU");
        // The first click and first search flags are derived from the stage, not carried over:
        // stage 2 implies a clicked clue, stage 3 a finished search as well.
        EXPECT_EQ(Int(kSelectionSection, kFirstClueClickedKey), c.stage >= 2 ? 1 : 0);
        EXPECT_EQ(Int(kSelectionSection, kFirstSearchDoneKey), c.stage == 3 ? 1 : 0);
        // Set to 1 for a solved mystery with full progress and to 0 in the other cases, whatever
        // was stored before.
        EXPECT_EQ(Int(kSelectionSection, kResultsWereActiveKey),
                  c.state == 'C' && c.progress == 'C' ? 1 : 0);
        EXPECT_EQ(Int(kSelectionSection, kWrongGuessesKey), 0);
        // The default for this key is 4, not 0, so clearing it like its neighbours would be wrong.
        EXPECT_EQ(Int(kSelectionSection, kAttrInstanceBaseKey + 2), 4);
        EXPECT_EQ(Int(kSelectionSection, kOpenClueKey), 0);
    }
}

TEST_F(CCMysteryTest, LoadNextTakesTheNextOpenMysteryOrGoesToTheIsland) {
    cluetest::Log log;
    FakeHost host(log);
    // Works on the same store as the mystery, so a level that LoadNext writes can be read back
    // here.
    CUserPrefs prefs(&Store());
    prefs.SetClueCentralLevel(4);
    SetText(kLogSection, kStateLogKey, "CCCCCCCCCCCCCC");
    std::string states = "CCCCCCCCCCCCCC";
    // Mystery 2 is the one left open. From level 4 the search passes 12, wraps to 0 and reaches 2,
    // which then becomes the stored level.
    states[2] = 'B';
    SetText(kLogSection, kStateLogKey, states.c_str());

    std::unique_ptr<CCMystery> next = CCMystery::LoadNext(&host, nullptr, clueMaker_);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetNumber(), 2);
    EXPECT_EQ(prefs.GetClueCentralLevel(), 2);
    // No introduction: the caller plays its own.
    EXPECT_EQ(log, (cluetest::Log{"background 1", "counter 0/0"}));
    // Destroyed before the log is cleared, so nothing its destruction might log can reach the next
    // comparison.
    next.reset();

    log.clear();
    SetText(kLogSection, kStateLogKey, "CCCCCCCCCCCCCC");
    // With all fourteen solved there is no mystery to return: the host is sent to module 20000 and
    // the stored level stays at 2.
    EXPECT_EQ(CCMystery::LoadNext(&host, nullptr, clueMaker_), nullptr);
    EXPECT_EQ(log, (cluetest::Log{"go 20000"}));
    EXPECT_EQ(prefs.GetClueCentralLevel(), 2);
}

} // namespace
