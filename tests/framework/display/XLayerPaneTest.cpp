/*
 * Checks how a layer pane turns changes in its layer stack into pixels. Moving a sprite, changing
 * a picture or adding damage marks rectangles; FlushDamage or a timer poll then composes them into
 * the buffer that Screen() reads and tells the headless host what to repaint. Draw is a separate,
 * later step that paints child panes and copies the buffer to a window drawer. The host's
 * invalidations and the sprites' clip logs accumulate, so tests clear them before the step they
 * measure. Sprites and damage use pane coordinates, the host's rectangles window coordinates.
 */
#include "framework/display/XLayerPane.h"

#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/core/XTimerMgr.h"
#include "framework/display/XPaneLayer.h"
#include "framework/display/XScreenBuffer.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/display/LayerTestSupport.h"

using namespace layertest;
using pixeltest::PixelAt;
using pixeltest::Pixels;
using pixeltest::SetPixel;

namespace {

// A drawer into a pixel map that logs the clip of every pixel-map copy.
class RecordingDrawer : public XPixelMapDrawer {
public:
    using XPixelMapDrawer::XPixelMapDrawer;
    void CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest, const XRect *clip,
                    uint32_t flags) override {
        // A copy made without a clip is logged as covering its whole destination, so both kinds of
        // call can be compared with an expected rectangle.
        copies.push_back(clip != nullptr ? *clip : dest);
        XPixelMapDrawer::CopyPixMap(map, source, dest, clip, flags);
    }
    std::vector<XRect> copies;
};

// A child pane of the layer pane that paints itself in one value.
class SolidPane : public XPane {
public:
    SolidPane(XPane *parent, const XRect &bounds, uint8_t value)
        : XPane(0, parent, bounds), value_(value) {}
    void DrawContent(XDrawer &drawer, const XRect *) override {
        // The downcast is unchecked, so this pane may be drawn only through an XPixelMapDrawer.
        auto &target = static_cast<XPixelMapDrawer &>(drawer).GetTarget();
        // The visible part is found in the pane's own coordinates, then shifted by the drawer's
        // origin into those of the target map. With an empty intersection no pixel is set, yet the
        // draw is still counted.
        const XRect inTarget = GetLocalBounds().Intersect(drawer.GetClipBox()) + drawer.GetOrigin();
        for (int32_t y = inTarget.top; y < inTarget.bottom; ++y) {
            for (int32_t x = inTarget.left; x < inTarget.right; ++x) {
                SetPixel(target, x, y, value_);
            }
        }
        ++draws;
    }
    int draws = 0;

private:
    uint8_t value_;
};

// Keeps the host's order and any repeats, so an equality check on the result also pins how many
// rectangles were sent and in which sequence.
std::vector<XRect> Invalidated(const platform::HeadlessHost &host) {
    std::vector<XRect> rects;
    for (const platform::IntRect &r : host.GetInvalidations()) {
        rects.emplace_back(r.left, r.top, r.right, r.bottom);
    }
    return rects;
}

XRect InWindow(const XRect &rect) {
    return rect + kPaneAt;
}

class XLayerPaneTest : public LayerScene {};

