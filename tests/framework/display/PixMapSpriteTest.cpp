/*
 * Checks that PixMapSprite handles with the same id share one PixMapData, and follows that data
 * through id reservation, drawing, purging and resizing. A FillSource makes and paints the map on
 * demand and reports each call to a SourceLog, so the tests can tell a map that was made again
 * from one that was also redrawn. The counts add up over a whole test, which makes each expected
 * number depend on the steps before it.
 */
#include "framework/display/PixMapSprite.h"

#include "framework/core/XPurgeList.h"
#include "framework/media/PixMapLines.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using pixeltest::PixelAt;

// Kept apart from the source so that it can still be read after the source is deleted. The source
// holds it by reference and writes to it in its destructor, so declare the log before the sprites
// that use it.
struct SourceLog {
    int makes = 0;
    int draws = 0;
    bool deleted = false;
};

// Makes a map of its size and fills it with `value`.
class FillSource : public PixMapSource {
public:
    FillSource(SourceLog &log, XSize size, uint8_t value) : log_(log), size_(size), value_(value) {}
    ~FillSource() override { log_.deleted = true; }
    XPixelMap *Make() override {
        ++log_.makes;
        // A width of 0 stands for a source that cannot supply a map.
        return size_.width > 0 ? new XPixelMap(size_) : nullptr;
    }
    void Draw(XPixelMap &map) override {
        ++log_.draws;
        // The map is locked while its pixel addresses are in use, and each row asks for its own
        // address, so nothing here assumes that rows are contiguous.
        XLocker lock(map);
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            std::fill_n(map.GetPixelAddress(0, y), map.GetWidth(), value_);
        }
    }

private:
    SourceLog &log_;
    XSize size_;
    uint8_t value_;
};

class PixMapSpriteTest : public ::testing::Test {
protected:
    // Purging and the fetcher chain are shared beyond one test, so both are reset even for tests
    // that left them alone.
    void TearDown() override {
        DisablePurging();
        ReleaseAllResourceFetchers();
    }

    // Gives the data's map up as the purge would.
    static void PurgeNow(PixMapSprite &sprite) {
        // Locked data must not be purged. A failed ASSERT leaves only this helper, and the calling
        // test runs on.
        ASSERT_FALSE(sprite.GetData().IsLocked());
        sprite.GetData().Purge();
        sprite.GetData().MarkPurged();
    }

    pixeltest::DisplayPalette palette_;
};

TEST_F(PixMapSpriteTest, HandlesOfOneIdShareOneMapAndTheFirstSource) {
    SourceLog first;
    SourceLog second;
    PixMapSprite a(950000, new FillSource(first, XSize(4, 3), 7));
    PixMapSprite b(950000, new FillSource(second, XSize(9, 9), 8));
    EXPECT_TRUE(second.deleted); // the cached data keeps its own source
    EXPECT_FALSE(first.deleted);
    EXPECT_EQ(&a.GetData(), &b.GetData());
    // The 9 x 9 source was never asked for a map: b reports the 4 x 3 one, made and drawn once for
    // both handles.
    EXPECT_EQ(b.GetSize(), XSize(4, 3));
    EXPECT_EQ(first.makes, 1);
    EXPECT_EQ(first.draws, 1);

    {
        XLocker lock(a);
        *a.GetPixelMap()->GetPixelAddress(1, 1) = 99;
    }
    {
        XLocker lock(b);
        EXPECT_EQ(PixelAt(*b.GetPixelMap(), 1, 1), 99);
        // The frame helper draws through the handle's lock and map.
        DrawFrameInSprite(b, XRect(0, 0, 4, 3), 3, 1, nullptr);
        EXPECT_EQ(PixelAt(*a.GetPixelMap(), 0, 0), 3);
    }

    PixMapSprite c(a);
    PixMapSprite d(-1, nullptr);
    // Assignment drops the fresh id that d held and joins it to the shared data, so a, b, c and d
    // make four references.
    d = c;
    EXPECT_EQ(&d.GetData(), &a.GetData());
    EXPECT_EQ(a.GetData().GetRefCount(), 4);
}

TEST_F(PixMapSpriteTest, FreshIdsTakeTheFirstGapAndAreGivenBackOnce) {
    SourceLog log;
    auto first = std::make_unique<PixMapSprite>(-1, new FillSource(log, XSize(1, 1), 1));
    auto second = std::make_unique<PixMapSprite>(-1, new FillSource(log, XSize(1, 1), 1));
    EXPECT_EQ(first->GetID(), 900000);
    EXPECT_EQ(second->GetID(), 900001);
    {
        PixMapSprite third(-1, new FillSource(log, XSize(1, 1), 1));
        EXPECT_EQ(third.GetID(), 900002);
    }
    // Two more handles on the second id: it stays reserved while any holds it, and is
    // given back once the last one goes.
    auto again = std::make_unique<PixMapSprite>(900001);
    auto copy = std::make_unique<PixMapSprite>(*again);
    second.reset();
    again.reset();
    EXPECT_TRUE(PixMapData::IsReserved(900001));
    copy.reset();
    EXPECT_FALSE(PixMapData::IsReserved(900001));
    PixMapSprite reuse(-1, new FillSource(log, XSize(1, 1), 1));
    EXPECT_EQ(reuse.GetID(), 900001);

    // Ids outside the range are never reserved.
    for (int32_t id : {899999, 1000000}) {
        auto outside = std::make_unique<PixMapSprite>(id, new FillSource(log, XSize(1, 1), 1));
        EXPECT_FALSE(PixMapData::IsReserved(id));
        outside.reset();
        // Dropping a sprite with an outside id must not release a reservation that another handle
        // still holds.
        EXPECT_TRUE(PixMapData::IsReserved(900000));
    }

    // A long session of made and dropped sprites reuses the same few ids.
    for (int i = 0; i < 500; ++i) {
        PixMapSprite a(-1, new FillSource(log, XSize(1, 1), 1));
        PixMapSprite b(a.GetID());
        // 900000 and 900001 are still held by first and reuse, so 900002 is the lowest gap on each
        // pass. Both handles must let go of it before the next pass, or the id would climb.
        EXPECT_EQ(a.GetID(), 900002);
    }
    EXPECT_FALSE(PixMapData::IsReserved(900002));
}

