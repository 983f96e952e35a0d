/*
 * Checks the manager that shows tool tips over animations and plain rectangles of a pane. A cursor
 * poll finds the tip beneath the pointer and makes it current, then a rest timer shows it in a
 * shared box. A shown or pressed tip becomes the held one, which keeps it from showing anew until
 * a poll sees the cursor leave. Tests drive this by moving the host's pointer and advancing its
 * clock, and the placement test calls the box directly.
 */
#include "text/CToolTipManager.h"

#include "tests/text/WordSceneSupport.h"
#include "text/CTTTextBox.h"

using namespace wordtest;
using layouttest::Text;

namespace {

class ToolTipTest : public WordScene {
protected:
    // A target: a fixed box, hit anywhere in its bounds.
    CTextBox *Target(const XRect &bounds) {
        return Own(new CTextBox(bounds, 0, CTextBuffer("x"), kMono, CTextBox::kAlignLeft, XRect()));
    }
    // Setting the position alone tells the manager nothing: it learns of a move when its poll
    // timer fires, so the clock has to advance too.
    void CursorTo(int32_t x, int32_t y) {
        host_.SetMousePosition(x, y);
        host_.Advance(400); // one cursor poll
    }
    // Long enough for the rest timer to fire past its due time.
    void Rest() { host_.Advance(1100); }
};

TEST_F(ToolTipTest, ATipShowsOnceAfterARestAndAgainAfterLeavingAndComingBack) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.AddTip(target, kTipText, 100);
    CursorTo(110, 90);
    Rest();
    EXPECT_FALSE(tips.IsShown()) << "nothing shows before the box is made";

    tips.CreateTipBox();
    // The cursor already rests on the target, so it leaves and comes back to give the poll a fresh
    // entry now that the box exists.
    CursorTo(300, 10);
    CursorTo(110, 90);
    // Entering the target sets the current tip at once; showing it is a separate, later step.
    ASSERT_NE(tips.GetCurrentTip(), nullptr);
    EXPECT_FALSE(tips.IsShown()) << "armed, waiting for the rest";
    Rest();
    ASSERT_TRUE(tips.IsShown());
    CTTTextBox *box = tips.GetTipBox();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(Text(*box), "Fly");
    EXPECT_EQ(box->GetOrder(), CTTTextBox::kOrder);
    EXPECT_EQ(box->GetBoxBounds().Width(), 100);
    // A shown tip is also the held one, and the rest timer is suspended, so resting further over
    // the same target does not show it again.
    EXPECT_EQ(tips.GetHeldTip(), tips.GetCurrentTip());
    EXPECT_TRUE(tips.GetTipTimer().IsSuspended());

    // Moving within the target keeps it shown, where it was.
    const XRect shownAt = box->GetBoxBounds();
    CursorTo(112, 92);
    Rest();
    EXPECT_TRUE(tips.IsShown());
    EXPECT_EQ(box->GetBoxBounds(), shownAt);

    // Leaving hides it; coming back shows it again after the rest.
    CursorTo(300, 10);
    EXPECT_FALSE(tips.IsShown());
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(tips.GetHeldTip(), nullptr);
    CursorTo(110, 90);
    EXPECT_FALSE(tips.IsShown());
    Rest();
    EXPECT_TRUE(tips.IsShown());
}

