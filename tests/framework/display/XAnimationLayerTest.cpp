#include "framework/display/XAnimationLayer.h"

#include "framework/core/XEvent.h"
#include "platform/Messages.h"
#include "tests/framework/display/LayerTestSupport.h"

using namespace layertest;

namespace {

// A static sprite that logs presses and takes them when told.
class PressSprite : public XStaticSprite {
public:
    PressSprite(XStaticLayer *layer, std::vector<std::string> *log, bool takes)
        : XStaticSprite(layer), log_(log), takes_(takes) {}
    int32_t MouseDown(const XEvent &) override {
        log_->push_back(takes_ ? "static takes" : "static refuses");
        return takes_ ? 1 : 0;
    }

private:
    std::vector<std::string> *log_;
    bool takes_;
};

class XAnimationLayerTest : public LayerScene {
protected:
    // A press at the point of the layer pane, through the window.
    void Press(int32_t x, int32_t y) {
        XEvent event;
        event.message = platform::WM_LBUTTONDOWN;
        event.lParam = platform::MakePointParam(static_cast<int16_t>(x + kPaneAt.x),
                                                static_cast<int16_t>(y + kPaneAt.y));
        event.clickCount = 1;
        window_.MouseDown(event);
        XEvent up = event;
        up.message = platform::WM_LBUTTONUP;
        window_.MouseUp(up);
    }

    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < layers_.animation->GetAnimationCount(); ++i) {
            names.push_back(std::to_string(layers_.animation->GetAnimationByIndex(i)->GetID()));
        }
        return names;
    }

    LoggingSprite *Add(int32_t id, int32_t order, XPoint at = {0, 0},
                       int32_t sprite = kSmallSpriteId, bool takes = true) {
        auto *animation = new LoggingSprite(std::to_string(id).c_str(), layers_.animation, sprite,
                                            at, order, &log_, takes);
        animation->SetID(id);
        return animation;
    }

    std::vector<std::string> log_;
};

TEST_F(XAnimationLayerTest, APressFallsThroughRefusingAnimationsToTheStaticSprites) {
    auto *still = new PressSprite(layers_.staticLayer, &log_, true);
    still->SetSpriteID(kStaticSpriteId);
    still->MoveTo({20, 20});
    LoggingSprite *back = Add(1, 5, {20, 20}, kSmallSpriteId, false);
    LoggingSprite *front = Add(2, 9, {20, 20}, kBigSpriteId, false);

    // The front one's transparent column is not hit: the press goes to the one behind.
    Press(20, 25);
    EXPECT_EQ(log_, (std::vector<std::string>{"1 refuses", "static takes"}));
    log_.clear();
    Press(25, 25);
    EXPECT_EQ(log_, (std::vector<std::string>{"2 refuses", "1 refuses", "static takes"}));

    // Invisible, inactive and unattached animations are never offered the press.
    log_.clear();
    front->SetVisible(false);
    back->SetActive(false);
    log_.clear();
    Press(25, 25);
    EXPECT_EQ(log_, std::vector<std::string>{"static takes"});
    front->SetVisible(true);
    back->SetActive(true);
    front->SetAttached(false);
    log_.clear();
    Press(25, 25);
    EXPECT_EQ(log_, (std::vector<std::string>{"1 refuses", "static takes"}));
    front->SetAttached(true);

    // With the floor at the front one's order, nothing of the layer is hit.
    layers_.animation->SetHitTestFloor(9);
    log_.clear();
    Press(25, 25);
    EXPECT_EQ(log_, std::vector<std::string>{"static takes"});
    layers_.animation->SetHitTestFloor(XAnimationLayer::kLowestThreshold);

    // The front-most opaque animation that takes the press ends the search.
    LoggingSprite *taker = Add(3, 9, {20, 20});
    log_.clear();
    Press(25, 25);
    EXPECT_EQ(log_, std::vector<std::string>{"3 takes"});
    EXPECT_EQ(layers_.animation->FindAnimationAt({25, 25}), taker);
    EXPECT_EQ(layers_.animation->FindAnimationAt({60, 60}), nullptr);
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({25, 25}), still);
    EXPECT_EQ(layers_.staticLayer->FindSpriteAt({20, 20}), nullptr); // its transparent pixel
}

