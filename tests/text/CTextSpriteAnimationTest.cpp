/*
 * Exercises draggable sprites on a text pane's animation layer: drawing, hit testing, damage,
 * dragging and stacking. The fixture opens the module first and keeps the current pane's layer, to
 * which Sprite adds its objects. Flush turns the damage gathered so far into host rectangles and
 * brings the screen buffer up to date, so pixel checks come after it. Mouse events go either
 * straight to the sprite or tracker, or through the window when the whole press, move and release
 * path matters. Two further tests cover how a text box group raises its indicator sprite and how
 * FillPixMapRect clips.
 */
#include "text/CTextSpriteAnimation.h"

#include "framework/display/XBaseTracker.h"
#include "framework/media/XPixelMap.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextSpriteTracker.h"
#include "text/PixMapBitsLock.h"

#include <memory>

using namespace textmodtest;
using pixeltest::PixelAt;

namespace {

constexpr int32_t kW = 10;
constexpr int32_t kH = 8;
constexpr int32_t kOrder = 5;

// A picture of kW x kH in `value`, its top-left pixel transparent; counts its drawings.
class TestCreator : public PixelMapCreator {
public:
    // The counter is borrowed, not owned, so it must outlive the creator. Sprite passes the
    // fixture's draws_, which therefore sums the drawings of the test's sprites.
    TestCreator(uint8_t value, int *draws) : value_(value), draws_(draws) {}
    XPixelMap *CreatePixelMap() override { return new XPixelMap(XSize(kW, kH)); }
    void RedrawPixelMap(XPixelMap &map) override {
        ++*draws_;
        // The order matters: the full fill would wipe out the transparent corner if it came
        // second. Using the map's own bounds rather than kW and kH keeps the picture right after a
        // resize.
        FillPixMapRect(map, map.GetBounds(), value_, nullptr);
        FillPixMapRect(map, XRect(0, 0, 1, 1), 0, nullptr);
    }

private:
    uint8_t value_;
    int *draws_;
};

// Builds a button-down event with the point packed into lParam as two 16-bit values, so
// coordinates have to fit that range. Tests overwrite message to turn the same event into a move
// or a release.
XEvent Press(XPoint at, bool shift = false, bool control = false, bool alt = false) {
    XEvent event;
    event.message = platform::WM_LBUTTONDOWN;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
    event.shiftState = shift ? 1 : 0;
    event.controlState = control ? 1 : 0;
    event.altState = alt ? 1 : 0;
    return event;
}

class CTextSpriteAnimationTest : public TextModuleScene {
protected:
    // The base scene has to exist before the module opens, and the module before there is a pane
    // to take the layer from.
    void SetUp() override {
        TextModuleScene::SetUp();
        OpenModule();
        layer_ = Pane()->GetTextAnimationLayer();
    }
    void TearDown() override {
        // A test may end in mid-drag. The tracker works on a sprite of the scene, so it goes
        // before the scene is torn down; with no drag under way the pointer is null and the delete
        // does nothing.
        delete XBaseTracker::GetCurrentTracker();
        TextModuleScene::TearDown();
    }

    // Attached to the current pane's layer, which deletes it.
    CTextSpriteAnimation *Sprite(XPoint at, int32_t draggable = 1, int16_t trigger = 0,
                                 uint8_t value = 60) {
        auto *sprite =
            new CTextSpriteAnimation(at, -1, new TestCreator(value, &draws_), draggable, trigger);
        // Equal orders leave the stacking among these sprites to their place in the layer's list,
        // which the drag tests rely on.
        sprite->SetOrder(kOrder);
        return sprite;
    }
    // Returns just the rectangles of this flush: older invalidations are cleared first, and then
    // the damage pending on the pane is sent to the host. Calling it and ignoring the result
    // serves to discard set-up damage or to repaint the buffer.
    std::vector<XRect> Flush() {
        host_.ClearInvalidations();
        Pane()->FlushDamage();
        std::vector<XRect> rects;
        for (const platform::IntRect &r : host_.GetInvalidations()) {
            rects.emplace_back(r.left, r.top, r.right, r.bottom);
        }
        return rects;
    }
    // Index 0 is the frontmost animation, so a smaller index means nearer the viewer. Gives -1 for
    // an animation that is not on the layer.
    int32_t IndexOf(XAnimation *animation) const {
        for (int32_t i = 0; i < layer_->GetAnimationCount(); ++i) {
            if (layer_->GetAnimationByIndex(i) == animation) {
                return i;
            }
        }
        return -1;
    }