// The tips' timers wake the loop only for work: the cursor poll while the cursor has moved since
// it last looked, in every state of the tips, and the rest timer while a tip could show.
TEST_F(ToolTipTest, TheTimersAskForNoWakeUpWhileTheirFiringWouldChangeNothing) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    tips.AddTip(target, kTipText, 100);
    // Switched off before the cursor moves, to show that the poll still tracks the target while
    // nothing may appear.
    tips.Disable();
    // Both helpers give the time until a timer next needs to run; UINT32_MAX means it asks for no
    // wake-up.
    const auto cursorWake = [&] { return tips.GetCursorTimer().GetMsUntilDue(host_.Now()); };
    const auto restWake = [&] { return tips.GetTipTimer().GetMsUntilDue(host_.Now()); };

    CursorTo(110, 90);
    ASSERT_NE(tips.GetCurrentTip(), nullptr) << "armed while the tips are off";
    EXPECT_EQ(cursorWake(), UINT32_MAX) << "armed, the cursor still";
    EXPECT_EQ(restWake(), UINT32_MAX) << "the tips off: nothing could show";
    // The tip is already current, so enabling is enough to make the rest timer due within one
    // period, without another move.
    tips.Enable();
    EXPECT_LE(restWake(), static_cast<uint32_t>(CToolTipTimer::kPeriodMs));
    Rest();
    ASSERT_TRUE(tips.IsShown());
    EXPECT_EQ(cursorWake(), UINT32_MAX) << "shown, the cursor still";
    tips.OnMouseDown(XPoint(110, 90));
    ASSERT_NE(tips.GetHeldTip(), nullptr);
    EXPECT_EQ(cursorWake(), UINT32_MAX) << "held, the cursor still";
    // Moves the pointer without advancing the clock, so the poll has not yet looked and must now
    // ask to be run.
    host_.SetMousePosition(300, 10);
    EXPECT_LE(cursorWake(), static_cast<uint32_t>(CMouseMoveTimer::kPeriodMs)) << "moved";
    // Exactly one period, enough for the poll to fire once, release the held tip and go quiet
    // again.
    host_.Advance(CMouseMoveTimer::kPeriodMs);
    EXPECT_EQ(tips.GetHeldTip(), nullptr) << "the poll saw it leave";
    EXPECT_EQ(cursorWake(), UINT32_MAX);
}

TEST_F(ToolTipTest, APressKeepsTheTipAwayUntilTheCursorLeaves) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    tips.AddTip(target, kTipText, 100);
    CursorTo(110, 90);
    // Pressed before the rest is over: the tip is held without having been shown, and the waiting
    // that follows cannot bring it up.
    tips.OnMouseDown(XPoint(110, 90));
    EXPECT_EQ(tips.GetHeldTip() != nullptr, true);
    Rest();
    // A move that stays on the target leaves the hold in place; only the trip to (300, 10) below
    // ends it.
    CursorTo(115, 95);
    Rest();
    EXPECT_FALSE(tips.IsShown()) << "held while the cursor stays over it";
    CursorTo(300, 10);
    CursorTo(110, 90);
    Rest();
    EXPECT_TRUE(tips.IsShown());
    // A press while shown hides it and holds it.
    tips.OnMouseDown(XPoint(110, 90));
    EXPECT_FALSE(tips.IsShown());
    CursorTo(111, 90);
    Rest();
    EXPECT_FALSE(tips.IsShown());
}

TEST_F(ToolTipTest, NoTipWhileThePrimaryButtonIsDown) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    tips.AddTip(target, kTipText, 100);
    host_.SetPrimaryButtonDown(true);
    CursorTo(110, 90);
    Rest();
    // While the button is down the poll does not even make the tip current, so no rest can begin.
    EXPECT_EQ(tips.GetCurrentTip(), nullptr);
    EXPECT_FALSE(tips.IsShown());
    host_.SetPrimaryButtonDown(false);
    // One pixel is enough: the poll works only when the cursor has moved since its last look, so
    // releasing the button alone would not arm the tip.
    CursorTo(111, 90);
    Rest();
    EXPECT_TRUE(tips.IsShown());
}

