/*
 * Checks a list box of text rows: selecting by mouse and keyboard, type-ahead search, scrolling
 * together with its scroll bar, removing rows and streaming. A press or key changes the set of
 * selected rows and, where needed, the top row, and the box sends its commands to the panel. The
 * top row and the scroll bar's value are kept equal in both directions. Most expectations are
 * written in terms of the number of visible rows, which depends on the font's height.
 */
#include "framework/controls/XStringListBox.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XTracker.h"
#include "tests/framework/controls/RangedControlTestSupport.h"

#include <string>

namespace {

using namespace rangedtest;

// The box sends 'LSTS' when a press selects a row and 'LSTD' for a double click.
constexpr int32_t kLsts = static_cast<int32_t>(MakeFourCharCode("LSTS"));
constexpr int32_t kLstd = static_cast<int32_t>(MakeFourCharCode("LSTD"));

// Builds a key press in the form the box receives. The key code and the character are separate,
// because the box treats a typed character as search text and other keys as movement; the time
// decides whether a character continues a prefix.
XEvent KeyEvent(uint32_t key, int32_t character, uint32_t when, bool shift = false,
                bool control = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.wParam = key;
    event.charCode = character;
    event.when = when;
    event.shiftState = shift ? 1 : 0;
    event.controlState = control ? 1 : 0;
    // The conversion comes last because it works from the fields filled in above.
    return event.KeyForm();
}

class XStringListBoxTest : public RangedScene {
protected:
    // The current target is shared beyond a single test, so it is dropped before the scene with
    // the box is torn down.
    void TearDown() override {
        XCmdTarget::SwitchTarget(nullptr);
        RangedScene::TearDown();
    }
    // The eight default names are in alphabetical order, which the type-ahead test relies on, and
    // take rows 0 to 7.
    XStringListBox *MakeBox(bool multiple, bool scrollBar,
                            std::vector<std::string> names = {"Alice", "Bea", "Ben", "Bob", "Carl",
                                                              "Dora", "Eve", "Finn"}) {
        const XTextSpec style(XFontSpec("Arial", 8, 0), XRGBColor(0, 0, 0));
        auto *box = new XStringListBox(MakeFourCharCode("LIST"), panel_,
                                       XRect(0, 0, kPaneWidth, kPaneHeight), true, multiple, style,
                                       scrollBar);
        box->CreateScrollBar();
        for (const std::string &name : names) {
            box->AddItem(XString(name.c_str()), true);
        }
        return box;
    }
    // Gives a point inside the row, halfway down. The box starts at the panel's corner, so its own
    // coordinates also serve for the mouse calls.
    static XPoint RowPoint(XStringListBox *box, int32_t row) {
        const XRect r = box->RowRect(row);
        return {r.left + 5, (r.top + r.bottom) / 2};
    }
    // Lists the selected rows in ascending order whatever order they were selected in, so tests
    // can compare with a sorted list.
    std::vector<int32_t> Selected(XStringListBox *box) const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < box->GetItemCount(); ++i) {
            if (box->IsItemSelected(i)) {
                out.push_back(i);
            }
        }
        return out;
    }
    // Calls the box directly, so these keys reach it without it being the current target. A
    // character of 0 keeps them out of the type-ahead.
    void Key(XStringListBox *box, uint32_t key, bool shift = false, bool control = false) {
        XEvent event = KeyEvent(key, 0, 0, shift, control);
        box->HandleKeyDown(&event);
    }
};

TEST_F(XStringListBoxTest, FirstPressTakesTheFocusThenPressesSelect) {
    auto *box = MakeBox(false, false);
    // Without a row height the points below would not fall on different rows, so the test stops
    // here.
    ASSERT_GT(box->GetRowHeight(), 0);
    ASSERT_GE(box->VisibleRows(), 3);
    Click(RowPoint(box, 1));
    EXPECT_TRUE(box->IsCurrentTarget());
    EXPECT_TRUE(Selected(box).empty());
    Click(RowPoint(box, 1));
    EXPECT_EQ(Selected(box), std::vector<int32_t>{1});
    // One command after two clicks: the click that took the focus sent none.
    EXPECT_EQ(panel_->commands, std::vector<int32_t>{kLsts});

    // A double click on the selected row sends 'LSTD' and starts nothing.
    XEvent second = Mouse(platform::WM_LBUTTONDOWN, RowPoint(box, 1));
    second.clickCount = 2;
    window_.MouseDown(second);
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    Up(RowPoint(box, 1));
    EXPECT_EQ(panel_->commands.back(), kLstd);

    // Without multiple selection Shift and Control select just the row.
    DownWith(RowPoint(box, 3), true, true);
    UpWith(RowPoint(box, 3), true, true);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{3});
}

