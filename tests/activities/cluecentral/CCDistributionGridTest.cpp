// The distribution map's walk on a 200 x 64 map: a press on a dot, the spiral and its trail,
// the jumps at the map's edges and corners (no cell outside the map is ever visited), the end
// after 144 ticks or when the whole map has been walked, and the lock the walk holds.

#include "activities/cluecentral/map/CCDistributionGrid.h"

#include "framework/core/XEvent.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"
#include "tests/game/GameSceneSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kGround = 5;
const XPoint kOrigin(327, 250);

class CCDistributionGridTest : public gametest::GameScene {
protected:
    // A map of the size filled with the ground colour, owned by the test.
    void MakeGrid(int32_t width = 200, int32_t height = 64) {
        grid_.reset();
        map_ = std::make_unique<XPixelMap>(XSize(width, height));
        XLocker lock(*map_);
        const ZRaster raster = ZRaster::Of(map_->GetPixelRows());
        ZRasterOps::Fill(raster, raster.Bounds(), kGround, ZRasterOps::kCopyMode);
        grid_ = std::make_unique<CCDistributionGrid>(map_.get(), false, nullptr, nullptr);
        grid_->MoveTo(kOrigin);
        ASSERT_NE(grid_->GetMatchColour(), kGround);
    }
    uint8_t Pixel(XPoint p) {
        XLocker lock(*map_);
        return *ZRaster::Of(map_->GetPixelRows()).Pixel(p.x, p.y);
    }
    void SetPixel(XPoint p, uint8_t colour) {
        XLocker lock(*map_);
        *ZRaster::Of(map_->GetPixelRows()).Pixel(p.x, p.y) = colour;
    }
    // Every pixel that is not the ground colour.
    std::set<std::pair<int32_t, int32_t>> Painted(uint8_t colour) {
        std::set<std::pair<int32_t, int32_t>> cells;
        for (int32_t y = 0; y < map_->GetHeight(); ++y) {
            for (int32_t x = 0; x < map_->GetWidth(); ++x) {
                if (Pixel(XPoint(x, y)) == colour) {
                    cells.emplace(x, y);
                }
            }
        }
        return cells;
    }
    bool Press(XPoint inMap) {
        XEvent press;
        press.SetWhere(kOrigin + inMap);
        return grid_->HandleMouseDown(press);
    }
    // Ticks the walk to its end; every cell of the trail, at every tick, lies on the map.
    // Returns the heads visited while walking, the pressed cell first.
    std::vector<XPoint> WalkToEnd() {
        std::vector<XPoint> heads{grid_->GetTrail()[0]};
        const XRect bounds = map_->GetBounds();
        for (int32_t tick = 0; grid_->IsWalking(); ++tick) {
            EXPECT_LT(tick, CCDistributionGrid::kMaxTicks) << "the walk must end";
            if (tick >= CCDistributionGrid::kMaxTicks) {
                break;
            }
            grid_->Fire();
            for (const XPoint &cell : grid_->GetTrail()) {
                EXPECT_TRUE(bounds.Contains(cell)) << cell.x << "," << cell.y << " tick " << tick;
                EXPECT_EQ(cell.x % 2, 1);
                EXPECT_EQ(cell.y % 2, 1);
            }
            if (grid_->IsWalking()) {
                heads.push_back(grid_->GetTrail()[0]);
            }
        }
        return heads;
    }

    std::unique_ptr<XPixelMap> map_;
    std::unique_ptr<CCDistributionGrid> grid_;
};

TEST_F(CCDistributionGridTest, APressOnADotFindsItAtOnce) {
    MakeGrid();
    SetPixel(XPoint(41, 21), grid_->GetMatchColour());
    EXPECT_TRUE(Press(XPoint(40, 20))); // the cell's corner: its centre counts
    EXPECT_FALSE(grid_->IsWalking());
    EXPECT_EQ(grid_->GetLastFind(), XPoint(41, 21));
    EXPECT_EQ(map_->GetLockCount(), 0);
    EXPECT_EQ(Painted(CCDistributionGrid::kWalkedColour).size(), 0u);
}

TEST_F(CCDistributionGridTest, TheWalkSpiralsOutToTheNearestDot) {
    MakeGrid();
    // Three rings out, to the left of the top side.
    SetPixel(XPoint(95, 25), grid_->GetMatchColour());
    SetPixel(XPoint(111, 31), grid_->GetMatchColour()); // farther along the spiral
    Press(XPoint(101, 31));
    EXPECT_TRUE(grid_->IsWalking());
    EXPECT_EQ(map_->GetLockCount(), 1);

    // The first ring: up, left, down twice, right twice, up three times.
    const std::vector<XPoint> firstRing = {{101, 29}, {99, 29},  {99, 31},  {99, 33},  {101, 33},
                                           {103, 33}, {103, 31}, {103, 29}, {103, 27}, {101, 27}};
    for (const XPoint &expected : firstRing) {
        grid_->Fire();
        EXPECT_EQ(grid_->GetTrail()[0], expected);
    }
    EXPECT_EQ(Pixel(XPoint(101, 27)), CCDistributionGrid::kHeadColour);
    EXPECT_EQ(Pixel(XPoint(103, 27)), CCDistributionGrid::kSecondColour);
    EXPECT_EQ(Pixel(XPoint(103, 29)), CCDistributionGrid::kTailColour);
    EXPECT_EQ(Pixel(XPoint(101, 31)), CCDistributionGrid::kWalkedColour) << "the pressed cell";

    WalkToEnd();
    EXPECT_EQ(grid_->GetLastFind(), XPoint(95, 25));
    EXPECT_EQ(Pixel(XPoint(95, 25)), grid_->GetMatchColour()) << "the dot keeps its colour";
    EXPECT_TRUE(Painted(CCDistributionGrid::kHeadColour).empty());
    EXPECT_TRUE(Painted(CCDistributionGrid::kSecondColour).empty());
    EXPECT_TRUE(Painted(CCDistributionGrid::kTailColour).empty());
    EXPECT_EQ(map_->GetLockCount(), 0);
}

