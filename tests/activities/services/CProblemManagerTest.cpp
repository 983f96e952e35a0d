/*
 * Exercises the problem manager on made-up list, review and index texts, with its progress kept in
 * the user preferences. NextProblem takes the score of the previous problem and hands out the next
 * one; when a list is used up it moves on to an alternate list, a review or the next level.
 * Destroying a manager stores its progress and a new one for the same activity resumes from it, so
 * the tests often destroy one manager before making another, or reset the stored level and order
 * between cases. Random orders depend on the global seed, which has to be set just before the
 * manager draws.
 */
#include "activities/services/problems/CProblemManager.h"

#include "framework/core/CUserPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XRandomDraw.h"
#include "framework/media/ResourceTypes.h"
#include "platform/HeadlessHost.h"
#include "platform/Host.h"
#include "tests/activities/services/ProblemManagerScene.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "text/CTextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGrow = CUserPrefs::kSection;

// A problem that keeps its text; its number is the second column.
class TextProblem : public CProblem {
public:
    void Parse(const CTextBuffer &text) override { text_ = text.ToXString().CStr(); }
    // Reads the column after the first tab; atoi stops at the next tab, so "s\t12\tword" gives 12.
    // A text without a tab gives 0.
    int32_t Number() const {
        const size_t tab = text_.find('\t');
        return tab == std::string::npos ? 0 : std::atoi(text_.c_str() + tab + 1);
    }
    const std::string &Text() const { return text_; }

private:
    std::string text_;
};

// Hands the manager blank problems, which get their text later through Parse.
class TextGenerator : public CProblemGenerator {
public:
    std::unique_ptr<CProblem> NewProblem() override { return std::make_unique<TextProblem>(); }
};

// Makes no problem at all, for the cases where the manager has to skip every row.
class NullGenerator : public CProblemGenerator {
public:
    std::unique_ptr<CProblem> NewProblem() override { return nullptr; }
};

// The Air Show's level rows, as the test sets them.
std::map<int32_t, std::vector<int32_t>> gRows;

// Keeps its own copy of the selected row, so a later change to gRows shows only after the next
// SelectRow, which also ends the life of the pointer from GetIds.
class FakeLevelTable : public MProblemLevelTable {
public:
    void SelectRow(int32_t level) override {
        // A level without a row is no error: it gives an empty list with a count of 0.
        const auto found = gRows.find(level);
        ids_ = found != gRows.end() ? found->second : std::vector<int32_t>();
    }
    const int32_t *GetIds() const override { return ids_.data(); }
    int32_t GetIdCount() const override { return static_cast<int32_t>(ids_.size()); }

private:
    std::vector<int32_t> ids_;
};

// Has the signature that makeLevelTable expects and ignores both arguments, since the rows come
// from gRows.
std::unique_ptr<MProblemLevelTable> MakeFakeTable(int32_t, char) {
    return std::make_unique<FakeLevelTable>();
}

// Activities as the three problem activities describe themselves, the Air Show with the fake
// level table; and one that gives nothing but the defaults.
constexpr ProblemActivity kRebus{.storeIndex = CUserPrefs::kRebus,
                                 .levelCount = 12,
                                 .levelKey = CUserPrefs::kRebusLevelKey,
                                 .firstList = 500000,
                                 .linesPerProblem = 1,
                                 .reviewIndexId = 599999};
// Has no firstList: its ids come from the rows of the level table, so LevelListId gives -1.
// Without alternate lists the manager goes straight on to the next level after each list.
constexpr ProblemActivity kAirShow{.storeIndex = CUserPrefs::kAirShow,
                                   .levelCount = 20,
                                   .levelKey = CUserPrefs::kAirshowLevelKey,
                                   .reviewIndexId = 699999,
                                   .makeLevelTable = &MakeFakeTable,
                                   .levelTableId = 699998,
                                   .hasAlternateLists = false};
// Seven lines of the list make one problem here, against one for the Rebus, so the number of
// problems is not the number of rows.
constexpr ProblemActivity kStadium{.storeIndex = CUserPrefs::kStadium,
                                   .levelCount = 19,
                                   .levelKey = CUserPrefs::kStadiumLevelKey,
                                   .firstList = 100000,
                                   .linesPerProblem = 7,
                                   .reviewIndexId = 199999};
constexpr ProblemActivity kNoActivity{};

