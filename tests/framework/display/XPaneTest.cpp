/*
 * Drives pane trees through reading and writing, hit testing, press dispatch, invalidation, ID
 * search and mouse tracking. Stream tests either go through the process-wide XReanimator, which
 * turns a leading class code into an object, or hand the fields straight to an XPane constructor.
 * Children use their parent's coordinates, so most expected numbers are sums of origins along the
 * parent chain. The tests share gLog and the class registration, both prepared in SetUp, and the
 * window test reads damage back from the headless host.
 */
#include "framework/display/XPane.h"
#include "framework/core/FourCharCode.h"

#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPane = MakeFourCharCode("Pane");

// Shared by all LogPanes, so the order of entries across different panes can be compared. SetUp
// empties it before each test.
std::vector<std::string> gLog;

// A pane that logs its mouse handlers and takes presses when told to.
class LogPane : public XPane {
public:
    LogPane(const char *name, XPane *parent, const XRect &bounds, bool takesPress = false)
        : XPane(0, parent, bounds), name_(name), takesPress_(takesPress) {}

    // The logged point is the one this pane is handed, in its own coordinates. Returning 1 takes
    // the press and ends the climb; 0 passes it to the parent.
    int HandleMouseDown(const XEvent &event) override {
        gLog.push_back(name_ + " down " + std::to_string(event.GetWhere().x) + "," +
                       std::to_string(event.GetWhere().y));
        return takesPress_ ? 1 : 0;
    }
    int MouseEnter() override {
        gLog.push_back(name_ + " enter");
        return 1;
    }
    int MouseLeave() override {
        gLog.push_back(name_ + " leave");
        return 1;
    }
    int WantsMouseMoved() override { return 1; }

private:
    std::string name_;
    bool takesPress_;
};

// One MakeFourCharCode("Pane") record's fields (after its class code).
void WritePaneFields(XOutStream &out, uint32_t id, const XRect &bounds, bool visible,
                     int32_t children) {
    out.WriteLong(1);
    out.WriteULong(id);
    out.WriteRect(bounds);
    out.WriteBool(visible);
    out.WriteBool(false);
    // Only the count is written here. The caller must follow with that many child records, each
    // starting with its class code.
    out.WriteLong(children);
}

class XPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // The registry outlives a single test, so the class is registered only by the first test
        // that finds it absent.
        if (!XReanimator::Get().IsRegistered(kPane)) {
            XReanimator::Get().RegisterClass(kPane, std::make_unique<PaneClassCreatorFunctor>());
        }
    }

    // A root MakeFourCharCode("Pane") record of 200 x 100 holding A (0,0,120,100) and B
    // (60,0,200,100), B holding C (10,10,50,50); `hiddenB` hides B.
    std::unique_ptr<XPane> ReadTree(bool hiddenB) {
        // Records are written depth first: a child's whole subtree comes before its next sibling.
        // The counts 2, 0, 1, 0 alone decide the nesting, so C belongs to B because it follows B's
        // count of 1.
        XOutHandleStream out;
        out.WriteULong(kPane);
        WritePaneFields(out, MakeFourCharCode("ROOT"), {0, 0, 200, 100}, true, 2);
        out.WriteULong(kPane);
        WritePaneFields(out, MakeFourCharCode("A   "), {0, 0, 120, 100}, true, 0);
        out.WriteULong(kPane);
        WritePaneFields(out, MakeFourCharCode("B   "), {60, 0, 200, 100}, !hiddenB, 1);
        out.WriteULong(kPane);
        WritePaneFields(out, MakeFourCharCode("C   "), {10, 10, 50, 50}, true, 0);
        XInHandleStream in(out.GetHandle());
        std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
        // Leftover bytes would mean that the reader and WritePaneFields disagree about the record
        // layout.
        EXPECT_TRUE(in.AtEnd());
        return std::unique_ptr<XPane>(dynamic_cast<XPane *>(object.release()));
    }

    // Records the invalidations. As a fixture member it outlives the panes, which are locals of
    // the test bodies.
    platform::HeadlessHost host_;
};

TEST_F(XPaneTest, TreeReadFromStreamHitTestsTheLaterChildFirst) {
    std::unique_ptr<XPane> root = ReadTree(false);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 2);
    XBasicPane *a = root->FindByID(MakeFourCharCode("A   "));
    XBasicPane *b = root->FindByID(MakeFourCharCode("B   "));
    XBasicPane *c = root->FindByID(MakeFourCharCode("C   "));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c->GetParent(), b);
    EXPECT_EQ(c->GetNextHandler(), b);

    // (90, 50) lies in both A and B: B, later in the list, wins.
    EXPECT_EQ(root->FindPaneAt({90, 50}, nullptr), b);
    // x = 30 lies left of B's edge at 60, so only A contains the point.
    EXPECT_EQ(root->FindPaneAt({30, 50}, nullptr), a);
    // (75, 15) is C's (5, 5).
    EXPECT_EQ(root->FindPaneAt({75, 15}, nullptr), c);
    // The right edge is exclusive: root covers x from 0 to 199.
    EXPECT_EQ(root->FindPaneAt({200, 50}, nullptr), nullptr);
    // C's (10, 10) plus B's (60, 0) gives (70, 10); root adds nothing.
    EXPECT_EQ(c->GetWindowOrigin(), XPoint(70, 10));
    EXPECT_EQ(c->GetOriginIn(root.get()), XPoint(70, 10));
}