TEST_F(XStringListBoxTest, ShiftExtendsFromTheRunsFarEndAndControlToggles) {
    auto *box = MakeBox(true, false);
    // Makes the box the target beforehand, so that the first click already selects instead of just
    // taking the focus.
    XCmdTarget::SwitchTarget(box);
    Click(RowPoint(box, 2));
    DownWith(RowPoint(box, 0), true, false);
    UpWith(RowPoint(box, 0), true, false);
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{0, 1, 2}));
    // The run 0-2 extends from its far end (0) to row 3.
    DownWith(RowPoint(box, 3), true, false);
    UpWith(RowPoint(box, 3), true, false);
    // Had the extension started from row 2, where the first click fell, rows 0 and 1 would be
    // lost.
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{0, 1, 2, 3}));
    // Control takes row 1 out of the run, which leaves a gap and so no single run for the next
    // Shift press to extend.
    DownWith(RowPoint(box, 1), false, true);
    UpWith(RowPoint(box, 1), false, true);
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{0, 2, 3}));
    // A broken selection is cleared by the next press.
    DownWith(RowPoint(box, 3), true, false);
    UpWith(RowPoint(box, 3), true, false);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{3});
    // Dragging selects the row under the mouse.
    Down(RowPoint(box, 0));
    // Even with multiple selection a plain drag moves the selection instead of growing it: row 0
    // is dropped on the way.
    Move(RowPoint(box, 2));
    Up(RowPoint(box, 2));
    EXPECT_EQ(Selected(box), std::vector<int32_t>{2});
}

TEST_F(XStringListBoxTest, ArrowsMoveAndExtendTheSelectionAndScrollIt) {
    auto *box = MakeBox(true, true);
    const int32_t visible = box->VisibleRows();
    // The scrolling checks need more rows than fit, or the top row could never leave 0.
    ASSERT_LT(visible, box->GetItemCount());
    Key(box, 40); // Down without a selection: the first row
    EXPECT_EQ(Selected(box), std::vector<int32_t>{0});
    Key(box, 40, true);
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{0, 1}));
    // Without Shift the run 0-1 collapses to the row after its end, row 2.
    Key(box, 40);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{2});
    Key(box, 40, false, true); // Control: the last row, scrolled into view
    EXPECT_EQ(Selected(box), std::vector<int32_t>{7});
    // The view moves no further than needed to show the last row at the bottom, so with five
    // visible rows the top would be 3.
    EXPECT_EQ(box->GetTop(), 8 - visible);
    EXPECT_EQ(box->GetScrollBar()->GetValue(), box->GetTop());
    Key(box, 38);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{6});
    // Shift and Control with Up extend from row 6 through the first row, which makes seven rows,
    // and scroll the view to the top.
    Key(box, 38, true, true);
    EXPECT_EQ(Selected(box).size(), 7u);
    EXPECT_EQ(box->GetTop(), 0);
    Key(box, 34); // Page Down moves the view only
    // A page is the visible rows less one, limited by the last possible top. With five visible
    // rows that is the smaller of 4 and 3, so 3.
    EXPECT_EQ(box->GetTop(), std::min(visible - 1, 8 - visible));
    EXPECT_EQ(Selected(box).size(), 7u);
    // Home, like Page Down, moves the view.
    Key(box, 36);
    EXPECT_EQ(box->GetTop(), 0);

    // The scroll bar moves the list.
    box->GetScrollBar()->ProcessCommand(static_cast<int32_t>(MakeFourCharCode("ScDn")), nullptr);
    EXPECT_EQ(box->GetTop(), 1);
}

TEST_F(XStringListBoxTest, ArrowsStopAtTheEndsAndWithoutASelectionStartAtTheOtherEnd) {
    auto *box = MakeBox(true, true);
    Key(box, 38); // Up without a selection: the last row
    EXPECT_EQ(Selected(box), std::vector<int32_t>{7});
    // On the last row Down has nowhere to go and keeps the selection instead of clearing it or
    // wrapping round.
    Key(box, 40);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{7});
    Key(box, 38, false, true); // Control: the first row
    EXPECT_EQ(Selected(box), std::vector<int32_t>{0});
    // Up at the first row changes nothing, with or without Shift.
    Key(box, 38);
    Key(box, 38, true);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{0});
    // Moves to row 1 first, so the extension that follows must leave row 0 out.
    Key(box, 40);
    Key(box, 40, true, true); // Shift and Control: through the last row
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    Key(box, 40, true);
    EXPECT_EQ(Selected(box), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(box->GetTop(), 8 - box->VisibleRows());
}

