/*
 * Follows sprites from handle to pixels: handles with the same id share one counted reference, the
 * image is read and turned into a pixel map at the first lock or preload, and purging can take the
 * map or the whole reference back. Drawing, bounds and hit tests all combine a position, the
 * frame's origin and a scale, and the expected numbers come from two small pictures that the
 * fixture writes into a memory fetcher. Member pins and static sprites are tested on the same
 * pictures. Readers, colour initters, gamma and display are global, so SetUp establishes them and
 * TearDown clears or resets them.
 */
#include "framework/media/XSprite.h"

#include "framework/media/XSpriteMemberStore.h"
#include "framework/media/XStaticSprite.h"

#include "framework/core/XPurgeList.h"
#include "framework/media/CDibG.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace restest;
using pixeltest::FilledMap;
using pixeltest::PixelAt;

namespace {

constexpr uint32_t kImg = Code("IMG ");
constexpr uint32_t kPal = Code("PAL ");

// Sprite 100: 4 x 3, transparent (0) in its left column, origin (-1, -2).
// Sprite 200: 100 x 60 with origin (-10, -20), opaque but for its top-left pixel.
class XSpriteTest : public ChainFixture {
protected:
    void SetUp() override {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        CDibG::InitDisplay(nullptr);
        // Clears registrations left by earlier tests first, so that just the standard readers
        // registered below are in effect.
        GetImageReaders().DeleteAll();
        DeleteColorsInitters();
        RegisterStandardImageReaders();
        SetGamma(1.0);
        fetcher_ = new MemoryFetcher();
        AddResourceFetcher(fetcher_);
        fetcher_->Put(kPal, 9, Str(imagewriter::WritePal({{0, 0, 0}, {255, 0, 0}})));
        // Each opaque pixel holds 10 plus its row, so a drawn value tells which source row it came
        // from: 10, 11 or 12.
        Put(100, 4, 3, {-1, -2}, [](int32_t x, int32_t y) { return x == 0 ? 0 : 10 + y; });
        Put(200, 100, 60, {-10, -20}, [](int32_t x, int32_t y) { return x + y == 0 ? 0 : 7; });
    }
    void TearDown() override {
        // Loaded sprites stay cached after their last user, so they are released before the count;
        // what remains then is held by a user or a pin the test forgot.
        ReleaseUnusedSprites();
        EXPECT_EQ(GetRegisteredSpriteCount(), 0) << "a test left a sprite in use";
        GetImageReaders().DeleteAll();
        DeleteColorsInitters();
        SetGamma(1.4);
        CDibG::ResetDisplay();
        platform::PaletteDisplay::Instance().Reset();
        ChainFixture::TearDown();
    }

    // Writes a w x h picture under the given id, asking pixel(x, y) for each palette index. Pixels
    // are stored row by row, so (x, y) lands at y * w + x.
    template <class F> void Put(int32_t id, int32_t w, int32_t h, XPoint origin, F pixel) {
        imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                picture.pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(pixel(x, y));
            }
        }
        imagewriter::GcdOptions options;
        options.originX = static_cast<int16_t>(origin.x);
        options.originY = static_cast<int16_t>(origin.y);
        fetcher_->Put(kImg, id, Str(imagewriter::WriteGcd(picture, 9, options)));
    }
    static std::string Str(const std::vector<uint8_t> &bytes) {
        return std::string(bytes.begin(), bytes.end());
    }

    MemoryFetcher *fetcher_ = nullptr;
};

const XFixed kOne(1);
const XFixed kHalf(0.5);

} // namespace

TEST_F(XSpriteTest, HandlesShareOneReferenceThatStaysCachedAfterItsUsers) {
    // A plain pointer that adds no use, so the counts below come from the handles alone. It may be
    // compared after the block because the loaded sprite stays cached.
    XSpriteRef *ref = nullptr;
    {
        XSprite a(100);
        XSprite b(100);
        ref = a.GetRef();
        EXPECT_EQ(b.GetRef(), ref);
        EXPECT_EQ(ref->GetUserCount(), 2);
        EXPECT_EQ(ref->GetPurgeLevel(), kUsedSpritePurgeLevel);
        EXPECT_EQ(a.GetSize(), XSize(4, 3));
        EXPECT_EQ(ref->GetOrigin(), XPoint(-1, -2));
        EXPECT_EQ(IsSpriteLoaded(100), 0); // the image is read at the first lock
        a.Preload();
        EXPECT_EQ(IsSpriteLoaded(100), 1);
        EXPECT_FALSE(ref->HasImage()); // the pixel map took the image's place

        XSprite c(200);
        c = a; // assignment moves a use from one reference to the other
        // The uses of a, b and c; assigning to c also dropped the only use of sprite 200.
        EXPECT_EQ(ref->GetUserCount(), 3);
        EXPECT_EQ(FindSpriteRef(200), nullptr); // never loaded: gone with its last user
    }
    ASSERT_EQ(FindSpriteRef(100), ref);
    EXPECT_EQ(ref->GetUserCount(), 0);
    EXPECT_EQ(ref->GetPurgeLevel(), kUnusedSpritePurgeLevel);
    ReleaseUnusedSprites();
    EXPECT_EQ(FindSpriteRef(100), nullptr);
    EXPECT_EQ(IsSpriteLoaded(100), 0);
}