TEST_F(XPaneTest, AHiddenAncestorHidesItsSubtreeFromTheSearch) {
    std::unique_ptr<XPane> root = ReadTree(true);
    XBasicPane *c = root->FindByID(MakeFourCharCode("C   "));
    // Hiding B leaves C's own flag alone. IsVisible reports that flag, while IsShown also takes
    // the ancestors into account.
    EXPECT_TRUE(c->IsVisible());
    EXPECT_FALSE(c->IsShown());
    // Under C's point the search finds A now, which B no longer covers.
    EXPECT_EQ(root->FindPaneAt({75, 15}, nullptr), root->FindByID(MakeFourCharCode("A   ")));
    // Only B covers (150, 50) among the children, so with B hidden the search falls back to root
    // itself.
    EXPECT_EQ(root->FindPaneAt({150, 50}, nullptr), root.get());
}

TEST_F(XPaneTest, StreamRoundTripReversesTheChildren) {
    XPane root(MakeFourCharCode("ROOT"), nullptr, {0, 0, 100, 100});
    // Constructing a pane with a parent appends it to that parent's list, so A, B and C get
    // indexes 0, 1 and 2.
    new XPane(MakeFourCharCode("A   "), &root, {0, 0, 10, 10});
    new XPane(MakeFourCharCode("B   "), &root, {10, 0, 20, 10});
    new XPane(MakeFourCharCode("C   "), &root, {20, 0, 30, 10});
    root.GetChildAt(1)->Hide();
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, root);

    XInHandleStream in(out.GetHandle());
    std::unique_ptr<XStreamable> object = XReanimator::Get().ReadObject(in);
    auto *copy = dynamic_cast<XPane *>(object.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 3);
    // The reversal matters for overlapping siblings: the search prefers the later child, so a copy
    // can answer a hit differently from its source.
    EXPECT_EQ(copy->GetChildAt(0)->GetID(), MakeFourCharCode("C   "));
    EXPECT_EQ(copy->GetChildAt(1)->GetID(), MakeFourCharCode("B   "));
    EXPECT_EQ(copy->GetChildAt(2)->GetID(), MakeFourCharCode("A   "));
    EXPECT_EQ(copy->GetChildAt(0)->GetBounds(), XRect(20, 0, 30, 10));
    // B is the middle of three and keeps index 1 either way, so this checks the stored flag and
    // not the order.
    EXPECT_FALSE(copy->GetChildAt(1)->IsVisible());
    EXPECT_EQ(copy->GetBounds(), XRect(0, 0, 100, 100));
}

TEST_F(XPaneTest, UnknownClassCodeOrBrokenStreamIsRefused) {
    XOutHandleStream out;
    // No class code comes first, because the XPane constructor starts at the fields; ReadObject is
    // what consumes the code.
    WritePaneFields(out, MakeFourCharCode("ROOT"), {0, 0, 10, 10}, true, 2);
    out.WriteULong(kPane);
    WritePaneFields(out, MakeFourCharCode("A   "), {0, 0, 5, 5}, true, 0);
    // The second promised child has an unregistered code, so the failure comes after A has been
    // read. Since it leaves a constructor, ~XPane does not run for the half-built root.
    out.WriteULong(MakeFourCharCode("Zzzz"));
    out.WriteLong(1);
    XInHandleStream in(out.GetHandle());
    EXPECT_THROW(XPane pane(&in), XDomainException);

    // A count that promises more children than the stream holds ends with the stream's error.
    XOutHandleStream shortOut;
    // Three children are promised and none follow, so reading the first child's class code already
    // runs past the end.
    WritePaneFields(shortOut, MakeFourCharCode("ROOT"), {0, 0, 10, 10}, true, 3);
    XInHandleStream shortIn(shortOut.GetHandle());
    EXPECT_THROW(XPane pane(&shortIn), XRangeException);
}

TEST_F(XPaneTest, UnhandledPressClimbsToTheParentInItsCoordinates) {
    LogPane root("root", nullptr, {0, 0, 200, 200}, true);
    LogPane *middle = new LogPane("middle", &root, {20, 30, 120, 130});
    LogPane *leaf = new LogPane("leaf", middle, {5, 5, 50, 50});
    XEvent press = XEvent().MouseForm();
    press.SetWhere({1, 2});
    // Each step up adds the pane's origin: (1, 2) + (5, 5) = (6, 7) in middle, then + (20, 30) =
    // (26, 37) in root. Root takes the press, and its 1 comes back through the whole climb.
    EXPECT_EQ(leaf->DispatchMouseDown(press), 1);
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"leaf down 1,2", "middle down 6,7", "root down 26,37"}));

    // A hidden pane does not handle, but the press still climbs.
    gLog.clear();
    middle->Hide();
    // Leaf is silent too, since its parent is hidden. The same event gives root (26, 37) again, so
    // the first dispatch left its point unchanged.
    EXPECT_EQ(leaf->DispatchMouseDown(press), 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"root down 26,37"}));
}

