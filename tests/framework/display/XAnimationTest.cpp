/*
 * Checks how one animation schedules itself, damages its layer and answers hit tests, on a layer
 * that no pane shows. A damage check settles the layer first, makes a change, then reads the erase
 * and redraw bounds or HasDamage; without the settling, older damage would mix into the result.
 * The scheduling test instead compares the notifications that LoggingSprite writes to a log.
 */
#include "framework/display/XAnimation.h"

#include "framework/display/XPixMapAnimation.h"
#include "tests/framework/display/LayerTestSupport.h"

using namespace layertest;

namespace {

// A layer of its own, off any pane, whose damage the tests read and settle.
class XAnimationTest : public LayerScene {
protected:
    XAnimationTest() : layer_(XSize(100, 100), nullptr, nullptr) { Settle(); }

    // Compose uses up the layer's pending damage and draws it into the layer's own pixel map. The
    // list it fills is dropped, as there is no screen to copy to.
    void Settle() {
        XRectListDamage damage;
        layer_.Compose(damage);
    }
    XRect Erased() const { return layer_.GetEraseDamage().GetBounds(); }
    XRect Redrawn() const { return layer_.GetRedrawDamage().GetBounds(); }
    bool Damaged() { return layer_.HasDamage() != 0; }

    XAnimationLayer layer_;
    std::vector<std::string> log_;
};

TEST_F(XAnimationTest, SchedulingFollowsTheActiveFlagAndTheClock) {
    LoggingSprite a("a", &layer_, kSmallSpriteId, {0, 0}, 0, &log_);
    EXPECT_FALSE(a.IsDue()); // not scheduled, whatever the clock
    a.SetActive(false);
    // While the animation is inactive, none of the three ways to schedule it takes effect, and
    // none of them notifies.
    a.Start();
    a.SetNextTime(5);
    a.ScheduleIn(5);
    EXPECT_EQ(a.GetNextTime(), kNotScheduled);
    a.SetActive(false); // no change: no notification
    a.SetActive(true);
    a.SetActive(true);
    a.Start();
    EXPECT_EQ(a.GetNextTime(), GetAnimationClock());
    a.Start(); // already scheduled: nothing
    // Due means that the clock has passed the next time. Start sets the two equal, so one more
    // millisecond is needed.
    EXPECT_FALSE(a.IsDue());
    host_.Wait(1);
    EXPECT_TRUE(a.IsDue());
    a.SetActive(false);
    a.Stop(); // off the clock is allowed while inactive
    EXPECT_EQ(a.GetNextTime(), kNotScheduled);
    // Eleven calls leave five entries: made inactive, made active, started, made inactive,
    // stopped. The calls that changed nothing are absent.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"a notify -6 (was active)", "a notify -5 (was inactive)",
                                        "a notify -2 (was active)", "a notify -6 (was active)",
                                        "a notify -3 (was inactive)"}));
}

TEST_F(XAnimationTest, ChangesDamageTheOldAndNewBoundsAndNoChangeDamagesNothing) {
    LoggingSprite a("a", &layer_, kSmallSpriteId, {10, 10}, 0);
    Settle();
    a.MoveTo({10, 10});
    a.OffsetBy(0, 0);
    a.SetOrder(0);
    a.SetCopyMode(1);
    a.SetSpriteIDAndMoveTo(kSmallSpriteId, {10, 10});
    a.SetScale(XFixed(1), XFixed(1));
    EXPECT_FALSE(Damaged());

    a.MoveTo({30, 10});
    EXPECT_EQ(Erased(), XRect(10, 10, 20, 20));
    // The bounds join the old place (10, 10, 20, 20) and the new one (30, 10, 40, 20) into one
    // rectangle, gap included. Only the old place is erased.
    EXPECT_EQ(Redrawn(), XRect(10, 10, 40, 20));
    Settle();
    a.SetScale(XFixed(2), XFixed(1));
    EXPECT_EQ(Erased(), XRect(30, 10, 50, 20)); // old and new bounds, both as erase damage
    EXPECT_EQ(a.GetFrameSize(), XSize(20, 10));
    Settle();

    // Hidden: not hit, and moving adds nothing.
    a.SetVisible(false);
    EXPECT_EQ(Erased(), XRect(30, 10, 50, 20));
    Settle();
    a.MoveTo({0, 0});
    EXPECT_FALSE(Damaged());
    EXPECT_FALSE(a.HitTest({5, 5}));
    a.SetVisible(true);
    // The move made while hidden was kept, and so was the double width: 20 x 10 at the new
    // position.
    EXPECT_EQ(Redrawn(), XRect(0, 0, 20, 10));
    EXPECT_TRUE(a.HitTest({5, 5}));
}