TEST_F(ToolTipTest, ADisabledAnimationTipLetsTheAreaBeneathShow) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    tips.AddTip(target, kLongTipText, 100);
    // The area surrounds the target, so both tips cover (110, 90). The different texts tell which
    // one was shown.
    tips.AddRectTip(XRect(90, 70, 150, 110), kTipText, 100);
    tips.DisableTip(target);
    CursorTo(110, 90);
    Rest();
    ASSERT_TRUE(tips.IsShown());
    // A tip for a plain area has no animation, which is how the lookups below tell the two records
    // apart.
    EXPECT_EQ(tips.GetCurrentTip()->animation, nullptr);
    EXPECT_EQ(Text(*tips.GetTipBox()), "Fly");
    // Disabling every tip hides it; enabling them brings the animation's tip back.
    tips.DisableAllTips();
    EXPECT_FALSE(tips.IsShown());
    EXPECT_EQ(tips.FindTipAt(XPoint(110, 90)), nullptr);
    tips.EnableAllTips();
    // With both enabled the animation's tip wins where they overlap. At (145, 105) the point is
    // past the target's edge at 140 but inside the area, so the area answers.
    EXPECT_EQ(tips.FindTipAt(XPoint(110, 90))->animation, target);
    EXPECT_EQ(tips.FindTipAt(XPoint(145, 105))->animation, nullptr);
    EXPECT_EQ(tips.FindTipAt(XPoint(150, 105)), nullptr) << "right edge excluded";
    // Behind the hit-test floor nothing is found, so the area answers.
    Pane().GetTextAnimationLayer()->SetHitTestFloor(target->GetOrder());
    EXPECT_EQ(tips.FindTipAt(XPoint(110, 90))->animation, nullptr);
}