TEST_F(XLayerPaneTest, ComposesTheSceneAndRecomposesOnlyTheDamageOfAMove) {
    auto *still = new XStaticSprite(layers_.staticLayer);
    still->SetSpriteID(kStaticSpriteId);
    still->MoveTo({30, 20});
    auto *back = new LoggingSprite("back", layers_.animation, kBigSpriteId, {24, 14}, 1);
    auto *front = new LoggingSprite("front", layers_.animation, kSmallSpriteId, {60, 30}, 2);

    // Nothing has been composed yet, so the first flush covers the whole pane and reports it as
    // one rectangle.
    pane_->FlushDamage();
    EXPECT_EQ(Pixels(Screen()), Expected());
    EXPECT_EQ(Invalidated(host_), std::vector<XRect>{InWindow({0, 0, kPaneWidth, kPaneHeight})});

    // Old and new bounds meet at a corner: the damage list keeps their union.
    host_.ClearInvalidations();
    back->clips.clear();
    front->clips.clear();
    // The small sprite is 10 by 10, so it goes from (60,30)-(70,40) to (70,40)-(80,50). The two
    // touch at (70,40), and their union (60,30)-(80,50) is redrawn in a single pass.
    front->MoveTo({70, 40});
    pane_->FlushDamage();
    const XRect both(60, 30, 80, 50);
    EXPECT_EQ(Invalidated(host_), std::vector<XRect>{InWindow(both)});
    EXPECT_EQ(front->clips, std::vector<XRect>{both});
    EXPECT_TRUE(back->clips.empty()); // its bounds do not meet the damage
    EXPECT_EQ(Pixels(Screen()), Expected());

    // Far apart: two rectangles, each redrawn on its own; the one over the static sprite and
    // the animation behind brings both back.
    host_.ClearInvalidations();
    front->clips.clear();
    front->MoveTo({28, 18});
    pane_->FlushDamage();
    // The vacated rectangle comes first, then the newly covered one.
    EXPECT_EQ(Invalidated(host_),
              (std::vector<XRect>{InWindow({70, 40, 80, 50}), InWindow({28, 18, 38, 28})}));
    // Neither animation lies in the vacated rectangle at (70,40) any more, so both log just the
    // new one at (28,18).
    EXPECT_EQ(front->clips, std::vector<XRect>{XRect(28, 18, 38, 28)});
    EXPECT_EQ(back->clips, std::vector<XRect>{XRect(28, 18, 38, 28)});
    EXPECT_EQ(Pixels(Screen()), Expected());

    // A tick with nothing damaged composes, draws and invalidates nothing.
    host_.ClearInvalidations();
    front->clips.clear();
    back->clips.clear();
    pane_->FlushDamage();
    PollAllTimerManagers();
    EXPECT_TRUE(host_.GetInvalidations().empty());
    EXPECT_TRUE(front->clips.empty());
    EXPECT_TRUE(back->clips.empty());
}

TEST_F(XLayerPaneTest, TheTimerPollComposesAndPaintingCopiesOnlyTheRectangle) {
    auto *sprite = new LoggingSprite("a", layers_.animation, kSmallSpriteId, {5, 5}, 0);
    PollAllTimerManagers();
    // The poll alone has composed the sprite here, without a call to FlushDamage; 130 is the value
    // the small sprite shows at its corner.
    ASSERT_EQ(PixelAt(Screen(), 5, 5), 130);
    sprite->MoveTo({40, 5});
    PollAllTimerManagers();
    // The old spot shows the background picture's pixel again: a move erases as well as draws.
    EXPECT_EQ(PixelAt(Screen(), 5, 5), PicturePixel(5, 5));
    EXPECT_EQ(PixelAt(Screen(), 40, 5), 130);

    auto window = pixeltest::FilledMap(120, 80, 0);
    RecordingDrawer drawer(*window);
    drawer.SetOrigin(kPaneAt);
    // This rectangle is in pane coordinates: it takes in the sprite's corner at x 40 and ends
    // before x 60. The logged clip is the same rectangle, while the pixels land kPaneAt further on
    // through the drawer's origin.
    const XRect area(38, 2, 52, 20);
    pane_->Draw(drawer, &area);
    EXPECT_EQ(drawer.copies, std::vector<XRect>{area});
    EXPECT_EQ(PixelAt(*window, 40 + kPaneAt.x, 5 + kPaneAt.y), 130);
    EXPECT_EQ(PixelAt(*window, 60 + kPaneAt.x, 5 + kPaneAt.y), 0); // outside the rectangle
}

// The loop need not wake for a pane at rest: its timer is due at once while damage waits, just
// after the next step's time while an animation is scheduled, and never otherwise.
TEST_F(XLayerPaneTest, AStillPaneAsksForNoWakeUpAndAScheduledStepComesAtItsTime) {
    std::vector<std::string> log;
    auto *sprite = new LoggingSprite("a", layers_.animation, kSmallSpriteId, {5, 5}, 0, &log);
    EXPECT_EQ(GetMsUntilNextTimer(), 0u) << "the new sprite waits to be composed";
    PollAllTimerManagers();
    // With the sprite composed and no step scheduled, UINT32_MAX says that no wake-up is wanted.
    EXPECT_EQ(GetMsUntilNextTimer(), UINT32_MAX);

    sprite->ScheduleIn(500);
    EXPECT_EQ(GetMsUntilNextTimer(), 501u) << "a step comes once the clock has passed its time";
    // Waiting exactly 500 ms is not enough: 1 of the 501 ms is left and the step has not run. The
    // boundary is tested from both sides.
    host_.Wait(500);
    PollAllTimerManagers();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(GetMsUntilNextTimer(), 1u);
    host_.Wait(1);
    PollAllTimerManagers();
    EXPECT_EQ(log, std::vector<std::string>{"a step"});
    // The next step lies 100 ms ahead, and the same extra millisecond makes it 101.
    EXPECT_EQ(GetMsUntilNextTimer(), 101u) << "it scheduled its next step";

    // An inactive animation is not stepped, so it is not waited for.
    layers_.animation->SetActiveThreshold(1);
    PollAllTimerManagers();
    EXPECT_EQ(GetMsUntilNextTimer(), UINT32_MAX);
}

