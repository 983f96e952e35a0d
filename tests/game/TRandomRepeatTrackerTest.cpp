#include "game/TRandomRepeatTracker.h"
#include "framework/core/Random.h"
#include "game/TRepeatTrackerMap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

XHandleArray<uint32_t> Weights(std::vector<uint32_t> values) {
    XHandleArray<uint32_t> weights;
    for (uint32_t value : values) {
        weights.Add(value);
    }
    return weights;
}

class TRandomRepeatTrackerTest : public ::testing::Test {
protected:
    void SetUp() override { RandomSeed(4242); }
};

TEST_F(TRandomRepeatTrackerTest, ModeOneGivesEveryItemOnceACycle) {
    for (const bool weighted : {false, true}) {
        TRandomRepeatTracker tracker(3, 1);
        const auto weights = Weights({1, 5, 2});
        for (int cycle = 0; cycle < 20; ++cycle) {
            std::set<int32_t> seen;
            for (int i = 0; i < 3; ++i) {
                seen.insert(weighted ? tracker.Choose(weights) : tracker.ChooseUnweighted());
            }
            EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2})) << "cycle " << cycle;
        }
    }
}

TEST_F(TRandomRepeatTrackerTest, ModeZeroNeverRepeatsInARow) {
    TRandomRepeatTracker two(2, 0);
    const int32_t first = two.ChooseUnweighted();
    int32_t last = first;
    for (int i = 0; i < 30; ++i) {
        const int32_t next = two.ChooseUnweighted();
        EXPECT_NE(next, last);
        last = next;
    }
    TRandomRepeatTracker four(4, 0);
    const auto weights = Weights({0, 4, 1, 0});
    last = four.Choose(weights);
    for (int i = 0; i < 50; ++i) {
        const int32_t next = four.Choose(weights);
        EXPECT_NE(next, last);
        EXPECT_TRUE(next == 1 || next == 2) << "weight 0 is never drawn while others weigh";
        last = next;
    }
}

TEST_F(TRandomRepeatTrackerTest, EdgeCasesAnswerWithoutLoopingOrFailing) {
    TRandomRepeatTracker many(40, 1);
    EXPECT_EQ(many.GetCount(), 32);
    for (int i = 0; i < 200; ++i) {
        EXPECT_LT(many.ChooseUnweighted(), 32);
    }
    TRandomRepeatTracker one(1, 0);
    EXPECT_EQ(one.ChooseUnweighted(), 0);
    EXPECT_EQ(one.ChooseUnweighted(), 0) << "one item has nothing to vary";
    EXPECT_EQ(one.Choose(Weights({0})), 0);
    TRandomRepeatTracker none(0, 1);
    EXPECT_EQ(none.ChooseUnweighted(), 0);
    EXPECT_EQ(none.Choose(Weights({})), 0);

    // Weights summing to 0 draw as if each weighed 1.
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(WeightedChoice(Weights({0, 0, 0})));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(WeightedChoice(Weights({})), 0);
    // Sums beyond 31 bits still draw by weight.
    int heavy = 0;
    for (int i = 0; i < 200; ++i) {
        heavy += WeightedChoice(Weights({0xFFFFFFF0u, 0xFFFFFFF0u, 0})) != 2 ? 1 : 0;
    }
    EXPECT_EQ(heavy, 200);
}

TEST_F(TRandomRepeatTrackerTest, RegistryCreatesOncePerKeyInItsMode) {
    TRepeatTrackerMap map;
    map.SetMode(1);
    TRandomRepeatTracker *made = map.Create(797, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetKey(), 797u);
    EXPECT_EQ(made->GetMode(), 1);
    EXPECT_EQ(map.Create(797, 5), nullptr);
    EXPECT_EQ(map.Find(797), made);
    EXPECT_EQ(map.Find(797)->GetCount(), 3);
    EXPECT_EQ(map.Find(798), nullptr);
}

} // namespace