TEST_F(CCDistributionGridTest, AnEmptyMapIsWalkedForAHundredAndFortyThreeSteps) {
    MakeGrid();
    Press(XPoint(101, 31));
    // Driven by the framework's timer poll.
    host_.Advance(10 * (CCDistributionGrid::kMaxTicks + 10));
    EXPECT_FALSE(grid_->IsWalking());
    EXPECT_FALSE(grid_->GetLastFind().has_value());
    EXPECT_EQ(map_->GetLockCount(), 0);
    // The pressed cell and 143 steps, all left at 126, all distinct cell centres.
    const auto walked = Painted(CCDistributionGrid::kWalkedColour);
    EXPECT_EQ(walked.size(), 144u);
    EXPECT_EQ(Painted(kGround).size() + walked.size(), 200u * 64u);
    for (const auto &[x, y] : walked) {
        EXPECT_TRUE(x % 2 == 1 && y % 2 == 1) << x << "," << y;
    }
}

TEST_F(CCDistributionGridTest, NoCellOutsideTheMapFromAnyEdgeOrCorner) {
    const XPoint presses[] = {{0, 0},  {199, 0},  {0, 63}, {199, 63}, {100, 0},  {100, 63},
                              {0, 32}, {199, 32}, {2, 2},  {197, 61}, {1, 61},   {197, 1},
                              {51, 1}, {51, 63},  {1, 21}, {199, 41}, {195, 59}, {5, 3}};
    for (const XPoint &press : presses) {
        MakeGrid();
        Press(press);
        const std::vector<XPoint> heads = WalkToEnd();
        EXPECT_EQ(heads.size(), static_cast<size_t>(CCDistributionGrid::kMaxTicks))
            << press.x << "," << press.y;
        EXPECT_EQ(map_->GetLockCount(), 0);
        // Every cell visited once: the jumps skip the sides off the map, never a cell on it.
        const std::set<std::pair<int32_t, int32_t>> distinct = [&] {
            std::set<std::pair<int32_t, int32_t>> cells;
            for (const XPoint &h : heads) {
                cells.emplace(h.x, h.y);
            }
            return cells;
        }();
        EXPECT_EQ(distinct.size(), heads.size()) << press.x << "," << press.y;
        EXPECT_EQ(Painted(CCDistributionGrid::kWalkedColour), distinct);
    }
}

TEST_F(CCDistributionGridTest, AtTheTopEdgeTheTrailReappearsOnTheNextSide) {
    MakeGrid();
    Press(XPoint(101, 1));
    grid_->Fire();
    // Up would leave the map: the left column of the spiral starts at the top.
    EXPECT_EQ(grid_->GetTrail()[0], XPoint(99, 1));
    grid_->Fire();
    EXPECT_EQ(grid_->GetTrail()[0], XPoint(99, 3));
}

TEST_F(CCDistributionGridTest, AMapWalkedWholeEndsTheWalkOnTheMap) {
    // On a map smaller than a walk, every side runs off it before the ticks do; the last jump
    // has no side left to go to.
    for (const XPoint &press : {XPoint(1, 1), XPoint(9, 5), XPoint(5, 3), XPoint(9, 1)}) {
        MakeGrid(10, 6);
        Press(press);
        const std::vector<XPoint> heads = WalkToEnd();
        EXPECT_LT(heads.size(), static_cast<size_t>(CCDistributionGrid::kMaxTicks));
        EXPECT_FALSE(grid_->IsWalking());
        EXPECT_EQ(map_->GetLockCount(), 0);
        EXPECT_EQ(Painted(CCDistributionGrid::kWalkedColour).size(), 15u)
            << "all 5 x 3 cells walked, from " << press.x << "," << press.y;
    }
}

TEST_F(CCDistributionGridTest, APressDuringAWalkStartsANewOneUnderOneLock) {
    MakeGrid();
    Press(XPoint(21, 21));
    for (int i = 0; i < 5; ++i) {
        grid_->Fire();
    }
    const auto oldTrail = grid_->GetTrail();
    Press(XPoint(151, 41));
    EXPECT_EQ(map_->GetLockCount(), 1);
    for (const XPoint &cell : oldTrail) {
        EXPECT_EQ(Pixel(cell), CCDistributionGrid::kWalkedColour);
    }
    EXPECT_EQ(grid_->GetStepCount(), 1);
    EXPECT_EQ(grid_->GetTrail()[2], XPoint(151, 41));

    grid_->StopWalk();
    EXPECT_EQ(map_->GetLockCount(), 0);
    grid_->StopWalk(); // a second stop does nothing
    EXPECT_EQ(map_->GetLockCount(), 0);

    // A map deleted with its walk running leaves the pixels unlocked.
    Press(XPoint(21, 21));
    grid_->Fire();
    grid_.reset();
    EXPECT_EQ(map_->GetLockCount(), 0);
}

} // namespace