TEST_F(XAnimationTest, ASpriteThatCannotBeMadeIsEmptyAndDamagesNothing) {
    LoggingSprite a("a", &layer_, 999, {10, 10}, 0);
    EXPECT_EQ(a.GetSpriteID(), 0);
    EXPECT_EQ(a.GetBoundsRect(), XRect(10, 10, 10, 10));
    EXPECT_EQ(a.GetFrameSize(), XSize(0, 0));
    Settle();
    a.MoveTo({40, 40});
    a.SetVisible(false);
    a.SetVisible(true);
    a.SetCopyMode(0);
    EXPECT_FALSE(Damaged());
    EXPECT_FALSE(a.HitTest({40, 40}));

    a.SetSpriteID(kBigSpriteId);
    // The position set while the sprite was empty counts now: (40, 40) plus the 12 x 12 image ends
    // at (52, 52).
    EXPECT_EQ(Redrawn(), XRect(40, 40, 52, 52));
    EXPECT_FALSE(a.HitTest({40, 45})); // the transparent column
    EXPECT_TRUE(a.HitTest({41, 45}));
    Settle();
    a.ReplaceSpriteID(kSmallSpriteId); // no damage: the caller redraws
    EXPECT_FALSE(Damaged());
    EXPECT_EQ(a.GetSpriteID(), kSmallSpriteId);
}

TEST_F(XAnimationTest, APixelMapAnimationIsHitOnlyOnOpaquePixelsInTransparentMode) {
    auto map = pixeltest::FilledMap(8, 4, 5);
    pixeltest::SetPixel(*map, 2, 1, 0);
    // The unique pointer keeps the map, so it is declared first and outlives the animation that
    // uses it.
    XPixMapAnimation a(map.get(), false, &layer_);
    a.MoveTo({20, 20});
    EXPECT_FALSE(a.HitTest({22, 21}));
    EXPECT_TRUE(a.HitTest({23, 21}));
    EXPECT_FALSE(a.HitTest({28, 21})); // outside
    a.SetCopyMode(0);
    EXPECT_TRUE(a.HitTest({22, 21}));

    // Scaled, the point is mapped back to the map's own pixels.
    a.SetCopyMode(1);
    a.SetScale(XFixed(2), XFixed(2));
    EXPECT_EQ(a.GetScaledSize(), XSize(16, 8));
    EXPECT_EQ(a.GetBoundsRect(), XRect(20, 20, 36, 28));
    // (25, 23) is (5, 3) from the corner; halved and rounded down, that is the map's transparent
    // pixel (2, 1). At x 27 the offset 7 gives column 3, which is opaque.
    EXPECT_FALSE(a.HitTest({25, 23}));
    EXPECT_TRUE(a.HitTest({27, 23}));

    // Drawn into the layer, transparent pixels let the buffer show through.
    a.SetScale(XFixed(1), XFixed(1));
    auto *buffer = layer_.GetPixelMap();
    pixeltest::SetPixel(*buffer, 22, 21, 77);
    layer_.AddDamage(a.GetBoundsRect());
    Settle();
    EXPECT_EQ(pixeltest::PixelAt(*buffer, 22, 21), 77);
    EXPECT_EQ(pixeltest::PixelAt(*buffer, 23, 21), 5);
    a.SetPixMap(nullptr, false);
}

TEST_F(XAnimationTest, APixelMapAnimationLoadsImagesAndRefusesMissingOnes) {
    XPixMapAnimation a(XPoint(3, 3), &layer_);
    a.LoadImage(kBigSpriteId);
    EXPECT_EQ(a.GetScaledSize(), XSize(12, 12));
    // Column 1 is read because column 0 of this image is the transparent one.
    EXPECT_EQ(pixeltest::PixelAt(*a.GetPixelMap(), 1, 1), 120);
    EXPECT_THROW(a.LoadImage(999), CResourceException);
    EXPECT_THROW(XPixMapAnimation(999, &layer_), CResourceException);
    EXPECT_EQ(layer_.GetAnimationCount(), 1); // the failed one left the layer
    XPixMapAnimation fromImage(kSmallSpriteId, &layer_);
    EXPECT_EQ(fromImage.GetScaledSize(), XSize(10, 10));
    EXPECT_TRUE(fromImage.IsOwned());
}

} // namespace