// One problem row per number: keyword, number, a word.
std::string Rows(const char *keyword, std::vector<int32_t> numbers) {
    std::string text;
    for (int32_t n : numbers) {
        // These rows end with a carriage return and a line feed, the index rows below with a
        // carriage return alone.
        text += std::string(keyword) + "\t" + std::to_string(n) + "\tword\r\n";
    }
    return text;
}

// A review list is a single line of problem numbers. It does not say where the problems are; the
// review index does.
std::string Review(std::vector<int32_t> numbers) {
    std::string text = "Review";
    for (int32_t n : numbers) {
        text += "\t" + std::to_string(n);
    }
    return text + "\r\n";
}

// The review index: each number's list.
std::string Index(const std::vector<std::pair<int32_t, int32_t>> &rows) {
    std::string text;
    for (const auto &[number, list] : rows) {
        // For example "7\t500022": problem 7 is found in list 500022.
        text += std::to_string(number) + "\t" + std::to_string(list) + "\r";
    }
    return text;
}

std::vector<int32_t> Range(int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i) {
        v.push_back(i);
    }
    return v;
}

class CProblemManagerTest : public problemtest::ProblemManagerScene {
protected:
    void SetUp() override {
        ProblemManagerScene::SetUp();
        // The map outlives a test, so the rows of an earlier one are dropped.
        gRows.clear();
    }

    // A replaced text is read afresh, not from the chain's cache.
    void Text(int32_t id, const std::string &text) {
        fetcher_->Put(kTextType, id, text);
        ReleaseUnusedResources();
    }
    static std::unique_ptr<CProblemManager> Make(const ProblemActivity &activity) {
        return std::make_unique<CProblemManager>(activity, std::make_unique<TextGenerator>());
    }
    // Gives -1 for no problem, so a missing one fails a comparison instead of being dereferenced.
    // The cast relies on every problem having come from TextGenerator.
    static int32_t Number(CProblem *problem) {
        return problem != nullptr ? static_cast<TextProblem *>(problem)->Number() : -1;
    }
    // The numbers of the next n problems, each passed or failed by `score`.
    static std::vector<int32_t> Play(CProblemManager &manager, int32_t n, int32_t score = 1) {
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < n; ++i) {
            // The first call passes 0 because there is no earlier problem to score. The last
            // problem handed out stays unscored: playing 3 reports 2 results.
            numbers.push_back(Number(manager.NextProblem(i == 0 ? 0 : score)));
        }
        return numbers;
    }
    static XPrefs &Store() { return GetUserPrefs(); }
    static uint32_t Key(const ProblemActivity &activity, CUserPrefs::ProgressKey which) {
        return CUserPrefs::ProgressKeyId(activity.storeIndex, which);
    }
    static std::string Order(const ProblemActivity &activity) {
        const XMemHandle blob = Store().GetDataPref(kGrow, Key(activity, CUserPrefs::kOrder));
        // Takes the size from the blob, because a stored order can contain zero bytes.
        return std::string(blob.GetPtr(), static_cast<size_t>(blob.GetSize()));
    }
    static int32_t Int(const ProblemActivity &activity, CUserPrefs::ProgressKey which) {
        // No test expects the default of -999, so a value that was never stored cannot pass for a
        // stored 0.
        return Store().GetIntPref(kGrow, Key(activity, which), -999, -32768, 32767);
    }
    static std::string StoreText() { return testsupport::ReadFileText(Store().GetPath().CStr()); }
    // The permutation a seeded draw of n gives.
    static std::vector<int32_t> Drawn(int32_t seed, int32_t n) {
        // The first seed is used up to learn the permutation; the second puts the generator back,
        // so the manager made next draws the same one. Nothing may use the random numbers in
        // between.
        RandomSeed(seed);
        const XRandomDraw draw(0, n - 1, 0);
        std::vector<int32_t> v;
        for (int32_t i = 0; i < n; ++i) {
            v.push_back(draw.GetValue(i));
        }
        RandomSeed(seed);
        return v;
    }
};