TEST_F(XSpriteTest, TheEmptySpriteDrawsAndHitsNothing) {
    // Id 0 needs no picture in the fetcher: it gets a registered reference that is empty and
    // reports itself as loaded.
    XSprite empty(0);
    ASSERT_EQ(FindSpriteRef(0), empty.GetRef());
    EXPECT_TRUE(empty.GetRef()->IsEmpty());
    EXPECT_FALSE(empty.GetRef()->HasImage());
    EXPECT_EQ(IsSpriteLoaded(0), 1);
    EXPECT_EQ(empty.GetRef()->HitTest(0, 0, kOne), 0);
    auto map = FilledMap(4, 4, 3);
    empty.Draw(0, 0, *map, 0, 0, kOne);
    EXPECT_EQ(PixelAt(*map, 0, 0), 3);
    PreloadSprite(0); // does nothing
    EXPECT_EQ(empty.GetRef()->FreePixelMap(), 1);
}

TEST_F(XSpriteTest, AMissingImageRegistersNothing) {
    // The constructor throws when the resource cannot be found, and no half-made reference may
    // stay behind under that id.
    EXPECT_THROW(XSprite missing(999), CResourceException);
    EXPECT_EQ(FindSpriteRef(999), nullptr);
    PreloadSprite(999); // failures are dropped
    EXPECT_EQ(FindSpriteRef(999), nullptr);
}

TEST_F(XSpriteTest, PurgingTakesUnusedSpritesBeforeThePixelMapsOfSpritesInUse) {
    EnablePurging(0);
    PreloadSprite(200); // cached, unused: level 5
    XSprite used(100);
    used.Preload(); // in use: level 2
    ASSERT_EQ(IsSpriteLoaded(200), 1);
    ASSERT_EQ(IsSpriteLoaded(100), 1);
    bool unusedWentFirst = false;
    // Looks at the state before each purge and notes whether sprite 200 was gone while 100 still
    // had its pixel map. The limit of 20 ends the loop if 100 is not purged, and each PurgeOne has
    // to free something, or the test stops.
    for (int i = 0; i < 20 && IsSpriteLoaded(100); ++i) {
        if (FindSpriteRef(200) == nullptr && IsSpriteLoaded(100)) {
            unusedWentFirst = true;
        }
        ASSERT_GT(PurgeOne(nullptr), 0u);
    }
    EXPECT_TRUE(unusedWentFirst);
    EXPECT_EQ(FindSpriteRef(200), nullptr);       // deleted outright
    // The handle keeps the reference registered, so purging a sprite in use costs only the pixel
    // map, which can be built again.
    ASSERT_EQ(FindSpriteRef(100), used.GetRef()); // only its pixel map went
    EXPECT_EQ(IsSpriteLoaded(100), 0);
    // The next lock rebuilds it from the image.
    auto map = FilledMap(4, 4, 1);
    used.Draw(1, 2, *map, 0, 0, kOne);
    EXPECT_EQ(IsSpriteLoaded(100), 1);
    EXPECT_EQ(PixelAt(*map, 1, 0), 10); // (1, 2) plus the origin (-1, -2): column 1 at (1, 0)
}

TEST_F(XSpriteTest, ALockedSpriteIsNotPurged) {
    EnablePurging(0);
    XSprite sprite(100);
    // Declared after the sprite, so the lock is released before the handle drops its use.
    XLocker lock(*sprite.GetRef());
    // Runs until PurgeOne returns 0, that is, until nothing more can be purged; the locked pixel
    // map has to survive all of it.
    while (PurgeOne(nullptr) > 0) {
    }
    EXPECT_EQ(IsSpriteLoaded(100), 1);
}