TEST_F(PixMapSpriteTest, IdZeroDrawsNothingAndAMissingImageThrows) {
    PixMapSprite none(0);
    EXPECT_EQ(none.GetSize(), XSize(1, 1));
    auto owned = pixeltest::FilledMap(8, 8, 42);
    XPixelMap &target = *owned;
    XPixelMapDrawer drawer(target);
    none.DrawAt(XPoint(0, 0), drawer, XRect(0, 0, 8, 8), 0);
    none.GetData().CopyInto(XPoint(0, 0), target, 0, 0);
    EXPECT_EQ(PixelAt(target, 0, 0), 42);

    restest::MemoryFetcher *fetcher = new restest::MemoryFetcher();
    AddResourceFetcher(fetcher);
    // The fetcher is empty, so the image cannot be found. The failed Lock must not leave the
    // sprite counted as locked.
    PixMapSprite missing(123456);
    EXPECT_THROW(missing.Lock(), CResourceException);
    EXPECT_FALSE(missing.IsLocked());
}

TEST_F(PixMapSpriteTest, DrawsItsMapCutToTheClip) {
    SourceLog log;
    PixMapSprite sprite(-1, new FillSource(log, XSize(4, 4), 9));
    auto owned = pixeltest::FilledMap(8, 8, 1);
    XPixelMap &target = *owned;
    XPixelMapDrawer drawer(target);
    // The sprite covers columns 2 to 5 and the clip ends before column 4, so column 3 is painted
    // and column 4 keeps its 1.
    sprite.DrawAt(XPoint(2, 2), drawer, XRect(0, 0, 4, 8), 0);
    EXPECT_EQ(PixelAt(target, 3, 3), 9);
    EXPECT_EQ(PixelAt(target, 4, 3), 1); // outside the clip
    EXPECT_EQ(PixelAt(target, 1, 1), 1);
    // CopyInto takes no clip rectangle; placed at (4, 4), the 4 x 4 map just reaches the target's
    // last pixel, (7, 7).
    sprite.GetData().CopyInto(XPoint(4, 4), target, 0, 0);
    EXPECT_EQ(PixelAt(target, 7, 7), 9);
}

TEST_F(PixMapSpriteTest, APurgedMapIsMadeAgainAndAGuardDrawsItOnce) {
    EnablePurging(0);
    SourceLog log;
    PixMapSprite sprite(-1, new FillSource(log, XSize(5, 5), 4));
    sprite.Load();
    EXPECT_EQ(log.draws, 1);
    EXPECT_TRUE(sprite.GetData().IsListed());

    PurgeNow(sprite);
    EXPECT_EQ(sprite.GetPixelMap(), nullptr);
    {
        XLocker lock(sprite); // made again, drawn at once
        ASSERT_NE(sprite.GetPixelMap(), nullptr);
        EXPECT_EQ(PixelAt(*sprite.GetPixelMap(), 2, 2), 4);
    }
    EXPECT_EQ(log.makes, 2);
    EXPECT_EQ(log.draws, 2);

    // Purged before the change and made again during it: drawn once, when the guard ends.
    PurgeNow(sprite);
    {
        PixMapChangeGuard guard(sprite, true);
        // Asking for the size brings the purged map back, but the guard holds the drawing until
        // its scope ends, so the count stays at 2 here.
        EXPECT_EQ(sprite.GetSize(), XSize(5, 5));
        EXPECT_EQ(log.draws, 2);
    }
    EXPECT_EQ(log.draws, 3);

    // Without a reload nothing is drawn, and render is on again afterwards.
    {
        PixMapChangeGuard guard(sprite, true);
        // The map is present this time, so the guard has no reload to make up for and the resize
        // goes undrawn, even at the guard's end.
        sprite.Resize(XPoint(6, 2), true);
        EXPECT_EQ(log.draws, 3);
    }
    EXPECT_EQ(log.draws, 3);
    EXPECT_TRUE(sprite.GetData().GetRender());
    // The same kind of call outside a guard draws at once, which shows that rendering was switched
    // back on.
    sprite.Resize(XPoint(3, 3), true);
    EXPECT_EQ(log.draws, 4);
    EXPECT_EQ(sprite.GetSize(), XSize(3, 3));
}

TEST_F(PixMapSpriteTest, ASourceThatMakesNoMapLeavesTheSpriteEmpty) {
    SourceLog log;
    PixMapSprite sprite(-1, new FillSource(log, XSize(0, 0), 4));
    EXPECT_EQ(sprite.GetSize(), XSize(0, 0));
    // Resizing must cope with having no map: it neither creates one nor calls the source's Draw.
    sprite.Resize(XPoint(5, 5), true);
    EXPECT_EQ(sprite.GetPixelMap(), nullptr);
    EXPECT_EQ(log.draws, 0);
}

} // namespace
