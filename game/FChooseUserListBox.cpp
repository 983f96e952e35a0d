#include "game/FChooseUserListBox.h"

#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "game/ChooseUserDialog.h"

#include <algorithm>
#include <vector>

FChooseUserListBox::FChooseUserListBox(ChooseUserDialog *owner, const XRect &bounds,
                                       const XRGBColor &backColor)
    // The selected row's text in the colour the system pairs with its highlight: the stock
    // choice is black, unreadable on the dark highlight the returning child's row gets.
    : XStringListBox(kChooseUserListId, owner, bounds, GetHighlightColor(),
                     GetSystemHighlightTextColor(), true, false, XTextSpec(), true),
      owner_(owner) {
    SetBackColor(backColor, false);
}

FChooseUserListBox::~FChooseUserListBox() = default;

void FChooseUserListBox::BecomeTarget(XCmdTarget *previous) {
    XStringListBox::BecomeTarget(previous);
    SendCommand(kFocusChangedCommand);
}

int FChooseUserListBox::HandleMouseDown(const XEvent &event) {
    // Coming back from the name field, one press both takes the focus and selects.
    XCmdTarget::SwitchTarget(this);
    return XStringListBox::HandleMouseDown(event);
}

void FChooseUserListBox::SetAllSelected(int32_t, bool) {
    // A press below the last row keeps the child chosen.
}

void FChooseUserListBox::DoubleClicked(int32_t) {
    PostCommand(owner_, ChooseUserDialog::kDoubleClickCommand);
}

XFontSpec FChooseUserListBox::RowFont(const XString &item) const {
    XFontSpec font = GetTextSpec().GetFont();
    const XKidTracker *tracker = GetKidTracker();
    if (tracker != nullptr && ToUpper(item) == ToUpper(tracker->GetGuestName())) {
        font.SetStyle(font.GetStyle() | XFontSpec::kBold);
    }
    return font;
}

XString FChooseUserListBox::RowText(const XString &item, int32_t width) const {
    // Drawn as a C string: nothing past a zero byte is measured or drawn.
    return RowFont(item).FitText(XString(item.CStr()), width, XFontSpec::kFitEllipsisEnd);
}

void FChooseUserListBox::DrawItem(XDrawer &drawer, const XRect &rect, const XString &item,
                                  int32_t selected) {
    const XTextSpec &base = GetTextSpec();
    const XRGBColor color =
        selected != 0 && IsCurrentTarget() ? GetSelectedTextColor() : base.GetColor();
    const XTextSpec style(RowFont(item), color, base.GetFormat(), base.GetReserved());
    drawer.DrawText(RowText(item, rect.Width()).CStr(), rect, style);
}

void FChooseUserListBox::SelectByPrefix(const XString &prefix) {
    // The guest is never a type-ahead target: the walk starts at row 1.
    int32_t found = GetItemCount() > 1 ? GetItemCount() - 1 : 0;
    for (int32_t row = 1; row < GetItemCount(); ++row) {
        if (ToUpper(GetItem(row)).Mid(0, prefix.GetLength()).Compare(prefix) >= 0) {
            found = row;
            break;
        }
    }
    if (GetItemCount() == 0) {
        return;
    }
    SelectOnly(found, false);
    ScrollToRow(found);
    Invalidate(1);
    owner_->RefreshScreen();
}

void FChooseUserListBox::Fill() {
    CreateScrollBar();
    for (int32_t row = GetItemCount() - 1; row >= 0; --row) {
        RemoveItem(row, false);
    }
    const XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr) {
        return;
    }
    const XString guest = tracker->GetGuestName();
    AddItem(guest, false);

    // Each key is the name upper-cased, a line feed, then the name: sorted by bytes, the names
    // come out in case-insensitive order, equal ones upper case first, prefixes first.
    std::vector<XString> keys;
    for (int32_t i = 0; i < tracker->GetUserCount(); ++i) {
        const XString name = tracker->GetUserName(i);
        if (name != guest) {
            keys.push_back(ToUpper(name) + XString("\n") + name);
        }
    }
    std::sort(keys.begin(), keys.end(),
              [](const XString &a, const XString &b) { return a.Compare(b) < 0; });
    for (const XString &key : keys) {
        AddItem(key.Mid(key.Find('\n') + 1), false);
    }

    Invalidate(1);
    const XString current = tracker->HasCurrentUser() != 0 ? tracker->GetCurrentUserName() : guest;
    int32_t row = -1;
    if (FindItem(current, row) != 0) {
        SelectOnly(row, true);
        ScrollToRow(row);
    }
}