TEST_F(XLayerPaneTest, ChildPanesArePaintedIntoTheTopBufferWhereTheStackChanged) {
    auto *child = new SolidPane(pane_, {10, 10, 30, 30}, 200);
    pane_->FlushDamage();
    XPixelMap window(XSize(120, 80));
    XPixelMapDrawer drawer(window);
    drawer.SetOrigin(kPaneAt);
    // Children are painted during Draw, not during the flush, and their pixels go into the screen
    // buffer itself, which is why Screen() shows 200 below.
    pane_->Draw(drawer, nullptr);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(PixelAt(Screen(), 15, 15), 200);

    // An animation passing under the child: the child is painted over it again.
    auto *sprite = new LoggingSprite("a", layers_.animation, kSmallSpriteId, {25, 25}, 0);
    // The sprite covers (25,25)-(35,35) and the child (10,10)-(30,30), so (27,27) belongs to both
    // and (32,32) to the sprite alone.
    pane_->FlushDamage();
    EXPECT_EQ(PixelAt(Screen(), 27, 27), 130); // composed over the child's old pixels
    pane_->Draw(drawer, nullptr);
    EXPECT_EQ(child->draws, 2);
    EXPECT_EQ(PixelAt(Screen(), 27, 27), 200);
    EXPECT_EQ(PixelAt(Screen(), 32, 32), 130);
    delete sprite;
}

TEST_F(XLayerPaneTest, EraseDamageRestoresTheLayersBelowAndPlainDamageDoesNot) {
    pane_->FlushDamage();
    // A value written straight into the buffer tells the two kinds of damage apart: it stays until
    // the layers below are copied over it.
    SetPixel(Screen(), 50, 50, 7);
    layers_.animation->AddDamage({48, 48, 52, 52});
    pane_->FlushDamage();
    EXPECT_EQ(PixelAt(Screen(), 50, 50), 7);
    layers_.animation->AddEraseDamage({48, 48, 52, 52});
    pane_->FlushDamage();
    EXPECT_EQ(PixelAt(Screen(), 50, 50), PicturePixel(50, 50));

    // Damage outside the buffer is cut away.
    layers_.animation->AddEraseDamage({200, 200, 300, 300});
    // Asked before another flush, so this shows that the rectangle is dropped when it is added,
    // not while composing.
    EXPECT_EQ(layers_.animation->HasDamage(), 0);
}