TEST_F(XSpriteTest, ScaledBoundsAndSizes) {
    XSprite sprite(200);
    XSpriteRef &ref = *sprite.GetRef();
    // Origin and size are both scaled: (200 - 5, 100 - 10) gives the corner (195, 90), and 50 x 30
    // added to it gives (245, 120).
    EXPECT_EQ(ref.GetBounds(XPoint(200, 100), kHalf), XRect(195, 90, 245, 120));
    EXPECT_EQ(ref.GetBounds(XPoint(200, 100), kOne), XRect(190, 80, 290, 140));
    EXPECT_EQ(ref.GetScaledSize(XFixed(2), kHalf), XSize(200, 30));
    // With separate factors x is scaled by 2 and y by 3: the corner is (-20, -60) and the size 200
    // x 180.
    EXPECT_EQ(ref.GetBounds(XPoint(0, 0), XFixed(2), XFixed(3)), XRect(-20, -60, 180, 120));
}

TEST_F(XSpriteTest, HitTestsFindOnlyOpaquePixels) {
    XSprite small(100);
    XSpriteRef &ref = *small.GetRef();
    // Placed at (0, 0) the frame covers (-1, -2) to (3, 1); its left column is transparent.
    EXPECT_EQ(ref.HitTest(-1, -2, kOne), 0);
    // Subtracting the origin gives the frame pixel: (0, -2) becomes (1, 0), the first opaque
    // column. In the same way (2, 0) becomes (3, 2), the bottom right pixel.
    EXPECT_EQ(ref.HitTest(0, -2, kOne), 1);
    EXPECT_EQ(ref.HitTest(2, 0, kOne), 1);
    EXPECT_EQ(ref.HitTest(3, 0, kOne), 0); // right edge: outside
    EXPECT_EQ(ref.HitTest(0, 1, kOne), 0); // bottom edge: outside

    XSprite big(200);
    // Doubled, the frame covers (-20, -40) to (180, 80); its transparent pixel (0, 0) shows
    // at (-20, -40) and (-19, -39).
    EXPECT_EQ(big.GetRef()->HitTest(-20, -40, XFixed(2)), 0);
    EXPECT_EQ(big.GetRef()->HitTest(-19, -39, XFixed(2)), 0);
    // (-18 + 20) / 2 = 1, so this is already frame pixel (1, 0), which is opaque.
    EXPECT_EQ(big.GetRef()->HitTest(-18, -40, XFixed(2)), 1);
    // (179 + 20) / 2 and (79 + 40) / 2 round down to (99, 59), the last pixel of the frame; x =
    // 180 is one past it.
    EXPECT_EQ(big.GetRef()->HitTest(179, 79, XFixed(2)), 1);
    EXPECT_EQ(big.GetRef()->HitTest(180, 79, XFixed(2)), 0);
}

TEST_F(XSpriteTest, DrawingThroughADrawerAndIntoAMap) {
    XSprite sprite(100);
    auto target = FilledMap(8, 6, 1);
    XPixelMapDrawer drawer(*target);
    sprite.GetRef()->DrawScaled(3, 3, drawer, nullptr, 1, kOne, kOne); // transparent copy
    EXPECT_EQ(PixelAt(*target, 2, 1), 1);                              // the transparent column
    EXPECT_EQ(PixelAt(*target, 3, 1), 10); // (3, 3) + (-1, -2) = (2, 1): column 1 at x 3
    // Frame pixel (3, 2) lands at (2 + 3, 1 + 2), and x = 6 is the first column the copy leaves
    // alone.
    EXPECT_EQ(PixelAt(*target, 5, 3), 12);
    EXPECT_EQ(PixelAt(*target, 6, 3), 1);

    auto doubled = FilledMap(12, 8, 1);
    // The doubled origin (-2, -4) moves the position (2, 4) to the corner (0, 0).
    sprite.GetRef()->DrawInto(2, 4, *doubled, 0, 0, XFixed(2), XFixed(2));
    // Bounds (0, 0, 8, 6): every source pixel becomes a 2 x 2 block, the opaque copy keeps 0.
    EXPECT_EQ(PixelAt(*doubled, 0, 0), 0);
    EXPECT_EQ(PixelAt(*doubled, 2, 0), 10);
    // (7, 5) halves to source pixel (3, 2), whose value is 12; column 8 lies outside the bounds.
    EXPECT_EQ(PixelAt(*doubled, 7, 5), 12);
    EXPECT_EQ(PixelAt(*doubled, 8, 5), 1);
}

