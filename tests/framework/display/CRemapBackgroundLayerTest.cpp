#include "framework/display/CRemapBackgroundLayer.h"

#include "framework/media/XRectListDamage.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <vector>

using namespace layertest;
using pixeltest::PixelAt;

namespace {

// 48 x 16 of index 11 with a column of 5 every eighth pixel.
constexpr int32_t kTintId = 2;
constexpr int32_t kOtherTintId = 3; // 48 x 16 of 11 only
constexpr int32_t kW = 48;
constexpr int32_t kH = 16;

uint8_t TintPixel(int32_t x, int32_t) {
    return x % 8 == 7 ? 5 : 11;
}

// A layer pane over the remap layer, a static layer and an animation layer, as the Stadium
// stacks them.
class CRemapBackgroundLayerTest : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        PutImage(kTintId, kW, kH, TintPixel);
        PutImage(kOtherTintId, kW, kH, [](int32_t, int32_t) { return 11; });
        tintPane_ = new XLayerPane(&top_, XRect(kPaneAt, XSize(kW, kH)));
        remap_ = new CRemapBackgroundLayer(nullptr);
        auto *still = new XStaticLayer(*tintPane_, false, remap_, nullptr);
        auto *animation = new XAnimationLayer(*tintPane_, true, still, nullptr);
        tintPane_->SetLayerStack(animation);
        remap_->SetPictureID(kTintId);
        Flush();
    }
    void TearDown() override {
        delete tintPane_;
        LayerScene::TearDown();
    }

    // Composes and answers the rectangles invalidated, in the pane's coordinates.
    std::vector<XRect> Flush() {
        host_.ClearInvalidations();
        tintPane_->FlushDamage();
        std::vector<XRect> rects;
        for (const platform::IntRect &r : host_.GetInvalidations()) {
            rects.push_back(XRect(r.left, r.top, r.right, r.bottom) - kPaneAt);
        }
        return rects;
    }
    uint8_t At(int32_t x, int32_t y) { return PixelAt(*tintPane_->GetScreenBuffer(), x, y); }

    XLayerPane *tintPane_ = nullptr;
    CRemapBackgroundLayer *remap_ = nullptr;
};

TEST_F(CRemapBackgroundLayerTest, ChainedEntriesRecolourInOrderAndOnlyTheirSourceIndex) {
    remap_->AddRemap({0, 0, 16, 8}, 11, 12);
    remap_->AddRemap({8, 0, 24, 8}, 12, 13);
    Flush();
    EXPECT_EQ(At(2, 2), 12);  // first entry only
    EXPECT_EQ(At(10, 2), 13); // overlap: 11 -> 12 -> 13
    EXPECT_EQ(At(20, 2), 11); // second entry sees no 12 there
    EXPECT_EQ(At(15, 2), 5);  // another index is left alone
    EXPECT_EQ(At(2, 10), 11); // below both rectangles
}

TEST_F(CRemapBackgroundLayerTest, ChangesRecomposeExactlyTheirRectangles) {
    EXPECT_TRUE(Flush().empty());
    remap_->AddRemap({0, 0, 8, 8}, 11, 12);
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, 8, 8)});
    EXPECT_EQ(At(3, 3), 12);

    // Cleared and added again on the same rectangle: one recomposition, in the new colour.
    remap_->ClearRemaps();
    remap_->AddRemap({0, 0, 8, 8}, 11, 14);
    EXPECT_EQ(remap_->GetPendingRects().size(), 2u);
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, 8, 8)});
    EXPECT_EQ(At(3, 3), 14);
    EXPECT_TRUE(remap_->GetPendingRects().empty());

    // Cleared for good: the old area shows the picture again.
    remap_->ClearRemaps();
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, 8, 8)});
    EXPECT_EQ(At(3, 3), 11);
    EXPECT_TRUE(remap_->GetRemaps().empty());
}

TEST_F(CRemapBackgroundLayerTest, ANewPictureRecomposesEverythingWithTheEntries) {
    remap_->AddRemap({0, 0, 8, 8}, 11, 12);
    remap_->AddRemap({40, 8, 48, 16}, 11, 15);
    remap_->SetPictureID(kOtherTintId);
    // Pending rectangles give way to the whole picture.
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, kW, kH)});
    EXPECT_EQ(At(7, 7), 12); // was 5 in the old picture
    EXPECT_EQ(At(47, 15), 15);
    EXPECT_EQ(At(20, 4), 11);

    // With nothing listed or pending, a new picture still recomposes it all.
    remap_->ClearRemaps();
    Flush();
    remap_->SetPictureID(kTintId);
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, kW, kH)});
    EXPECT_EQ(At(7, 7), 5);
}

TEST_F(CRemapBackgroundLayerTest, TheReverseChainStopsAtTheFirstEntry) {
    remap_->AddRemap({0, 0, 16, 8}, 12, 13);
    remap_->AddRemap({0, 0, 16, 8}, 11, 12);
    Flush();
    EXPECT_EQ(At(3, 3), 12); // the 12 -> 13 entry ran before any 12 was there
}

TEST_F(CRemapBackgroundLayerTest, ClearingAnEmptyListRecomposesTheWholePicture) {
    ASSERT_TRUE(remap_->GetRemaps().empty());
    remap_->ClearRemaps();
    EXPECT_TRUE(remap_->GetPendingRects().empty());
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(0, 0, kW, kH)});
}

TEST_F(CRemapBackgroundLayerTest, WithoutAPictureItDrawsBlackAndReportsEverything) {
    CRemapBackgroundLayer bare(nullptr);
    XRectListDamage damage;
    bare.Compose(damage);
    EXPECT_EQ(damage.GetBounds(), XRect(0, 0, 16384, 16384));
    damage.MakeEmpty();
    bare.Compose(damage);
    EXPECT_TRUE(damage.IsEmpty()) << "reported once";

    remap_->AddRemap({0, 0, 8, 8}, 11, 12);
    remap_->SetPictureID(0);
    Flush();
    EXPECT_EQ(At(3, 3), 0);
    EXPECT_EQ(At(kW - 1, kH - 1), 0);
}

TEST_F(CRemapBackgroundLayerTest, RectanglesPastTheEdgeAreCutToTheMap) {
    remap_->AddRemap({-100, -100, 100000, 100000}, 11, 12);
    remap_->AddRemap({500, 500, 600, 600}, 11, 13); // wholly outside
    remap_->AddRemap({0, 0, 8, 8}, 300, 13);        // no pixel holds it
    Flush();
    EXPECT_EQ(At(0, 0), 12);
    EXPECT_EQ(At(kW - 2, kH - 1), 12);
    EXPECT_EQ(At(7, 0), 5);

    // The temporary-map path (any drawer that is not a pixel map's) cuts the same way.
    XPixelMap map(XSize(10, 10));
    {
        XLocker lock(map);
        for (int32_t y = 0; y < 10; ++y) {
            std::fill_n(map.GetPixelAddress(0, y), 10, uint8_t{11});
        }
    }
    remap_->Remap(map, XPoint(0, 0));
    EXPECT_EQ(PixelAt(map, 9, 9), 12);
}

} // namespace
