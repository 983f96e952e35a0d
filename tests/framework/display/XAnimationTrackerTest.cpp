/*
 * Sends presses, moves and releases through the window and checks what the trackers do to the
 * sprite under them. A press reaches PressSprite::HandleMouseDown, which makes a tracker of the
 * sprite's kind; later moves go to that tracker until the release ends it. Drags are judged by
 * position, stack order and cursor count, check boxes and buttons by the sprite ID shown. The
 * rollover test at the end needs no scene, but works on the one current rollover that all
 * MRollover objects share.
 */
#include "framework/display/XAnimationTracker.h"

#include "framework/display/MRollover.h"
#include "framework/display/XAnimationButtonTracker.h"
#include "framework/display/XAnimationCheckboxTracker.h"
#include "framework/display/XCursorSaver.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace layertest;

// What a press on a draggable sprite or a sprite button makes.
enum class Kind { Drag, Checkbox, Button };

// No pointer to the tracker is kept here. During the press a test finds it through
// XTracker::GetCurrent(), and after the release there is no current tracker.
class PressSprite : public LoggingSprite {
public:
    PressSprite(XAnimationLayer *layer, XPoint at, int32_t order, Kind kind)
        : LoggingSprite("s", layer, kSmallSpriteId, at, order), kind_(kind) {}

    bool HandleMouseDown(const XEvent &event) override {
        switch (kind_) {
        case Kind::Drag: {
            auto *tracker = new XAnimationTracker(this, event, true);
            // The limit holds the whole sprite, not just its corner: a 10 x 10 sprite can have its
            // left at most at 60 - 10 = 50 and its top at most at 50 - 10 = 40.
            tracker->SetLimitRect({0, 0, 60, 50});
            break;
        }
        case Kind::Checkbox:
            new XAnimationCheckboxTracker(this, kSmallSpriteId, kBigSpriteId);
            break;
        case Kind::Button:
            new XAnimationButtonTracker(this, kSmallSpriteId, kBigSpriteId);
            break;
        }
        return true;
    }

private:
    Kind kind_;
};

class XAnimationTrackerTest : public LayerScene {
protected:
    void Down(XPoint p) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, p)); }
    void Move(XPoint p) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, p)); }
    void Up(XPoint p) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, p)); }
};

TEST_F(XAnimationTrackerTest, ADragRaisesTheAnimationWithinItsLimitAndPutsItBack) {
    auto *dragged = new PressSprite(layers_.animation, {20, 20}, 5, Kind::Drag);
    // It has the same order as the dragged sprite but was added later, so it stands directly in
    // front of it. That makes the place among equals testable, which the order alone would not
    // show.
    auto *front = new LoggingSprite("f", layers_.animation, kSmallSpriteId, {70, 40}, 5);
    auto *high = new LoggingSprite("h", layers_.animation, kSmallSpriteId, {80, 40}, 9);
    // Must be read before the press, because the drag changes the order.
    const XAnimStackPosition before = layers_.animation->GetStackPosition(dragged);
    const int shownCount = host_.GetCursorCount();

    Down({25, 27}); // grab offset (5, 7)
    ASSERT_NE(XTracker::GetCurrent(), nullptr);
    EXPECT_EQ(dragged->GetOrder(), kDragOrder);
    // This is 1000 below the largest 32-bit signed value, far above the orders 5 and 9 used here.
    EXPECT_EQ(kDragOrder, 0x7FFFFC17);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), dragged);
    // Windows hides the cursor while its display count is below zero. The drag must give back what
    // it took, as the last check of this test confirms.
    EXPECT_LT(host_.GetCursorCount(), 0);

    Move({200, 200}); // the limit keeps the 10 x 10 sprite inside (0, 0, 60, 50)
    EXPECT_EQ(dragged->GetPosition(), XPoint(50, 40));
    Move({1, 1});
    EXPECT_EQ(dragged->GetPosition(), XPoint(0, 0));
    // The grab offset survives the clamping: (15 - 5, 17 - 7) is (10, 10), inside the limit again.
    Move({15, 17});
    EXPECT_EQ(dragged->GetPosition(), XPoint(10, 10));

    Up({40, 40}); // the release does not move it
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
    EXPECT_EQ(dragged->GetPosition(), XPoint(10, 10));
    EXPECT_EQ(dragged->GetOrder(), 5);
    const XAnimStackPosition after = layers_.animation->GetStackPosition(dragged);
    EXPECT_EQ(after.order, before.order);
    EXPECT_EQ(after.inFront, before.inFront);
    EXPECT_EQ(after.inFront, front);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), high);
    EXPECT_EQ(host_.GetCursorCount(), shownCount);
}