    CTextAnimationLayer *layer_ = nullptr;
    int draws_ = 0;
};

TEST_F(CTextSpriteAnimationTest, LivesOnTheCurrentPaneAndDrawsItsSprite) {
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    EXPECT_EQ(sprite->GetLayer(), layer_);
    EXPECT_EQ(sprite->GetBoundsRect(), XRect(20, 30, 20 + kW, 30 + kH));
    EXPECT_EQ(sprite->GetSpriteSize(), XPoint(kW, kH));
    EXPECT_GE(sprite->GetSprite().GetID(), PixMapData::kFirstFreshID);
    // Attaching and ordering the sprite cost one drawing only; the picture is kept rather than
    // made anew.
    EXPECT_EQ(draws_, 1);
    Flush();
    XPixelMap &screen = *Pane()->GetScreenBuffer();
    EXPECT_EQ(PixelAt(screen, 25, 33), 60);
    EXPECT_NE(PixelAt(screen, 20, 30), 60) << "transparent corner";

    // Its own clip limits the drawing.
    const XRect clip(20, 30, 24, 38);
    sprite->SetClipRect(&clip);
    sprite->MoveTo({20, 30});
    EXPECT_EQ(sprite->GetVisibleBounds(), clip);
    // A second sprite is moved over the first and then hidden, which damages the shared area. The
    // flush must repaint it from the first sprite alone, now limited to columns 20 to 23: x 22
    // shows 60, x 26 shows what lies behind.
    CTextSpriteAnimation *other = Sprite({100, 100}, 1, 0, 61);
    other->MoveTo({20, 30});
    other->SetVisible(false);
    Flush();
    EXPECT_EQ(PixelAt(screen, 22, 33), 60);
    EXPECT_NE(PixelAt(screen, 26, 33), 60);
}

TEST_F(CTextSpriteAnimationTest, HitByOpaquePixelsOrByItsRectangle) {
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    EXPECT_FALSE(sprite->HitTest({20, 30})) << "transparent pixel";
    EXPECT_TRUE(sprite->HitTest({21, 30}));
    // The right edge is exclusive: x 30 is the first column past a sprite 10 wide placed at 20.
    EXPECT_FALSE(sprite->HitTest({20 + kW, 30}));
    // With rectangle hits on, transparency no longer counts, so the corner that failed above now
    // succeeds.
    sprite->SetRectHit(true);
    EXPECT_TRUE(sprite->HitTest({20, 30}));
    const XRect clip(24, 38, 20, 30); // normalised when kept
    sprite->SetClipRect(&clip);
    EXPECT_EQ(*sprite->GetClipRect(), XRect(20, 30, 24, 38));
    // The clip bounds hits as well as drawing, even in rectangle mode: x 25 lies in the sprite but
    // past the clip's right edge at 24.
    EXPECT_FALSE(sprite->HitTest({25, 31}));
    EXPECT_TRUE(sprite->HitTest({23, 31}));

    sprite->SetVisible(false);
    EXPECT_TRUE(sprite->GetBoundsRect().IsEmpty());
    EXPECT_TRUE(sprite->GetVisibleBounds().IsEmpty());
    EXPECT_FALSE(sprite->HitTest({23, 31}));
}

TEST_F(CTextSpriteAnimationTest, NullMovesAndResizesDamageNothing) {
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    // Drops the damage caused by creating the sprite, so that the later flush reports the null
    // operations alone.
    Flush();
    sprite->MoveTo({20, 30});
    sprite->OffsetBy(0, 0);
    EXPECT_EQ(sprite->SetSpriteSize(XPoint(kW, kH), true), 0);
    EXPECT_TRUE(Flush().empty());

    sprite->OffsetBy(5, 0);
    EXPECT_EQ(sprite->GetPosition(), XPoint(25, 30));
    // A move damages one rectangle around the old and new places: columns 20 to 30 joined with 25
    // to 35 give 20 to 35.
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(20, 30, 25 + kW, 30 + kH)});

    const int before = draws_;
    EXPECT_EQ(sprite->SetSpriteSize(XPoint(4, 3), true), 1);
    EXPECT_EQ(sprite->GetBoundsRect(), XRect(25, 30, 29, 33));
    EXPECT_EQ(draws_, before + 1) << "drawn again at the new size";
    // Shrinking from 10 by 8 to 4 by 3 has to damage the old, larger bounds, or the uncovered part
    // would keep stale pixels.
    EXPECT_EQ(Flush(), std::vector<XRect>{XRect(25, 30, 25 + kW, 30 + kH)});
}

