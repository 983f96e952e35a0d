/*
 * Checks how a tab-separated level table becomes a list of problem ids per row, and how a problem
 * manager hands out the problems of such a row. The fixture stores the table in memory under the
 * id that kAirShowProblems names, so both tests work from the same five rows. One test selects
 * rows directly; the other adds texts for the three ids of row 0 and draws until each has come up.
 */
#include "activities/airshow/problems/AirShowProblemTable.h"

#include "activities/airshow/problems/AirShowProblem.h"
#include "activities/airshow/problems/AirShowProblemActivity.h"
#include "activities/airshow/problems/AirShowProblemGenerator.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/media/ResourceTypes.h"
#include "platform/HeadlessHost.h"
#include "platform/Host.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTable = kAirShowProblems.levelTableId;

// Rows 0-4: a plain row, one with an empty third column and a trailing tab, a review row, a
// label alone and a row of only empty cells.
const char kLevels[] = "L1\t690500\t690501\t690502\r\n"
                       "L2\t690510\t690511\t\t690513\t\r\n"
                       "L3\t-1\t690500\t690510\r\n"
                       "L4\r\n"
                       "L5\t\t\r\n";

class AirShowProblemTableTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
        fetcher_->Put(kTextType, kTable, kLevels);
        previousHost_ = platform::SetHost(&host_);
    }
    void TearDown() override {
        // host_ is a member of the fixture, so the earlier host goes back before the fixture dies;
        // otherwise the platform would keep a pointer to a destroyed object.
        platform::SetHost(previousHost_);
        DeleteKidTracker();
        ReleaseAllResourceFetchers();
        testsupport::PrefsTest::TearDown();
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    platform::HeadlessHost host_;
    platform::Host *previousHost_ = nullptr;
};

std::vector<int32_t> Selected(AirShowProblemTable &table, int32_t level) {
    table.SelectRow(level);
    return std::vector<int32_t>(table.GetIds(), table.GetIds() + table.GetIdCount());
}

TEST_F(AirShowProblemTableTest, SelectRowPacksTheFilledColumns) {
    AirShowProblemTable table(kTable, '\t');
    struct Case {
        int32_t level;
        std::vector<int32_t> ids;
    };
    // Row 1 has an empty cell between 690511 and 690513, and the expected list closes that gap:
    // three ids, with no zero in between. The -1 that opens row 2 stays in the list like any id.
    // Levels -1, 5 and 19 lie outside the five rows and give the same empty list as rows 3 and 4.
    const Case cases[] = {
        {0, {690500, 690501, 690502}},
        {1, {690510, 690511, 690513}},
        {2, {-1, 690500, 690510}},
        {3, {}},
        {4, {}},
        {5, {}},
        {-1, {}},
        {19, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Selected(table, c.level), c.ids);
    }
    table.SelectRow(0);
    table.SelectRow(99);
    EXPECT_EQ(table.GetIdCount(), 0) << "a missing row forgets the previous ids";
}

TEST_F(AirShowProblemTableTest, TheManagerOfKindOneReadsItsLevelsProblems) {
    const std::string header = "Flag1\tScored\r\n";
    fetcher_->Put(kTextType, 690500, header + "0\t1\t0\t0\t0\t0\t8\t0\t3\r\n");
    fetcher_->Put(kTextType, 690501, header + "0\t0\t1\t0\t0\t0\t9\t0\t4\r\n");
    fetcher_->Put(kTextType, 690502, header + "0\t0\t0\t0\t0\t0\t10\t0\t5\r\n");
    CreateKidTracker(1);
    // A child of the tracker keeps the progress in the test's own folder.
    ASSERT_GE(GetKidTracker()->AddUser("Owl"), 0);
    GetKidTracker()->SetCurrentUser("Owl");
    RandomSeed(7);
    CProblemManager manager(kAirShowProblems, std::make_unique<AirShowProblemGenerator>());
    // The seventh field of each text is its show length, so 8, 9 and 10 identify the problem
    // drawn. A set drops repeats: three draws fill it with three lengths only when no problem
    // comes twice.
    std::set<int32_t> lengths;
    for (int32_t i = 0; i < 3; ++i) {
        auto *problem = dynamic_cast<AirShowProblem *>(manager.NextProblem(i == 0 ? 0 : 1));
        ASSERT_NE(problem, nullptr);
        lengths.insert(problem->GetShowLength());
    }
    EXPECT_EQ(lengths, (std::set<int32_t>{8, 9, 10})) << "each problem of level 0 once";
    EXPECT_TRUE(host_.GetMessageBoxes().empty());
}

} // namespace