TEST_F(XAnimationTrackerTest, ConstrainClampsInTheStatedOrder) {
    auto *sprite = new LoggingSprite("s", layers_.animation, kSmallSpriteId, {0, 0}, 1);
    XEvent press;
    // Constrain depends on the sprite's size and the limit, so it is called directly and no press
    // is sent.
    XAnimationTracker tracker(sprite, press, false);
    struct Case {
        XRect limitFor; // given to SetLimitRect; the sprite is 10 x 10
        XPoint in;
        XPoint out;
    };
    // For the limit (0, 0, 50, 40) the largest position is (40, 30), so (-3, 45) becomes (0, 30).
    // For (0, 0, 5, 5) it is -5, less than the smallest, 0. There -10 is below 0 and becomes 0
    // with no further test against -5, while 3 passes the first test and then falls back to -5.
    const Case cases[] = {
        {{-32000, -32000, 32010, 32010}, {-40000, 31999}, {-32000, 31999}},
        {{0, 0, 50, 40}, {-3, 45}, {0, 30}},  // nearest edges
        {{0, 0, 50, 40}, {40, 30}, {40, 30}}, // on the edges: kept
        {{0, 0, 5, 5}, {-10, -10}, {0, 0}},   // too small: below left goes to left,
        {{0, 0, 5, 5}, {3, 3}, {-5, -5}},     // anything else to right
    };
    for (const Case &c : cases) {
        tracker.SetLimitRect(c.limitFor);
        XPoint p = c.in;
        tracker.Constrain(p);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST_F(XAnimationTrackerTest, ACheckboxShowsThePressedImageOnlyOverTheNormalShape) {
    // Normal: 10 x 10 opaque at (20, 20). Pressed: 12 x 12, wider, its left column clear.
    auto *box = new PressSprite(layers_.animation, {20, 20}, 5, Kind::Checkbox);
    // Read before the press, since handling the press itself moves the test clock on by the time
    // the pressed look is held.
    const uint32_t start = host_.Now();
    Down({25, 25});
    EXPECT_EQ(box->GetSpriteID(), kBigSpriteId);
    EXPECT_EQ(host_.Now() - start, XAnimationCheckboxTracker::kPressedLookMs);
    auto *tracker = dynamic_cast<XAnimationCheckboxTracker *>(XTracker::GetCurrent());
    ASSERT_NE(tracker, nullptr);

    struct Step {
        XPoint at;
        bool inside;
    };
    // Inside is judged by the normal image even while the pressed one shows. Judged by the image
    // on screen, points such as (31, 31) and (20, 25) would get an answer that depends on the last
    // state.
    const Step steps[] = {
        {{31, 31}, false},                   // on the pressed image only
        {{29, 29}, true},  {{20, 25}, true}, // the pressed image's clear column, the normal's ink
        {{40, 40}, false}, {{22, 22}, true},
    };
    for (const Step &s : steps) {
        Move(s.at);
        EXPECT_EQ(tracker->GetInside(), s.inside) << s.at.x << "," << s.at.y;
        EXPECT_EQ(box->GetSpriteID(), s.inside ? kBigSpriteId : kSmallSpriteId);
    }
    Up({22, 22}); // a check box keeps its look at the release
    EXPECT_EQ(box->GetSpriteID(), kBigSpriteId);

    // A press beside the ink shows the normal image and is not inside.
    box->SetSpriteID(kSmallSpriteId);
    XEvent outside;
    outside.lParam = platform::MakePointParam(45, 45);
    // No release is sent to this tracker, so the test owns it and deletes it.
    std::unique_ptr<XAnimationCheckboxTracker> direct(
        new XAnimationCheckboxTracker(box, kSmallSpriteId, kBigSpriteId));
    direct->Begin(outside.MouseForm());
    EXPECT_FALSE(direct->GetInside());
    EXPECT_EQ(box->GetSpriteID(), kSmallSpriteId);
}

TEST_F(XAnimationTrackerTest, AButtonPutsTheNormalImageBackAtTheRelease) {
    auto *button = new PressSprite(layers_.animation, {20, 20}, 5, Kind::Button);
    Down({25, 25});
    EXPECT_EQ(button->GetSpriteID(), kBigSpriteId);
    Up({25, 25});
    EXPECT_EQ(button->GetSpriteID(), kSmallSpriteId);
}

class LogRollover : public MRollover {
public:
    LogRollover(const char *name, void *owner, std::vector<std::string> *log)
        : MRollover(owner), name_(name), log_(log) {}
    int RollEnter(const XEvent &) override { return Log("enter"); }
    int RollLeave() override { return Log("leave"); }
    int RollMove(const XEvent &) override { return Log("move"); }

private:
    int Log(const char *what) {
        log_->push_back(name_ + " " + what);
        return 1;
    }
    std::string name_;
    std::vector<std::string> *log_;
};

TEST(MRolloverTest, EnterMoveAndLeaveComeInOrder) {
    std::vector<std::string> log;
    // Any address serves as an owner; what matters here is only whether it is null.
    int owner = 0;
    LogRollover a("a", &owner, &log);
    LogRollover b("b", &owner, &log);
    LogRollover ownerless("n", nullptr, &log);
    const XEvent over;
    a.RollOver(over);
    a.RollOver(over);
    // Entering b first makes a leave, so the two are not current together.
    b.RollOver(over);
    MRollover::ClearCurrent();
    MRollover::ClearCurrent(); // none current: nothing
    ownerless.RollOver(over);
    ownerless.RollOver(over); // no owner: no move
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a move", "a leave", "b enter", "b leave",
                                             "n enter"}));
    std::vector<std::string> quiet;
    {
        // It is destroyed while current. The destructor has to clear the shared pointer, or the
        // next RollOver would use a dead object. Code that needs the leave must call ClearCurrent
        // before that.
        LogRollover dying("d", &owner, &quiet);
        dying.RollOver(over);
    }
    EXPECT_EQ(MRollover::GetCurrent(), nullptr);
    EXPECT_EQ(quiet, (std::vector<std::string>{"d enter"})); // no leave on destruction
}

} // namespace