TEST_F(XLayerPaneTest, ANewPictureRecomposesThroughEveryLayerAndNoPictureIsBlack) {
    auto *sprite = new LoggingSprite("a", layers_.animation, kSmallSpriteId, {5, 5}, 0);
    pane_->FlushDamage();
    host_.ClearInvalidations();
    sprite->clips.clear();
    layers_.background->SetPicture(nullptr);
    pane_->FlushDamage();
    EXPECT_EQ(PixelAt(Screen(), 0, 0), 0);
    EXPECT_EQ(PixelAt(Screen(), 95, 63), 0);
    EXPECT_EQ(PixelAt(Screen(), 6, 6), 130);
    // Only the background changed, yet the sprite is redrawn under a clip of the whole pane,
    // because renewing the lower layer wipes out what was composed above it.
    EXPECT_EQ(sprite->clips, std::vector<XRect>{XRect(0, 0, kPaneWidth, kPaneHeight)});
    EXPECT_EQ(Invalidated(host_), std::vector<XRect>{InWindow({0, 0, kPaneWidth, kPaneHeight})});

    layers_.background->SetPictureID(999); // names no image: black stays
    layers_.background->SetPictureID(kPictureId);
    pane_->FlushDamage();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_F(XLayerPaneTest, AHiddenPaneComposesDamageButInvalidatesNothing) {
    pane_->FlushDamage();
    pane_->Hide();
    host_.ClearInvalidations();
    // A hidden pane answers 0 and records no damage for an invalidation. A change in a layer is
    // different: it is still composed below, so the buffer stays current while the host hears
    // nothing.
    EXPECT_EQ(pane_->InvalidateRect({0, 0, 10, 10}, 1), 0);
    EXPECT_EQ(layers_.animation->HasDamage(), 0);
    auto *sprite = new LoggingSprite("a", layers_.animation, kSmallSpriteId, {5, 5}, 0);
    pane_->FlushDamage();
    EXPECT_EQ(sprite->clips.size(), 1u);
    EXPECT_EQ(PixelAt(Screen(), 5, 5), 130);
    EXPECT_TRUE(host_.GetInvalidations().empty());
}

TEST_F(XLayerPaneTest, InvalidatingThePaneComposesAtOnce) {
    pane_->FlushDamage();
    host_.ClearInvalidations();
    SetPixel(Screen(), 3, 3, 9);
    // No flush follows. The call itself recomposes from the lower layers, which removes the stray
    // 9, and reports the rectangle to the host.
    pane_->InvalidateRect({0, 0, 8, 8}, 1);
    EXPECT_EQ(PixelAt(Screen(), 3, 3), PicturePixel(3, 3));
    EXPECT_EQ(Invalidated(host_), std::vector<XRect>{InWindow({0, 0, 8, 8})});
}

TEST_F(XLayerPaneTest, SettingAStackDamagesEverythingAndDetachesTheOldOne) {
    pane_->FlushDamage();
    XLayer *old = pane_->GetLayerStack();
    auto replacement = std::make_unique<XAnimationLayer>(*pane_, false, nullptr, nullptr);
    // The stack taken out is not destroyed: the test goes on using it and later puts it back.
    pane_->SetLayerStack(replacement.get());
    EXPECT_EQ(old->GetAbove(), nullptr);
    EXPECT_EQ(pane_->GetScreenBuffer(), replacement->GetPixelMap());
    host_.ClearInvalidations();
    pane_->FlushDamage();
    EXPECT_EQ(Invalidated(host_), std::vector<XRect>{InWindow({0, 0, kPaneWidth, kPaneHeight})});
    // The old stack goes back in before the unique_ptr frees the replacement at the end of the
    // test, so the pane is no longer attached to a layer about to be deleted.
    pane_->SetLayerStack(old);
    EXPECT_EQ(replacement->GetAbove(), nullptr);
    EXPECT_EQ(old->FindLayer(kBackgroundLayerKind), layers_.background);
    EXPECT_EQ(pane_->GetPaneLayer()->FindLayer(kStaticLayerKind), layers_.staticLayer);
}

TEST_F(XLayerPaneTest, TheAnimationLayerHoldsTheScreenBuffer) {
    EXPECT_EQ(XScreenBuffer::GetScreenBuffer(), layers_.animation->GetPixelMap());
    EXPECT_EQ(XScreenBuffer::GetScreenBufferCount(), 1);
    delete pane_;
    // Cleared so that the fixture is not left with a dangling pointer.
    pane_ = nullptr;
    EXPECT_EQ(XScreenBuffer::GetScreenBuffer(), nullptr);
    EXPECT_EQ(XScreenBuffer::GetScreenBufferCount(), 0);
}

TEST_F(XLayerPaneTest, StreamsAsAPaneUnderItsOwnClassCode) {
    // The registry is a shared singleton, so the class may have been registered before this test
    // runs.
    if (!XReanimator::Get().IsRegistered(kLayerPaneClass)) {
        XReanimator::Get().RegisterClass(kLayerPaneClass,
                                         std::make_unique<LayerPaneClassCreatorFunctor>());
    }
    XOutHandleStream out;
    XLayerPane source(nullptr, {0, 0, 40, 30});
    source.WriteTo(out);
    XInHandleStream in(out.GetHandle());
    // The test names the class here, and the stream supplies the pane's data.
    std::unique_ptr<XStreamable> made = XReanimator::Get().CreateObject(kLayerPaneClass, &in);
    // The unique_ptr keeps ownership. The cast gives null if another class was built, so the
    // assert must come before the reads below.
    auto *pane = dynamic_cast<XLayerPane *>(made.get());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetID(), kLayerPaneID);
    EXPECT_EQ(pane->GetBounds(), XRect(0, 0, 40, 30));
    EXPECT_EQ(pane->GetClassCode(), kLayerPaneClass);
    EXPECT_NE(pane->GetPaneLayer(), nullptr);
}

} // namespace