TEST_F(CProblemManagerTest, ActivitiesHaveTheirLevelsKeysAndLists) {
    struct Case {
        const ProblemActivity &activity;
        int32_t levels;
        uint32_t levelKey;
        int32_t firstList;
        int32_t lastList;
    };
    const Case cases[] = {{kRebus, 12, 3104, 500000, 500022},
                          {kAirShow, 20, 3105, -1, -1},
                          {kStadium, 19, 3103, 100000, 100036},
                          {kNoActivity, 14, 0, -1, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.activity.storeIndex);
        if (c.levelKey != 0) {
            // 30 lies above the last level of each activity, so the levels come out as 11, 19 and
            // 18.
            Store().SetShortPref(kGrow, c.levelKey, 30);
        }
        auto manager = Make(c.activity);
        EXPECT_EQ(manager->GetLevelCount(), c.levels);
        EXPECT_EQ(manager->GetLevel(), c.levelKey != 0 ? c.levels - 1 : 0) << "clamped";
        // Two ids belong to a level, its list and the alternate list after it: level 11 of the
        // Rebus is 500000 + 2 * 11 = 500022. A level past the end has no list and gives -1.
        EXPECT_EQ(manager->LevelListId(0), c.firstList);
        EXPECT_EQ(manager->LevelListId(c.levels - 1), c.lastList);
        EXPECT_EQ(manager->LevelListId(c.levels), -1);
    }
    EXPECT_EQ(CUserPrefs(&Store()).GetRebusLevel(), 11) << "the Rebus stores 11 back";
    // Looks in the preference file itself, so the clamped level must have been written out and not
    // just held in memory.
    EXPECT_EQ(StoreText().find("Stadium Grow Slide Setting=18") != std::string::npos, true);
}

// Only "s" keeps the order of the rows; "r" and a keyword the list does not know, such as "x",
// both give the drawn order.
TEST_F(CProblemManagerTest, TheKeywordChoosesTheOrder) {
    struct Case {
        const char *keyword;
        bool random;
    };
    for (const Case &c : {Case{"s", false}, Case{"r", true}, Case{"x", true}}) {
        SCOPED_TRACE(c.keyword);
        // The case before has stored its own progress, so the level is put back to the start.
        Store().SetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0);
        Text(500000, Rows(c.keyword, {10, 11, 12, 13, 14}));
        // Comes right before the manager, which must draw from the seed that Drawn leaves behind.
        const std::vector<int32_t> drawn = Drawn(99, 5);
        auto manager = Make(kRebus);
        const std::vector<int32_t> played = Play(*manager, 5);
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < 5; ++i) {
            // The numbers start at 10, so the row at index 3 is problem 13. The order itself holds
            // indices, which is why 10 is taken off again below.
            expected.push_back(10 + (c.random ? drawn[static_cast<size_t>(i)] : i));
        }
        EXPECT_EQ(played, expected);
        ASSERT_EQ(manager->GetOrder().GetCount(), 5);
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(*manager->GetOrder().ElementAt(i), expected[static_cast<size_t>(i)] - 10);
        }
        // Destroying the manager stores its order, so clearing the stored order has to come after
        // this.
        manager.reset();
        // A finished list starts afresh: no stored order is applied to a new manager's list.
        CUserPrefs(&Store()).SetListOrder(kRebus.storeIndex, XMemHandle());
    }
}

