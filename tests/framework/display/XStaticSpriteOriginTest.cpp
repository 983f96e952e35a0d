// Static sprites whose frame has an origin: the layer damages, redraws and hit-tests the area the
// picture is drawn in, which the origin sets apart from the sprite's position.

#include "tests/framework/display/LayerTestSupport.h"

namespace {

using namespace layertest;

constexpr int32_t kShiftedSpriteId = 30; // 8 x 6 of 150, origin (-5, -4), top-left transparent

class XStaticSpriteOriginTest : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        imagewriter::Picture picture{8, 6, std::vector<uint8_t>(48, 150)};
        picture.pixels[0] = 0;
        imagewriter::GcdOptions options;
        options.originX = -5;
        options.originY = -4;
        fetcher_->Put(Code("IMG "), kShiftedSpriteId,
                      Str(imagewriter::WriteGcd(picture, 9, options)));
    }
};

} // namespace

TEST_F(XStaticSpriteOriginTest, BoundsHitsAndRedrawsFollowThePictureItDraws) {
    auto *still = new XStaticSprite(layers_.staticLayer);
    still->SetSpriteID(kShiftedSpriteId);
    still->MoveTo({40, 30});
    EXPECT_EQ(still->GetBounds(), XRect(35, 26, 43, 32));
    pane_->FlushDamage();
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 36, 26), 150);
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 42, 31), 150);
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 43, 32), PicturePixel(43, 32));

    // Moving it redraws what it left: no stale pixel stays at the old place.
    still->MoveTo({20, 10});
    pane_->FlushDamage();
    EXPECT_EQ(still->GetBounds(), XRect(15, 6, 23, 12));
    EXPECT_EQ(pixeltest::Pixels(Screen()), Expected());
    EXPECT_EQ(pixeltest::PixelAt(Screen(), 36, 27), PicturePixel(36, 27));

    // Presses hit the drawn picture, not the rectangle at the position.
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({16, 7}), still);
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({22, 11}), still);
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({15, 6}), nullptr);  // its transparent pixel
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({25, 14}), nullptr); // not drawn there
}