TEST_F(XPaneTest, InvalidationClimbsIntoTheWindowWithoutErasing) {
    XWindow window;
    XTopPane top(MakeFourCharCode("TopP"), &window, {0, 0, 640, 480});
    EXPECT_EQ(window.GetTopPane(), &top);
    XPane *panel = new XPane(MakeFourCharCode("PANL"), &top, {100, 50, 300, 250});
    XPane *box = new XPane(MakeFourCharCode("BOX "), panel, {10, 20, 60, 70});
    // Building the tree may itself record damage; clearing it lets the counts below cover only the
    // calls under test.
    host_.ClearInvalidations();

    // Box sits at (100 + 10, 50 + 20) = (110, 70) in the window. The rectangle would start at 105
    // but is clipped to box's left edge, leaving 110 to 130.
    box->InvalidateRect({-5, 0, 20, 10}, 1);
    ASSERT_EQ(host_.GetInvalidations().size(), 1u);
    const platform::IntRect r = host_.GetInvalidations()[0];
    EXPECT_EQ(XRect(r.left, r.top, r.right, r.bottom), XRect(110, 70, 130, 80));

    // Hiding damages the area while still shown; showing again sets the flag first.
    host_.ClearInvalidations();
    panel->Hide();
    // Adds no entry because the parent is hidden; the two entries come from Hide and Show.
    box->Invalidate(0);
    panel->Show();
    ASSERT_EQ(host_.GetInvalidations().size(), 2u);
    EXPECT_EQ(host_.GetInvalidations()[1].left, 100);

    // SetBounds damages the old and the new area only when asked.
    host_.ClearInvalidations();
    box->MoveTo({0, 0}, false);
    EXPECT_TRUE(host_.GetInvalidations().empty());
    // Panel starts at x = 100, so the old area is at 100 + 0 and the new one at 100 + 30.
    box->MoveTo({30, 30}, true);
    ASSERT_EQ(host_.GetInvalidations().size(), 2u);
    EXPECT_EQ(host_.GetInvalidations()[0].left, 100);
    EXPECT_EQ(host_.GetInvalidations()[1].left, 130);

    // Deleting a pane damages its area.
    host_.ClearInvalidations();
    // Panel must drop the child here, or its list would keep a dangling pointer.
    delete box;
    EXPECT_EQ(panel->GetChildCount(), 0);
    EXPECT_EQ(host_.GetInvalidations().size(), 1u);
}

TEST_F(XPaneTest, FindByIDSearchesAPaneBeforeItsChildrenAndTheLastChildFirst) {
    XPane root(MakeFourCharCode("ROOT"), nullptr, {0, 0, 100, 100});
    XPane *first = new XPane(MakeFourCharCode("X   "), &root, {0, 0, 10, 10});
    XPane *second = new XPane(MakeFourCharCode("Y   "), &root, {0, 0, 10, 10});
    XPane *deep = new XPane(MakeFourCharCode("X   "), second, {0, 0, 5, 5});
    // Second is searched before first, and its subtree holds a match, so the deeper pane wins over
    // the direct child.
    EXPECT_EQ(root.FindByID(MakeFourCharCode("X   ")), deep);
    EXPECT_EQ(first->FindByID(MakeFourCharCode("X   ")), first);
    EXPECT_EQ(root.FindByID(MakeFourCharCode("Q   ")), nullptr);
    EXPECT_EQ(root.IndexOfChild(second), 1);
    // Only direct children count; a grandchild gives -1.
    EXPECT_EQ(root.IndexOfChild(deep), -1);
}

TEST_F(XPaneTest, PaneUnderMouseChangesOnlyOnceAndIsClearedWhenThePaneDies) {
    LogPane root("root", nullptr, {0, 0, 100, 100});
    LogPane *a = new LogPane("a", &root, {0, 0, 10, 10});
    XBasicPane::SetPaneUnderMouse(a);
    // Repeating the current pane logs nothing. On a real change the old pane's leave comes before
    // the new pane's enter.
    XBasicPane::SetPaneUnderMouse(a);
    XBasicPane::SetPaneUnderMouse(&root);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a enter", "a leave", "root enter"}));
    XBasicPane::SetPaneUnderMouse(a);
    delete a;
    EXPECT_EQ(XBasicPane::GetPaneUnderMouse(), nullptr);
    // The pointer is static and would carry over into later tests, so it is reset even if the
    // check above failed.
    XBasicPane::SetPaneUnderMouse(nullptr);
}

} // namespace
