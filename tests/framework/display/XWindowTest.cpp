/*
 * Feeds mouse, key and update events to a window on a headless host and checks which pane or key
 * target hears of them. Two sibling panes under a 640 x 480 top pane write to one shared log, so
 * its lines show both the receiver and the order. A press starts a tracker that takes the moves
 * until the release ends it.
 */
#include "framework/display/XWindow.h"
#include "framework/core/FourCharCode.h"

#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "platform/HeadlessHost.h"
#include "tests/support/PaneLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> &gLog = testsupport::PaneLog();
using TrackingPane = testsupport::LoggingPane;
using KeyTarget = testsupport::LoggingKeyTarget;

XEvent Mouse(uint32_t message, int16_t x, int16_t y, int32_t clicks = 1) {
    return testsupport::MouseAt(message, x, y, clicks);
}

class XWindowTest : public ::testing::Test {
protected:
    XWindowTest() : top_(MakeFourCharCode("TopP"), &window_, {0, 0, 640, 480}) {
        // The log is reached through a reference and outlives a test, so lines from the test
        // before would spoil the comparisons.
        gLog.clear();
        left_ = new TrackingPane("left", &top_, {100, 100, 200, 200});
        right_ = new TrackingPane("right", &top_, {300, 100, 400, 200});
    }

    platform::HeadlessHost host_;
    XWindow window_;
    XTopPane top_;
    TrackingPane *left_;
    TrackingPane *right_;
};

TEST_F(XWindowTest, ThePressedPaneGetsEveryMoveAndTheReleaseInItsCoordinates) {
    // The log holds pane coordinates: the left pane starts at (100, 100), so a press at (110, 120)
    // reads as 10,20.
    window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, 110, 120));
    EXPECT_TRUE(host_.HasCapture());
    ASSERT_NE(XTracker::GetCurrent(), nullptr);
    // Over the other pane, and outside the window to the left.
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, 350, 150));
    // The same point twice gives one "left track 250,50" line, so a move that goes nowhere is not
    // passed on.
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, 350, 150));
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, -20, 90));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 320, 110));
    EXPECT_FALSE(host_.HasCapture());
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 10,20 x1", "left track 250,50",
                                              "left track -120,-10", "left end 220,10"}));
}

TEST_F(XWindowTest, ReleaseWithoutCaptureIsIgnored) {
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 150, 150));
    EXPECT_TRUE(gLog.empty());
}

TEST_F(XWindowTest, SecondPressOfADoubleClickOnAnotherPaneCountsOnce) {
    window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, 150, 150));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 150, 150));
    window_.MouseDown(Mouse(platform::WM_LBUTTONDBLCLK, 150, 150, 2));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 150, 150));
    window_.MouseDown(Mouse(platform::WM_LBUTTONDBLCLK, 350, 150, 2));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 350, 150));
    // Press and release each log one line, so the presses are at the even indices.
    EXPECT_EQ(gLog[0], "left down 50,50 x1");
    EXPECT_EQ(gLog[2], "left down 50,50 x2");
    // The event says two clicks, but the first of them fell on the left pane, so the right one is
    // told of one.
    EXPECT_EQ(gLog[4], "right down 50,50 x1");
    EXPECT_EQ(window_.GetLastPressedPane(), right_);
}

TEST_F(XWindowTest, APaneThatDiesDuringThePressLeavesNoRoutingBehind) {
    window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, 150, 150));
    // Set by hand, so that the delete has both the press routing and the pane under the mouse to
    // clear.
    XBasicPane::SetPaneUnderMouse(left_);
    delete left_;
    EXPECT_EQ(window_.GetLastPressedPane(), nullptr);
    EXPECT_EQ(XBasicPane::GetPaneUnderMouse(), nullptr);
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, 160, 160));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, 160, 160));
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 50,50 x1"}));
}

TEST_F(XWindowTest, MovesWithoutTrackerSetThePaneUnderTheMouse) {
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, 150, 150));
    // The panes want no moves: the top pane takes them, and shows the arrow on entering.
    EXPECT_EQ(XBasicPane::GetPaneUnderMouse(), &top_);
    EXPECT_EQ(host_.GetCursor(), platform::IDC_ARROW);
    // x = 700 is past the top pane's right edge at 640, so no pane is left under the mouse.
    window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, 700, 150));
    EXPECT_EQ(XBasicPane::GetPaneUnderMouse(), nullptr);
}

TEST_F(XWindowTest, KeysGoToTheCurrentTargetInKeyForm) {
    KeyTarget target;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&target), 1);
    XEvent key;
    key.message = platform::WM_KEYDOWN;
    // The key code 'B' is 66 and the character 'b' is 98; different values show that neither is
    // passed in the other's place.
    key.wParam = 'B';
    key.charCode = 'b';
    EXPECT_EQ(window_.KeyDown(key), 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"key 66 char 98"}));
    // The current target is static state and the target a local, so it is taken out before it goes
    // out of scope.
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(XWindowTest, UpdatePaintsTheDamageAndClearsIt) {
    left_->Invalidate(0);
    EXPECT_EQ(host_.GetUpdateRect().left, 100);
    // Counted after Invalidate, so a rise can come only from Update.
    const int presents = host_.GetPresentRequests();
    window_.Update();
    EXPECT_EQ(host_.GetUpdateRect().right, 0);
    EXPECT_GT(host_.GetPresentRequests(), presents);
}

TEST_F(XWindowTest, TopPaneUnbindsFromTheWindowWhenItDies) {
    // Constructing a second top pane is enough to bind it to the window in place of the fixture's.
    auto *other = new XTopPane(MakeFourCharCode("TopP"), &window_, {0, 0, 10, 10});
    EXPECT_EQ(window_.GetTopPane(), other);
    EXPECT_EQ(other->GetNextHandler(), &window_);
    delete other;
    EXPECT_EQ(window_.GetTopPane(), nullptr);
    window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, 150, 150));
    EXPECT_TRUE(gLog.empty());
    // Binds the fixture's top pane again, so that teardown meets the window as the constructor
    // left it.
    window_.SetTopPane(&top_);
}

} // namespace
