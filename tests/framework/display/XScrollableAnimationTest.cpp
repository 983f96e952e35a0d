/*
 * Checks how a scrollable view keeps its origin within its content when it is moved by calls,
 * paging keys or a mouse held outside it. The view reports to a CommandLog: origin moves appear as
 * "ScrP" and content changes as "RszP", so the tests count notifications as well as positions.
 * Auto scrolling also pauses, which is measured on the host's clock.
 */
#include "framework/display/XScrollableAnimation.h"

#include "tests/framework/display/TableTestSupport.h"

#include <tuple>

namespace {

using namespace tabletest;

class XScrollableAnimationTest : public LayerScene {
protected:
    // A view 60 x 40 at (10, 20), over content 60 x 100.
    XScrollableAnimation *Make(XSize content = {60, 100}) {
        auto *view = new XScrollableAnimation(layers_.animation, &log_, {10, 20, 70, 60});
        view->SetContentSize(content, false);
        // SetContentSize has just logged its own "RszP"; without this the counts in the tests
        // would start one too high.
        log_.commands.clear();
        return view;
    }
    CommandLog log_;
};

TEST_F(XScrollableAnimationTest, StartsShowingTheTopLeftOfContentAsLargeAsTheView) {
    // The view can be built with neither a layer nor a command receiver.
    XScrollableAnimation view(nullptr, nullptr, {10, 20, 70, 60});
    EXPECT_EQ(view.GetBoundsRect(), XRect(10, 20, 70, 60));
    EXPECT_EQ(view.GetScrollRect(), XRect(0, 0, 60, 40));
    EXPECT_EQ(view.GetContentSize(), XSize(60, 40));
    EXPECT_EQ(view.GetScrollStep(), XPoint(1, 1));
    EXPECT_TRUE(view.GetKeepInContent());
}

TEST_F(XScrollableAnimationTest, OriginsAreClampedAtZeroAndPulledBackInsideTheContent) {
    XScrollableAnimation *view = Make();
    view->ScrollTo({-5, 10}, false);
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 10));
    view->ScrollTo({0, 90}, true);
    // The largest origin is content minus view: 100 - 40 = 60.
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 60));
    // The first of the three is the earlier move to (0, 10).
    EXPECT_EQ(log_.Count("ScrP"), 3); // the move to 90 and the pull back are both told

    view->SetKeepInContent(false);
    view->ScrollTo({0, 90}, true);
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 90));
    // Asking for the current origin changes nothing and returns 0.
    EXPECT_EQ(view->ScrollTo({0, 90}, true), 0);
}

TEST_F(XScrollableAnimationTest, AnEmptyContentKeepsTheOriginAtZeroTellingBothMoves) {
    XScrollableAnimation *view = Make({0, 0});
    // The origin goes to 1 and is then pulled back to 0, hence two commands for no net move.
    view->ScrollBy({0, 1}, true);
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 0));
    EXPECT_EQ(log_.Count("ScrP"), 2);
}

TEST_F(XScrollableAnimationTest, ScrollByMovesWholeSteps) {
    XScrollableAnimation *view = Make({200, 200});
    view->SetScrollStep({20, 30});
    // Arguments count steps, not pixels: 2 * 20 = 40 and 1 * 30 = 30, both within the limits of
    // 140 and 160.
    view->ScrollBy({2, 1}, false);
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(40, 30));
    EXPECT_EQ(view->ScrollBy({0, 0}, false), 0);
}

TEST_F(XScrollableAnimationTest, ContentChangesAreToldAndKeepTheOriginInside) {
    XScrollableAnimation *view = Make();
    // An unchanged size returns 0 and sends no command.
    EXPECT_EQ(view->SetContentSize({60, 100}, true), 0);
    EXPECT_TRUE(log_.commands.empty());

    view->ScrollTo({0, 50}, false);
    log_.commands.clear();
    // The limit becomes 120 - 40 = 80, so 50 still fits and no "ScrP" follows.
    view->SetContentSize({60, 120}, false); // the origin stays
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 50));
    EXPECT_EQ(log_.commands, std::vector<std::string>{"RszP"});

    // Content of 30 is shorter than the view's 40, which leaves 0 as the only valid origin.
    view->SetContentSize({60, 30}, false); // no longer holds the origin
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 0));
    EXPECT_EQ(log_.Count("RszP"), 2);
}

TEST_F(XScrollableAnimationTest, PagingKeysMoveByTheViewHeight) {
    // key, origin before, origin after (view 40 high, content 100, step 10)
    const std::tuple<uint32_t, int32_t, int32_t> cases[] = {
        {33, 50, 0},  // Page Up: 50 - 40 - 10
        {33, 10, 0},  // clamped at the top
        {34, 0, 30},  // Page Down: 0 + 40 - 10
        {34, 50, 60}, // 80, pulled back to the last full view
        {35, 0, 60},  // End: 90, pulled back
        {36, 40, 0},  // Home
    };
    for (const auto &[key, before, after] : cases) {
        // A fresh view for each case keeps one case's origin from leaking into the next.
        XScrollableAnimation *view = Make();
        view->SetScrollStep({10, 10});
        view->ScrollTo({0, before}, false);
        XEvent event = Key(key);
        EXPECT_EQ(view->HandleKeyDown(&event), 1) << key;
        EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, after)) << key << " from " << before;
    }
    XScrollableAnimation *view = Make();
    log_.commands.clear();
    XEvent home = Key(36);
    // Home at the top is still taken, though nothing moves and no command is sent. A letter
    // returns 0 as not handled.
    EXPECT_EQ(view->HandleKeyDown(&home), 1);
    EXPECT_TRUE(log_.commands.empty());
    XEvent letter = Key('A');
    EXPECT_EQ(view->HandleKeyDown(&letter), 0);
}

TEST_F(XScrollableAnimationTest, AutoScrollStepsTowardTheMouseAndPausesLessFartherOut) {
    XScrollableAnimation *view = Make({60, 200}); // bounds (10, 20, 70, 60)
    view->SetScrollStep({1, 10});
    view->ScrollTo({0, 50}, false);

    uint32_t start = host_.Now();
    // The mouse is in the same coordinates as the bounds: y = 10 is 10 above the top edge at 20.
    // One call moves one step, 50 to 40, however far out the mouse is.
    view->AutoScroll({30, 10}); // 10 above
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 40));
    EXPECT_EQ(host_.Now() - start, 120u);

    start = host_.Now();
    view->AutoScroll({30, -40}); // 60 above
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 30));
    EXPECT_EQ(host_.Now() - start, 5u);

    view->AutoScroll({30, 60}); // on the bottom edge: still inside
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 30));
    // One pixel past the bottom edge is enough to step down, from 30 to 40.
    view->AutoScroll({30, 61});
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 40));

    view->ScrollTo({0, 0}, false);
    start = host_.Now();
    view->AutoScroll({30, 0}); // nothing further up
    EXPECT_EQ(view->GetScrollOrigin(), XPoint(0, 0));
    // The pause follows only a real move, so a view already at its limit does not wait.
    EXPECT_EQ(host_.Now(), start);
    EXPECT_EQ(view->AutoScrollDelay(0), 150);
    // The tested delays agree with 150 - 3 * distance, held at 5 or more: 10 gives 120, while 49
    // would give 3.
    EXPECT_EQ(view->AutoScrollDelay(49), 5);
}

} // namespace