TEST_F(CProblemManagerTest, AlternateListsThenTheNextLevelAndTheLastLevelRepeats) {
    Text(500000, Rows("s", {1, 2}));
    Text(500001, Rows("s", {3}));
    Text(500002, Rows("s", {4}));
    Text(500004, Rows("s", {5}));
    Text(500022, Rows("s", {6, 7}));
    auto manager = Make(kRebus);
    // Level 0 gives 1 and 2, then 3 from its alternate list 500001; level 1 gives 4 and, with no
    // list 500003, leads on to 5 at level 2.
    EXPECT_EQ(Play(*manager, 5), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(manager->GetLevel(), 2) << "level 1 has no alternate list";
    EXPECT_EQ(manager->IsAlternate(), 0);

    // The alternate flag is stored while the alternate list plays, and read back.
    manager.reset();
    auto second = Make(kRebus);
    // The first manager stored level 2, so this one has to be sent back to reach the alternate
    // list of level 0.
    second->SetLevel(0);
    EXPECT_EQ(Play(*second, 3), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(second->IsAlternate(), 1);
    // The flag is read from the store below, so the manager has to be gone first.
    second.reset();
    EXPECT_EQ(Int(kRebus, CUserPrefs::kHack), 1);
    auto resumed = Make(kRebus);
    EXPECT_EQ(resumed->IsAlternate(), 1);
    EXPECT_EQ(Number(resumed->NextProblem(0)), 3) << "the alternate list again";
    resumed.reset();

    // The last level's list is played again and again.
    auto last = Make(kRebus);
    // Level 11 is the last of 12 and has no alternate list 500023, so there is nothing to move on
    // to.
    last->SetLevel(11);
    EXPECT_EQ(Play(*last, 6), (std::vector<int32_t>{6, 7, 6, 7, 6, 7}));
    EXPECT_EQ(last->GetLevel(), 11);
}

TEST_F(CProblemManagerTest, TheAirShowMovesOnAfterEveryListAndNeverStoresAnAlternate) {
    for (int32_t id = 700; id < 706; ++id) {
        // The second column is the text's own id, so the played numbers show which texts were
        // handed out and in what order.
        Text(id, "header\t" + std::to_string(id) + "\r");
    }
    gRows = {{0, {700, 701}}, {1, {702}}, {2, {703, 704, 705}}};
    // A stored alternate flag must not count for an activity without alternate lists: it starts as
    // 1 here and is 0 once the manager is gone.
    Store().SetLongPref(kGrow, Key(kAirShow, CUserPrefs::kHack), 1);
    auto manager = Make(kAirShow);
    EXPECT_EQ(manager->IsAlternate(), 0);
    // Rows of 2, 1 and 3 ids make 6 problems, so the sixth is the last one of level 2.
    EXPECT_EQ(Play(*manager, 6), (std::vector<int32_t>{700, 701, 702, 703, 704, 705}))
        << "listed in row order";
    EXPECT_EQ(manager->GetLevel(), 2);
    manager.reset();
    EXPECT_EQ(Int(kAirShow, CUserPrefs::kHack), 0);
    EXPECT_EQ(CUserPrefs(&Store()).GetAirshowLevel(), 2);
}

// Level 0 plays a list; level 1 is a review of it; level 2 follows.
class ReviewTest : public CProblemManagerTest {
protected:
    void SetUp() override {
        CProblemManagerTest::SetUp();
        Text(599999, Index({{1, 500000}, {2, 500000}, {3, 500000}, {4, 500000}, {7, 500022}}));
        // The list of level 2. Seeing 90 right after the level 0 list means that the review was
        // skipped.
        Text(500004, Rows("s", {90}));
    }
};

TEST_F(ReviewTest, AReviewPlaysBelowThePassMarkOnAFreshLevelAndOnTheLastLevel) {
    struct Case {
        const char *name;
        int32_t problems; // in the level 0 list
        int32_t passes;
        size_t reviewed; // 0: the review is skipped
    };
    // 3 of 4 is 75 percent and skips the review, 2 of 3 is about 67 percent and plays it, so the
    // pass mark lies between the two.
    const Case cases[] = {{"3 of 4 passes: no review", 4, 3, 0},
                          {"2 of 3 passes: 3 picks", 3, 2, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The manager of the case before stored its level and order when it was destroyed, so both
        // are reset before the lists are replaced.
        Store().SetShortPref(kGrow, CUserPrefs::kRebusLevelKey, 0);
        CUserPrefs(&Store()).SetListOrder(kRebus.storeIndex, XMemHandle());
        Text(500000, Rows("s", Range(1, c.problems)));
        Text(500002, Review({1, 2, 3}));
        auto manager = Make(kRebus);
        EXPECT_EQ(Number(manager->NextProblem(0)), 1);
        for (int32_t i = 1; i < c.problems; ++i) {
            // Call i scores problem i: the first ones up to passes count as passed and the rest as
            // failed.
            manager->NextProblem(i <= c.passes ? 1 : 0);
        }
        // The score of the last problem goes in with the call that ends the list, so it still
        // counts towards the decision about the review. In both cases it is a failure.
        const int32_t next = Number(manager->NextProblem(c.passes == c.problems ? 1 : 0));
        if (c.reviewed == 0) {
            EXPECT_EQ(next, 90);
            EXPECT_EQ(manager->GetLevel(), 2);
        } else {
            EXPECT_EQ(manager->GetLevel(), 1);
            EXPECT_EQ(static_cast<size_t>(manager->GetProblemCount()), c.reviewed);
            // A set drops repeats, so a problem picked twice would leave it smaller than the
            // number of picks.
            std::set<int32_t> picked{next};
            for (size_t i = 1; i < c.reviewed; ++i) {
                picked.insert(Number(manager->NextProblem(1)));
            }
            EXPECT_EQ(picked.size(), c.reviewed) << "distinct picks";
            EXPECT_TRUE(*picked.begin() >= 1 && *picked.rbegin() <= 3) << "from the list";
        }
    }
}

TEST_F(ReviewTest, AFreshLevelAndTheLastLevelReviewAndFewCandidatesAreEachTakenOnce) {
    // Level 1 has 2 candidates, fewer than its 3 picks, and the last level has 20, more than its
    // 15. One count therefore shows the size of the list and the other the limit.
    Text(500002, Review({1, 2}));
    Text(500022, Review(Range(1, 20)));
    Text(500000, Rows("s", Range(1, 20)));
    std::string index;
    for (int32_t n = 1; n <= 20; ++n) {
        index += std::to_string(n) + "\t500000\r";
    }
    Text(599999, index);

    auto manager = Make(kRebus);
    // No list has been played on the way to this level, and the review comes all the same, even
    // with a passing score handed in.
    manager->SetLevel(1);
    ASSERT_NE(manager->NextProblem(1), nullptr) << "a fresh level reviews";
    EXPECT_EQ(manager->GetProblemCount(), 2) << "2 candidates for 3 picks give 2";

    manager->SetLevel(11);
    manager->NextProblem(0);
    EXPECT_EQ(manager->GetProblemCount(), 15) << "the last level picks 15";
}

TEST_F(CProblemManagerTest, AResumedListGivesTheSameProblemAndOrderWithTotalsZero) {
    Text(500000, Rows("r", Range(1, 6)));
    auto manager = Make(kRebus);
    const std::vector<int32_t> first = Play(*manager, 3);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < manager->GetOrder().GetCount(); ++i) {
        order.push_back(*manager->GetOrder().ElementAt(i));
    }
    manager.reset();
    // Three problems were handed out and two of them scored, so the stored position is index 2 and
    // the total 2. The third, still unanswered, is the one given again.
    EXPECT_EQ(Int(kRebus, CUserPrefs::kPosition), 2);
    EXPECT_EQ(Int(kRebus, CUserPrefs::kTotal), 2);

    RandomSeed(777); // another seed: the order comes from the store
    auto resumed = Make(kRebus);
    // The score handed to the first call of a resumed manager belongs to no problem of its own, so
    // the totals stay 0.
    EXPECT_EQ(Number(resumed->NextProblem(1)), first[2]);
    EXPECT_EQ(resumed->GetTotalPassed(), 0);
    EXPECT_EQ(resumed->GetPercentPassed(), 0);
    ASSERT_EQ(resumed->GetOrder().GetCount(), static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(*resumed->GetOrder().ElementAt(static_cast<int32_t>(i)), order[i]);
        // Indices 0 to 2 were handed out before; from 3 on each new problem must follow the stored
        // order. The rows start at 1, so index i of the list is problem i + 1.
        if (i >= 3) {
            EXPECT_EQ(Number(resumed->NextProblem(1)), 1 + order[i]);
        }
    }
}

TEST_F(CProblemManagerTest, AnotherLevelForgetsTheProgressAndTheSameLevelWritesNothing) {
    Text(500000, Rows("r", Range(1, 4)));
    auto manager = Make(kRebus);
    Play(*manager, 3);
    // Stored by hand, so the text compared below already holds the progress and any further write
    // would show.
    manager->SaveProgress();
    const std::string before = StoreText();
    manager->SetLevel(0);
    EXPECT_EQ(StoreText(), before);

    manager->SetLevel(3);
    // A forgotten order is stored as "NULL" with its closing zero, not removed. The length of 5
    // makes the comparison include that zero.
    EXPECT_EQ(Order(kRebus), std::string("NULL\0", 5));
    EXPECT_EQ(Int(kRebus, CUserPrefs::kPosition), 0);
    EXPECT_EQ(Int(kRebus, CUserPrefs::kTotal), 0);
    // With nothing scored, the stored percentage is 100 and not 0.
    EXPECT_EQ(Int(kRebus, CUserPrefs::kPercent), 100);
    EXPECT_EQ(Int(kRebus, CUserPrefs::kHack), 0);
    EXPECT_EQ(CUserPrefs(&Store()).GetRebusLevel(), 3) << "stored at once";
}

TEST_F(CProblemManagerTest, BadListsGiveFewerProblemsAndNeverCrash) {
    // An Air Show row without ids, or two skipped review rows: nothing to hand out.
    gRows = {{0, {}}};
    // Level 0 has an empty row and the other levels have none, so the manager must give up with
    // null, on a second call as well.
    auto air = Make(kAirShow);
    EXPECT_EQ(air->NextProblem(0), nullptr);
    EXPECT_EQ(air->NextProblem(1), nullptr);

    // A missing list is reported, and the missing-text line is no problem.
    auto missing = Make(kStadium);
    EXPECT_EQ(missing->NextProblem(0), nullptr);
    ASSERT_FALSE(host_.GetMessageBoxes().empty());
    EXPECT_EQ(host_.GetMessageBoxes().back(), "Couldn't find text resource #100000");

    // A review list of 60 numbers reads the first 50.
    Text(599999, [] {
        std::string index;
        for (int32_t n = 1; n <= 60; ++n) {
            index += std::to_string(n) + "\t500000\r";
        }
        return index;
    }());
    Text(500000, Rows("s", Range(1, 60)));
    Text(500022, Review(Range(1, 60)));
    // Each seed gives 15 picks, 120 in all. A single seed could miss the numbers above 50 by
    // chance.
    for (int32_t seed = 1; seed <= 8; ++seed) {
        RandomSeed(seed);
        auto review = Make(kRebus);
        review->SetLevel(11);
        for (int32_t i = 0; i < 15; ++i) {
            const int32_t n = Number(review->NextProblem(1));
            EXPECT_TRUE(n >= 1 && n <= 50) << n;
        }
    }

    // A list whose carriage returns count fewer problems than its rows: each problem is held
    // once (the address sanitizer sees a double delete).
    Text(100000, "r\t1\r\nr\t2\r\nr\t3\r\nr\t4\r\nr\t5\r\nr\t6\r\nr\t7\r\nr\t8");
    // The text has 8 rows but only 7 carriage returns, as the last row ends without one. At seven
    // lines a problem that makes 7 / 7 = 1.
    auto stadium = Make(kStadium);
    ASSERT_NE(stadium->NextProblem(0), nullptr);
    EXPECT_EQ(stadium->GetProblemCount(), 1);
    stadium.reset();

    // No generator, or one that makes nothing: every problem is skipped.
    Text(500000, Rows("s", {1, 2}));
    // The list is good this time, with two plain rows, so the null results come from the generator
    // alone.
    CProblemManager none(kRebus, nullptr);
    EXPECT_EQ(none.NextProblem(0), nullptr);
    CProblemManager nulls(kRebus, std::make_unique<NullGenerator>());
    EXPECT_EQ(nulls.NextProblem(0), nullptr);
    // Asked for directly, a problem that the generator did not make is passed on as null too.
    EXPECT_EQ(nulls.MakeProblem(500000), nullptr);
}

TEST_F(CProblemManagerTest, ADamagedStoredOrderGivesFewerProblems) {
    struct Case {
        const char *name;
        std::string blob;
        int32_t problems;
    };
    // A blob of 12 bytes has room for three 4-byte indices, one for each row of the list. Entries
    // outside the list and repeats are left out, so fewer problems remain, but each case still has
    // a first one.
    const Case cases[] = {
        {"indices outside the list", std::string("\x02\0\0\0\x09\0\0\0\xff\xff\xff\xff", 12), 1},
        {"a repeated index", std::string("\x01\0\0\0\x01\0\0\0\x00\0\0\0", 12), 2},
        {"a blob shorter than one entry", std::string("\x02\0\0", 3), 1},
    };
    Text(500000, Rows("r", {1, 2, 3}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the order that the manager of the case before stored. The size is given because
        // the blobs contain zero bytes.
        Store().WriteBlob(kGrow, Key(kRebus, CUserPrefs::kOrder), c.blob.data(),
                          static_cast<uint32_t>(c.blob.size()));
        auto manager = Make(kRebus);
        EXPECT_NE(manager->NextProblem(0), nullptr);
        EXPECT_EQ(manager->GetProblemCount(), c.problems);
    }
}

} // namespace