TEST_F(XStringListBoxTest, TypeAheadBuildsAPrefixWhileKeysComeQuickly) {
    auto *box = MakeBox(false, false);
    // Sends one character at a given time in milliseconds; the gap to the previous one decides
    // between a longer prefix and a new one.
    auto type = [&](int32_t c, uint32_t when) {
        XEvent event = KeyEvent(static_cast<uint32_t>(c), c, when);
        return box->HandleKeyDown(&event);
    };
    type('b', 1000);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{1});
    // The prefix is now "BE", which Bea still matches, so the selection stays on row 1.
    type('e', 1100);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{1});
    type('n', 1200);
    // The prefix is kept in capitals, so lower-case typing still finds names in mixed case.
    EXPECT_EQ(box->GetPrefix(), XString("BEN"));
    EXPECT_EQ(Selected(box), std::vector<int32_t>{2});
    // A gap of 100 ms continued the prefix, while 333 ms starts again with "O" alone.
    type('o', 1533);                                   // 333 ms later: a new prefix
    EXPECT_EQ(Selected(box), std::vector<int32_t>{7}); // nothing at or after "O": the last
    // After 467 ms the prefix is "C", and Carl in row 4 is the first match.
    type('c', 2000);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{4});
    // A character of 128 or above is the list's own key: here Up.
    XEvent high = KeyEvent(38, 200, 2100);
    // The result 1 says the box used the key, and Up moves the selection from row 4 to 3.
    EXPECT_EQ(box->HandleKeyDown(&high), 1);
    EXPECT_EQ(Selected(box), std::vector<int32_t>{3});
}

TEST_F(XStringListBoxTest, RemovingSelectedRowsAtTheEndPullsTheViewBack) {
    auto *box = MakeBox(true, true);
    const int32_t visible = box->VisibleRows();
    box->ScrollToRow(7);
    const int32_t top = box->GetTop();
    // The view has to start away from the top, or removing rows would have nothing to pull back.
    ASSERT_GT(top, 0);
    box->SetItemSelected(7, 1, true);
    box->SetItemSelected(6, 1, true);
    // Removes both selected rows in one call and leaves six. With five visible rows the last
    // possible top falls from 3 to 1, and the bar's maximum with it.
    box->RemoveSelected(true);
    EXPECT_EQ(box->GetItemCount(), 6);
    // The limit of 0 covers a box in which all six remaining rows fit.
    EXPECT_EQ(box->GetTop(), std::max(6 - visible, 0));
    EXPECT_EQ(box->GetScrollBar()->GetMaximum(), std::max(6 - visible, 0));
}

TEST_F(XStringListBoxTest, RoundTripsAsVersionTwoWithItsScrollBar) {
    XStringListBox::InstallStockClasses();
    XScrollBar::InstallStockClasses();
    XRepeaterButton::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();
    auto *box = MakeBox(true, true);
    // Turns the frame off because a box is framed when its record says nothing, so just an
    // unframed one shows that the flag was stored.
    box->SetFramed(0, false);

    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, *box);
    XInHandleStream in(out.GetHandle());
    auto object = XReanimator::Get().ReadObject(in);
    // Reading must use up the whole record; bytes left over would mean that writer and reader
    // disagree on the layout.
    EXPECT_TRUE(in.AtEnd());
    auto *back = dynamic_cast<XStringListBox *>(object.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetClassCode(), MakeFourCharCode("StLb"));
    EXPECT_EQ(back->GetVersion(), 2);
    EXPECT_TRUE(back->IsMultiple());
    EXPECT_TRUE(back->IsTypeAhead());
    EXPECT_FALSE(back->IsFramed());
    EXPECT_TRUE(back->WantsScrollBar());
    ASSERT_NE(back->GetScrollBar(), nullptr);
    // A single child shows that the scroll bar was restored from the stream and not created a
    // second time beside it.
    EXPECT_EQ(back->GetChildCount(), 1);
    EXPECT_EQ(back->GetRowHeight(), box->GetRowHeight());
    EXPECT_EQ(back->GetTextSpec().GetFont(), box->GetTextSpec().GetFont());
    EXPECT_EQ(back->GetTextSpec().GetReserved(), 1);

    // A version 1 record has no framed flag: the box stays framed.
    XOutHandleStream old;
    // Writes the older record by hand. It starts with the class code and the version, and the
    // fields must follow in the order and with the widths the reader expects, since nothing in the
    // record names them.
    old.WriteULong(MakeFourCharCode("StLb"));
    old.WriteLong(1);
    old.WriteULong(7);
    old.WriteRect(XRect(0, 0, 80, 60));
    old.WriteBool(true);
    old.WriteBool(true);
    old.WriteLong(0); // no children
    old.WriteBool(true);
    old.WriteBool(false);
    old.WriteBool(false);
    old.WriteBool(false);
    // Borrows the text style of the box above, so this part of the record has the same form as a
    // written one.
    WriteTextSpec(old, box->GetTextSpec());
    old.WriteLong(4);
    XInHandleStream oldIn(old.GetHandle());
    auto oldObject = XReanimator::Get().ReadObject(oldIn);
    auto *oldBox = dynamic_cast<XStringListBox *>(oldObject.get());
    ASSERT_NE(oldBox, nullptr);
    EXPECT_TRUE(oldBox->IsFramed());
    EXPECT_FALSE(oldBox->IsTypeAhead());
    // The record has no children, and reading it does not create a scroll bar in their place.
    EXPECT_EQ(oldBox->GetScrollBar(), nullptr);
}

} // namespace