TEST_F(XAnimationLayerTest, TheActiveThresholdFreezesAndWakesTheAnimationsAtOrBelowIt) {
    LoggingSprite *low = Add(50, 50);
    LoggingSprite *high = Add(51, 51);
    log_.clear();
    layers_.animation->SetActiveThreshold(50);
    EXPECT_FALSE(low->IsActive());
    EXPECT_TRUE(high->IsActive());
    EXPECT_EQ(log_, std::vector<std::string>{"50 notify -6 (was active)"});

    LoggingSprite *added = Add(40, 40);
    EXPECT_FALSE(added->IsActive());
    auto *inactive = new LoggingSprite("x", nullptr, kSmallSpriteId, {0, 0}, 60, &log_);
    inactive->SetActive(false);
    inactive->SetLayer(layers_.animation, true);
    EXPECT_FALSE(inactive->IsActive());

    log_.clear();
    layers_.animation->SetActiveThreshold(XAnimationLayer::kLowestThreshold);
    EXPECT_TRUE(low->IsActive());
    EXPECT_TRUE(added->IsActive());
    EXPECT_FALSE(inactive->IsActive()); // above the old threshold: left alone
    EXPECT_EQ(log_, (std::vector<std::string>{"40 notify -5 (was inactive)",
                                              "50 notify -5 (was inactive)"}));

    // A new order sets the flag by the threshold.
    layers_.animation->SetActiveThreshold(45);
    high->SetOrder(45);
    EXPECT_FALSE(high->IsActive());
    high->SetOrder(46);
    EXPECT_TRUE(high->IsActive());
}

TEST_F(XAnimationLayerTest, OnlyActiveDueAnimationsStepFrontToBack) {
    LoggingSprite *a = Add(1, 1);
    LoggingSprite *b = Add(2, 2);
    LoggingSprite *c = Add(3, 3);
    a->Start();
    b->Start();
    c->Start();
    c->SetActive(false);
    log_.clear();
    host_.Wait(1);
    layers_.animation->Step();
    EXPECT_EQ(log_, (std::vector<std::string>{"2 step", "1 step"}));
    log_.clear();
    layers_.animation->Step(); // each scheduled itself 100 ms on
    EXPECT_TRUE(log_.empty());
}

// A logging sprite that can be held.
class HeldSprite : public LoggingSprite {
public:
    using LoggingSprite::LoggingSprite;
    bool IsHeld() const override { return held; }
    bool held = false;
};

// The loop sleeps until the layer's next step time: a held animation, due or not, asks for no
// step (what ends its hold comes in a turn of the loop, which asks again), and a layer whose
// animations are all held or waiting asks for none before the earliest due one.
TEST_F(XAnimationLayerTest, HeldAnimationsAskForNoStepUntilTheirHoldEnds) {
    auto *later = new HeldSprite("later", layers_.animation, kSmallSpriteId, {0, 0}, 1, &log_);
    auto *held = new HeldSprite("held", layers_.animation, kSmallSpriteId, {0, 0}, 2, &log_);
    host_.Wait(500);
    later->ScheduleIn(40);
    held->SetNextTime(GetAnimationClock() - 150); // long due
    held->held = true;
    EXPECT_EQ(layers_.animation->GetNextStepTime(), later->GetNextTime())
        << "the held one, though due, is passed over";

    later->held = true;
    EXPECT_EQ(layers_.animation->GetNextStepTime(), kNotScheduled) << "every one held";
    held->held = false;
    EXPECT_EQ(layers_.animation->GetNextStepTime(), GetAnimationClock() - 150)
        << "due again at once";
}

TEST_F(XAnimationLayerTest, EqualOrdersAreKeptByArrivalAndByTheDirectionOfAChange) {
    Add(1, 10);
    Add(2, 10);
    EXPECT_EQ(Order(), (std::vector<std::string>{"2", "1"})); // the later one in front
    Add(5, 7);
    LoggingSprite *c = Add(3, 5);
    c->SetOrder(10); // rose: behind its new group
    EXPECT_EQ(Order(), (std::vector<std::string>{"2", "1", "3", "5"}));
    Add(6, 15);
    LoggingSprite *d = Add(4, 20);
    d->SetOrder(10); // fell: in front of it
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "4", "2", "1", "3", "5"}));

    layers_.animation->BringToFront(c);
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "3", "4", "2", "1", "5"}));
    layers_.animation->SendBehind(c, layers_.animation->FindAnimationByID(2));
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "4", "2", "3", "1", "5"}));
    layers_.animation->SendBehind(c, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "4", "2", "1", "3", "5"}));
    layers_.animation->PlaceInFrontOf(c, layers_.animation->FindAnimationByID(1));
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "4", "2", "3", "1", "5"}));

    const XAnimStackPosition saved = layers_.animation->GetStackPosition(c);
    c->SetOrder(99);
    EXPECT_EQ(Order().front(), "3");
    layers_.animation->RestoreStackPosition(c, saved);
    EXPECT_EQ(Order(), (std::vector<std::string>{"6", "4", "2", "3", "1", "5"}));
}

TEST_F(XAnimationLayerTest, DestroyingTheLayerDeletesOnlyTheAttachedAnimations) {
    Add(1, 1);
    auto detached =
        std::make_unique<LoggingSprite>("d", layers_.animation, kSmallSpriteId, XPoint(0, 0), 2);
    detached->SetAttached(false);
    delete pane_;
    pane_ = nullptr;
    EXPECT_EQ(detached->GetLayer(), nullptr);
}

} // namespace