TEST_F(XSpriteTest, SpriteSetMembersArePinnedAgainstPurging) {
    EnablePurging(0);
    XSpriteMemberStore &store = GetSpriteMemberStore();
    EXPECT_FALSE(store.IsMemberLoaded(kImg, 100));
    // Pinning loads the member if need be and then withholds the permission to purge it. The
    // sprite has no handle here, so the pin alone keeps ref valid through the loop below.
    store.PinMember(kImg, 100);
    ASSERT_TRUE(store.IsMemberLoaded(kImg, 100));
    XSpriteRef *ref = FindSpriteRef(100);
    EXPECT_EQ(ref->GetPurgePermission(), 0);
    while (PurgeOne(nullptr) > 0) {
    }
    EXPECT_TRUE(store.IsMemberLoaded(kImg, 100));
    store.UnpinMember(kImg, 100);
    // From here a purge may delete the reference, so ref must not be used after the next loop.
    EXPECT_EQ(ref->GetPurgePermission(), 1);
    while (PurgeOne(nullptr) > 0) {
    }
    EXPECT_FALSE(store.IsMemberLoaded(kImg, 100)); // unused and unpinned: purged away
    store.UnpinMember(kImg, 200);                  // not loaded: nothing
    EXPECT_EQ(FindSpriteRef(200), nullptr);
    store.PreloadMember(kImg, 200);
    EXPECT_TRUE(store.IsMemberLoaded(kImg, 200));
}

namespace {

// Keeps the reports in the order they arrive, each as left, top, right, bottom, so that a test can
// compare both the areas and their sequence.
struct RecordingLayer : MStaticSpriteLayer {
    void AddStaticSprite(XStaticSprite *s) override { sprites.push_back(s); }
    void RemoveStaticSprite(XStaticSprite *s) override { std::erase(sprites, s); }
    void InvalidateCovered(const XRect &r) override { log.push_back("covered " + Text(r)); }
    void InvalidateLeft(const XRect &r) override { log.push_back("left " + Text(r)); }
    static std::string Text(const XRect &r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    }
    std::vector<XStaticSprite *> sprites;
    std::vector<std::string> log;
};

} // namespace

TEST_F(XSpriteTest, StaticSpritesReportTheAreasTheyCoverAndLeave) {
    // Lives outside the block because the static sprite still reports to its layer while it is
    // being destroyed.
    RecordingLayer layer;
    {
        XStaticSprite still(&layer);
        EXPECT_EQ(layer.sprites, std::vector<XStaticSprite *>{&still});
        EXPECT_EQ(still.GetSpriteID(), 0);
        still.MoveTo({5, 5}); // id 0 reports nothing
        EXPECT_TRUE(layer.log.empty());

        still.SetSpriteID(100);
        // Position (5, 5) plus origin (-1, -2) gives the corner (4, 3), and the 4 x 3 frame ends
        // at (8, 6).
        EXPECT_EQ(layer.log, (std::vector<std::string>{"covered 4,3,8,6"}));
        layer.log.clear();
        // Setting the id or the position it already has changes nothing on screen and is not
        // reported.
        still.SetSpriteID(100);
        still.MoveTo({5, 5});
        EXPECT_TRUE(layer.log.empty());

        still.MoveTo({6, 5});
        // The area left behind is reported before the new one; the two overlap, as the move is one
        // pixel.
        EXPECT_EQ(layer.log, (std::vector<std::string>{"left 4,3,8,6", "covered 5,3,9,6"}));
        layer.log.clear();
        still.SetFlags(0);
        still.SetFlags(0);
        // Of the two equal calls only the first changes the flags, so there is a single report,
        // with the bounds unchanged.
        EXPECT_EQ(layer.log, (std::vector<std::string>{"left 5,3,9,6"}));
        layer.log.clear();

        // Hits are relative to the position; the frame's origin places the picture, and the
        // bounds are where it lands.
        EXPECT_EQ(still.GetBounds(), XRect(5, 3, 9, 6));
        // With the position left out, (0, -2) is frame pixel (1, 0), which is opaque, and (-1, -2)
        // is (0, 0), which is transparent.
        EXPECT_EQ(still.HitTest(0, -2), 1);
        EXPECT_EQ(still.HitTest(-1, -2), 0);
        auto map = FilledMap(12, 8, 1);
        still.DrawInto(*map, 0);
        EXPECT_EQ(PixelAt(*map, 5, 3), 0); // flags 0: the opaque copy keeps the transparent column
        EXPECT_EQ(PixelAt(*map, 6, 3), 10);
    }
    // Destruction reports the last area as left and takes the sprite off the layer's list.
    EXPECT_EQ(layer.log, (std::vector<std::string>{"left 5,3,9,6"}));
    EXPECT_TRUE(layer.sprites.empty());
}