// Each row gives a trigger mode and whether a press with no key, Shift, Control or Alt starts a
// drag. Mode 0 accepts all four, modes 1 to 3 want their own key, and the unknown mode 7 accepts
// none.
TEST_F(CTextSpriteAnimationTest, ADragStartsOnlyWithTheTriggerKey) {
    struct Case {
        int16_t mode;
        bool none, shift, control, alt;
    };
    const Case cases[] = {{0, true, true, true, true},
                          {1, false, true, false, false},
                          {2, false, false, true, false},
                          {3, false, false, false, true},
                          {7, false, false, false, false}};
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    for (const Case &c : cases) {
        sprite->SetTriggerMode(c.mode);
        // The order matches the key index below: for mode 2, key 2 presses Control and expected[2]
        // is true, while key 0, a plain press, is refused.
        const bool expected[] = {c.none, c.shift, c.control, c.alt};
        for (int key = 0; key < 4; ++key) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " key " + std::to_string(key));
            const XEvent press = Press({22, 32}, key == 1, key == 2, key == 3).MouseForm();
            EXPECT_EQ(sprite->HandleMouseDown(press), expected[key]);
            XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
            EXPECT_EQ(tracker != nullptr, expected[key]);
            // Ends the drag just started, so that the next round's check for a current tracker
            // sees its own result. For a refused press this deletes null.
            delete tracker;
        }
    }
    sprite->SetTriggerMode(0);
    sprite->SetDraggable(0);
    EXPECT_FALSE(sprite->HandleMouseDown(Press({22, 32}).MouseForm()));
    // Mode 0 would take a plain press, so the refusal comes from the draggable value: 0 and 2 both
    // block the drag, while Sprite's default of 1 allows it.
    sprite->SetDraggable(2);
    EXPECT_FALSE(sprite->HandleMouseDown(Press({22, 32}).MouseForm()));
}

TEST_F(CTextSpriteAnimationTest, AnInvertedLimitClampsAsItStands) {
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    CTextSpriteTracker tracker(Press({22, 32}).MouseForm(), sprite, false);
    // The grab offset is the press point relative to the sprite: (22, 32) less (20, 30).
    EXPECT_EQ(tracker.GetGrabOffset(), XPoint(2, 2));
    tracker.SetLimitRect(XRect(0, 0, 5, 5)); // narrower than the sprite
    // The limit is kept for the sprite's top-left corner, so the sprite's size comes off the right
    // and bottom: 5 - 10 = -5 and 5 - 8 = -3. The maximum is now below the minimum.
    EXPECT_EQ(tracker.GetLimit(), XRect(0, 0, 5 - kW, 5 - kH));
    // The lower bound is tested first and ends the matter: -10 rises to 0 and is not then pulled
    // down to -5. A coordinate of 0 or more passes that test, exceeds the maximum and becomes -5
    // or -3.
    for (const auto &[in, out] : std::vector<std::pair<XPoint, XPoint>>{
             {{-10, -10}, {0, 0}}, {{0, 0}, {5 - kW, 5 - kH}}, {{3, 2}, {5 - kW, 5 - kH}}}) {
        XPoint p = in;
        tracker.ClampPoint(p);
        EXPECT_EQ(p, out);
    }
}

TEST_F(CTextSpriteAnimationTest, ADragLiftsTheSpriteAndDropsItBackInItsPlace) {
    Sprite({100, 100});
    Sprite({130, 100});
    Sprite({160, 100});
    CTextSpriteAnimation *front = Sprite({0, 150});
    // The higher order puts this sprite at index 0 and leaves the three others at 1 to 3, so index
    // 2 is their middle one.
    front->SetOrder(kOrder + 10);
    // The middle one of the three of kOrder, with one behind it.
    auto *middle = static_cast<CTextSpriteAnimation *>(layer_->GetAnimationByIndex(2));
    // Noted before the press because the drag changes the indexes; the neighbour behind identifies
    // the place to return to.
    XAnimation *follower = layer_->GetAnimationByIndex(3);
    const XPoint start = middle->GetPosition();

    window_.MouseDown(Press(start + XPoint(3, 3)));
    ASSERT_NE(XBaseTracker::GetCurrentTracker(), nullptr);
    // The host counts shows and hides as Windows does: a count below zero means the pointer is
    // hidden.
    EXPECT_LT(host_.GetCursorCount(), 0) << "pointer hidden";
    EXPECT_EQ(middle->GetOrder(), kDragOrder);
    EXPECT_EQ(IndexOf(middle), 0);
    XEvent move = Press(start + XPoint(23, 13));
    move.message = platform::WM_MOUSEMOVE;
    window_.MouseMove(move);
    // The pointer went from (3, 3) to (23, 13) relative to the start, so the sprite moves by the
    // difference, (20, 10), keeping its grab point.
    EXPECT_EQ(middle->GetPosition(), start + XPoint(20, 10));
    XEvent release = move;
    release.message = platform::WM_LBUTTONUP;
    window_.MouseUp(release);
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_GE(host_.GetCursorCount(), 0) << "pointer shown";
    EXPECT_EQ(middle->GetOrder(), kOrder);
    EXPECT_EQ(IndexOf(middle), IndexOf(follower) - 1);
    EXPECT_EQ(middle->GetPosition(), start + XPoint(20, 10));

    // The last one has no follower: it comes back in front of its order.
    auto *last = static_cast<CTextSpriteAnimation *>(layer_->GetAnimationByIndex(3));
    window_.MouseDown(Press(last->GetPosition() + XPoint(3, 3)));
    XEvent up = Press(last->GetPosition() + XPoint(3, 3));
    up.message = platform::WM_LBUTTONUP;
    window_.MouseUp(up);
    EXPECT_EQ(IndexOf(last), 1);
    // The front sprite's higher order still wins: the dropped one leads its own order at index 1
    // but does not pass index 0.
    EXPECT_EQ(IndexOf(front), 0);
}