TEST_F(ToolTipTest, RemovingTheShowingTipHidesItAndForgetsIt) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CTextBox *other = Target(XRect(200, 80, 240, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    tips.AddTip(target, kTipText, 100);
    tips.AddTip(other, kTipText, 100);
    tips.AddRectTip(XRect(0, 0, 10, 10), kTipText, 100);
    CursorTo(110, 90);
    Rest();
    ASSERT_TRUE(tips.IsShown());
    // Returns the number of tips removed. Removal while shown must hide the box and clear the
    // current and held records, since both refer to the tip that is going.
    EXPECT_EQ(tips.RemoveTip(target), 1);
    EXPECT_FALSE(tips.IsShown());
    EXPECT_FALSE(tips.GetTipBox()->IsVisible());
    EXPECT_EQ(tips.GetCurrentTip(), nullptr);
    EXPECT_EQ(tips.GetHeldTip(), nullptr);
    EXPECT_EQ(tips.RemoveTip(target), 0);
    EXPECT_EQ(tips.RemoveTip(nullptr), 0);

    // A held record that is not the current one is forgotten too.
    tips.OnMouseDown(XPoint(210, 90));
    ASSERT_NE(tips.GetHeldTip(), nullptr);
    // Matching goes by rectangle: this removes the tip added for the other box, because its bounds
    // equal the four values given.
    EXPECT_EQ(tips.RemoveRectTip(200, 80, 240, 100), 1);
    EXPECT_EQ(tips.GetHeldTip(), nullptr);
    EXPECT_EQ(tips.RemoveRectTip(0, 0, 10, 10), 1);
    EXPECT_EQ(tips.GetTipCount(), 0);
    // A null animation is ignored rather than stored, so the count stays at 0.
    tips.AddTip(nullptr, kTipText, 100);
    EXPECT_EQ(tips.GetTipCount(), 0);
}

TEST_F(ToolTipTest, AMissingTextShowsTheMissingTextMessage) {
    CTextBox *target = Target(XRect(100, 80, 140, 100));
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    // No text exists under this id, so the box shows a message naming it. The message is longer
    // than the usual tip text, which makes it wrap.
    tips.AddTip(target, 799999, 100);
    CursorTo(110, 90);
    Rest();
    ASSERT_TRUE(tips.IsShown());
    EXPECT_EQ(Text(*tips.GetTipBox()), "Couldn't find text resource #799999");
    // Wrapped at 90 pixels: more than one line, all of the box inside the pane.
    EXPECT_GT(tips.GetTipBox()->GetLineCount(), 1);
    EXPECT_TRUE(Pane().GetLocalBounds().Contains(tips.GetTipBox()->GetBoxBounds()));
}

// The area gets the tip, and the cursor point is what the box must keep clear of.
struct PlaceCase {
    const char *name;
    XRect area;
    XPoint cursor;
};

TEST_F(ToolTipTest, TheBoxStaysInsideThePaneAndClearOfTheCursor) {
    CToolTipManager tips(kMono, 7, 9, 5);
    tips.CreateTipBox();
    CTTTextBox *box = tips.GetTipBox();
    const XRect pane = Pane().GetLocalBounds();
    const PlaceCase cases[] = {
        {"centred, the cursor far", {150, 100, 170, 120}, {0, 180}},
        {"above the cursor", {150, 100, 170, 120}, {155, 105}},
        {"below the cursor at the top", {150, 0, 170, 10}, {155, 2}},
        {"top-left corner", {0, 0, 10, 10}, {300, 180}},
        {"top-right corner", {310, 0, 320, 10}, {312, 3}},
        {"bottom-left corner", {0, 190, 10, 200}, {3, 192}},
        {"bottom-right corner", {300, 180, 320, 200}, {305, 185}},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        tips.AddRectTip(c.area, kTipText, 100);
        host_.SetMousePosition(c.cursor.x, c.cursor.y);
        // Calls the box directly, so neither timer takes part. The tip is looked up at the middle
        // of its area: (150, 100, 170, 120) gives (160, 110).
        box->ShowTip(*tips.FindTipAt(
            XPoint((c.area.left + c.area.right) / 2, (c.area.top + c.area.bottom) / 2)));
        const XRect placed = box->GetBoxBounds();
        EXPECT_TRUE(pane.Contains(placed)) << placed.left << "," << placed.top;
        // The 20 by 20 square from the cursor's point must stay uncovered, wherever the pane's
        // edges push the box.
        EXPECT_FALSE(placed.Intersects(XRect(c.cursor, XSize(20, 20))))
            << placed.left << "," << placed.top;
        // The first two cases use the same area, so a tip left behind could be found in place of
        // the new one.
        tips.RemoveRectTip(c.area.left, c.area.top, c.area.right, c.area.bottom);
    }

    // The exact places: centred on the target; 10 pixels above the cursor; 30 below its point.
    const int32_t h = box->GetBoxBounds().Height();
    tips.AddRectTip(XRect(150, 100, 170, 120), kTipText, 100);
    tips.AddRectTip(XRect(150, 0, 170, 10), kTipText, 100);
    host_.SetMousePosition(0, 180);
    box->ShowTip(*tips.FindTipAt(XPoint(160, 110)));
    // The box is 100 wide, so centring it on (160, 110) puts its left edge at 160 - 50 = 110 and
    // its top half a height above 110.
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(110, 110 - h / 2));
    host_.SetMousePosition(155, 105);
    box->ShowTip(*tips.FindTipAt(XPoint(160, 110)));
    // Centred, the box would cover the cursor at (155, 105), so it moves up until its bottom edge
    // is at 95, keeping its left edge.
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(110, 105 - 10 - h));
    host_.SetMousePosition(155, 2);
    box->ShowTip(*tips.FindTipAt(XPoint(160, 5)));
    // Above a cursor at y 2 there is no room within the pane, so the box goes below, with its top
    // at 32.
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(110, 2 + 30));
    // A tip given an offset point is anchored at the target's top-left moved by it.
    const XPoint offset(0, 40);
    tips.AddRectTip(XRect(250, 20, 270, 30), kTipText, 100, &offset);
    host_.SetMousePosition(0, 180);
    box->ShowTip(*tips.FindTipAt(XPoint(255, 25)));
    // The anchor is (250, 20) moved by (0, 40), giving (250, 60). The box is centred on that
    // point, not on the area: 250 - 50 = 200 for the left edge and 60 less half the height for the
    // top.
    EXPECT_EQ(box->GetBoxBounds().TopLeft(), XPoint(200, 60 - h / 2));
}

} // namespace