TEST_F(CTextSpriteAnimationTest, ADragCutShortShowsThePointerAgain) {
    CTextSpriteAnimation *sprite = Sprite({20, 30});
    window_.MouseDown(Press({23, 33}));
    ASSERT_NE(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_LT(host_.GetCursorCount(), 0);
    // No release arrives here, so the tracker's destruction alone must restore the pointer count.
    // The sprite stays on its layer.
    delete XBaseTracker::GetCurrentTracker();
    EXPECT_GE(host_.GetCursorCount(), 0);
    EXPECT_EQ(sprite->GetLayer(), layer_);
}

TEST_F(CTextSpriteAnimationTest, AGroupIndicatorRisesAfterThePressThatActivatedIt) {
    CTextSpriteAnimation *indicator = Sprite({200, 20});
    CTextSpriteAnimation *other = Sprite({200, 60});
    // Puts the other sprite in front first, so that raising the indicator shows as a change of
    // indexes.
    layer_->BringToFront(other);
    ASSERT_LT(IndexOf(other), IndexOf(indicator));
    {
        // With a last argument of 0 the group is active at once but only registers its indicator
        // with the layer. The raise waits for a press and release, here at a point away from both
        // sprites, which also clears the registration.
        CTextBoxGroup group(layer_, Pane(), kDefaultFont, nullptr, indicator, 0);
        EXPECT_TRUE(group.IsActive());
        EXPECT_EQ(layer_->GetRaiseAfterPress(), indicator);
        EXPECT_LT(IndexOf(other), IndexOf(indicator)) << "not yet";
        window_.MouseDown(Press({5, 190}));
        XEvent up = Press({5, 190});
        up.message = platform::WM_LBUTTONUP;
        window_.MouseUp(up);
        EXPECT_EQ(layer_->GetRaiseAfterPress(), nullptr);
        EXPECT_LT(IndexOf(indicator), IndexOf(other));
    }
    // Raised at once when asked.
    layer_->BringToFront(other);
    ASSERT_LT(IndexOf(other), IndexOf(indicator));
    // With a last argument of 1 the constructor raises the indicator itself and leaves nothing
    // pending on the layer.
    CTextBoxGroup now(layer_, Pane(), kDefaultFont, nullptr, indicator, 1);
    EXPECT_EQ(layer_->GetRaiseAfterPress(), nullptr);
    EXPECT_LT(IndexOf(indicator), IndexOf(other));
}

TEST_F(CTextSpriteAnimationTest, FillPixMapRectStaysInsideTheMapAndTheClip) {
    XPixelMap map(XSize(6, 4));
    // The rectangle overhangs the 6 by 4 map on all sides, so the fill must cut it to the map.
    FillPixMapRect(map, XRect(-5, -5, 50, 50), 1, nullptr);
    // Right and bottom are exclusive: the clip covers columns 2 and 3 of rows 1 and 2, so (3, 2)
    // is the last pixel changed and (4, 2) keeps its 1.
    const XRect clip(2, 1, 4, 3);
    FillPixMapRect(map, XRect(0, 0, 6, 4), 9, &clip);
    EXPECT_EQ(PixelAt(map, 0, 0), 1);
    EXPECT_EQ(PixelAt(map, 2, 1), 9);
    EXPECT_EQ(PixelAt(map, 3, 2), 9);
    EXPECT_EQ(PixelAt(map, 4, 2), 1);
    EXPECT_EQ(PixelAt(map, 5, 3), 1);
    PixMapBitsLock bits(map);
    ASSERT_NE(bits.GetBits(), nullptr);
    EXPECT_EQ(bits.GetRowBytes(), map.GetRowBytes());
    // The lock lasts as long as the bits object, which is still in scope here.
    EXPECT_TRUE(map.IsLocked());
}

} // namespace
