/*
 * Keeps a vector of items with a selected flag each, draws the rows that fit from top_ on, and
 * turns presses and keys into changes of selection or of top_. Insertions and removals pass
 * through the ItemInserted, ItemRemoving and ItemRemoved hooks, which adjust top_ and the scroll
 * bar before the changed rows are damaged. Selection changes end in SelectionChanged, which sends
 * the command to the owner. The scroll bar and the box update each other through UpdateScrollBar
 * and ListenToMessage. CreateScrollBar is a separate step after construction, and rowHeight_ must
 * be set above 0 before any row can show.
 */
#include "framework/controls/XListBox.h"

#include "framework/controls/XScrollBarSlider.h"
#include "framework/controls/XWinScrollBar.h"
#include "framework/controls/ZListBoxTracker.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XString.h"
#include "framework/display/XCursorSaver.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstdlib>

template <class T>
XListBox<T>::XListBox(uint32_t id, XPane *parent, const XRect &bounds, const XRGBColor &hiliteColor,
                      bool multiple, bool wantsScrollBar)
    : XPane(id, parent, bounds), hiliteColor_(hiliteColor), multiple_(multiple ? 1 : 0),
      wantsScrollBar_(wantsScrollBar ? 1 : 0) {
    version_ = kStreamVersion;
}

template <class T>
XListBox<T>::XListBox(uint32_t id, XPane *parent, const XRect &bounds, bool multiple,
                      bool wantsScrollBar)
    : XListBox(id, parent, bounds, GetHighlightColor(), multiple, wantsScrollBar) {}

// The base constructor consumes the pane's part of the stream first; ReadListFields then continues
// from there, in the order WriteTo uses.
template <class T> XListBox<T>::XListBox(XInStream *stream) : XPane(stream) {
    hiliteColor_ = GetHighlightColor();
    if (stream != nullptr) {
        ReadListFields(*stream);
    }
    version_ = kStreamVersion;
}

template <class T> XListBox<T>::~XListBox() = default;

template <class T> void XListBox<T>::ReadListFields(XInStream &stream) {
    const int32_t version = version_;
    focusMark_ = stream.ReadBool() ? 1 : 0;
    multiple_ = stream.ReadBool() ? 1 : 0;
    wantsScrollBar_ = stream.ReadBool() ? 1 : 0;
    framed_ = 1;
    // A version 1 stream holds no framed flag; reading one would consume bytes that belong to
    // whatever follows, so the default of 1 stands.
    if (version > 1) {
        framed_ = stream.ReadBool() ? 1 : 0;
    }
    // The bar is looked up among the panes rather than read here; the pointer becomes null when
    // there is no such pane or it is not an XScrollBar.
    scrollBar_ = dynamic_cast<XScrollBar *>(FindByID(kScrollBarId));
    // Everything is held now, so a write gives the current form.
    version_ = kStreamVersion;
}

template <class T> void XListBox<T>::ReadFrom(XInStream &stream) {
    XPane::ReadFrom(stream);
    ReadListFields(stream);
}

template <class T> void XListBox<T>::WriteTo(XOutStream &stream) const {
    XPane::WriteTo(stream);
    stream.WriteBool(focusMark_ != 0);
    stream.WriteBool(multiple_ != 0);
    // Writes whether a bar exists at this moment, not wantsScrollBar_; on reading, the value lands
    // in wantsScrollBar_.
    stream.WriteBool(scrollBar_ != nullptr);
    stream.WriteBool(framed_ != 0);
}

template <class T> void XListBox<T>::BecomeTarget(XCmdTarget *previous) {
    XPane::BecomeTarget(previous);
    if (focusMark_ != 0) {
        Invalidate(1);
    }
}

// Never refuses. The damage is needed because DrawContent draws the focus frame and the selection
// differently once the box is no longer the current target.
template <class T> int XListBox<T>::CanResign(XCmdTarget *) {
    if (focusMark_ != 0) {
        Invalidate(1);
    }
    return 1;
}

template <class T> int32_t XListBox<T>::ScrollBarWidth() const {
    return scrollBar_ != nullptr ? scrollBar_->BoundsWidth() : 0;
}

template <class T> XRect XListBox<T>::ListArea() const {
    XRect area = GetLocalBounds();
    area.Inset(3, 3);
    area.right -= ScrollBarWidth();
    return area;
}

template <class T> XRect XListBox<T>::InnerRect() const {
    XRect inner = GetLocalBounds();
    inner.Inset(5, 5);
    return inner;
}

// With no inset beyond the usual ones the list area's top is 3, so for rows 16 high and top_ 5,
// row 7 covers 37 to 53. Rows out of view get a rectangle outside the list, which callers clip.
template <class T> XRect XListBox<T>::RowRect(int32_t row) const {
    XRect rect = ListArea();
    rect.Inset(2, 2);
    rect.top = ListArea().top + 2 + (row - top_) * rowHeight_;
    rect.bottom = rect.top + rowHeight_;
    return rect;
}

template <class T> int32_t XListBox<T>::RowAt(const XPoint &point) const {
    const XRect inner = InnerRect();
    if (!inner.Contains(point) || inner.Height() <= 0) {
        return -1;
    }
    // Shares the inner height out evenly among the visible rows. With 6 visible rows, an inner
    // height of 100 and y 25, 6 * 20 / 100 gives 1, the second row in view. The result may lie
    // past the last item, so callers must compare it with GetItemCount.
    return std::max(top_ + VisibleRows() * (point.y - 5) / inner.Height(), 0);
}

template <class T> void XListBox<T>::InvalidateRow(int32_t row) {
    XRect damage = RowRect(row);
    XRect clip = InnerRect();
    clip.right -= ScrollBarWidth();
    // A row scrolled out of view leaves an empty intersection, so callers may pass any row without
    // checking that it shows.
    damage &= clip;
    if (!damage.IsEmpty()) {
        InvalidateRect(damage, 1);
    }
}

template <class T> void XListBox<T>::InvalidateFrom(int32_t row) {
    XRect clip = InnerRect();
    clip.right -= ScrollBarWidth();
    XRect damage = clip;
    // A row above the view is clamped to the top of the list. The damage runs to the bottom, past
    // the last item, so that rows which moved up or vanished are wiped as well.
    damage.top = std::max(RowRect(row).top, clip.top);
    if (!damage.IsEmpty()) {
        InvalidateRect(damage, 1);
    }
}

// Counts whole rows; a partly fitting one is left out. The 10 is the inset of 5 at top and bottom,
// so a box 110 high with rows 16 high shows 100 / 16 = 6. Until a row height is set the answer is
// 0, which also avoids a division by zero.
template <class T> int32_t XListBox<T>::VisibleRows() const {
    if (rowHeight_ <= 0) {
        return 0;
    }
    return std::max(BoundsHeight() - 10, 0) / rowHeight_;
}

// Takes the value as given; callers limit it to the valid range first. top_ is stored before the
// bar is updated, so a message echoing this value back finds nothing to change in ListenToMessage.
template <class T> void XListBox<T>::SetTop(int32_t top) {
    if (top == top_) {
        return;
    }
    top_ = top;
    UpdateScrollBar();
    InvalidateFrom(top_);
}

template <class T> void XListBox<T>::UpdateScrollBar() {
    if (scrollBar_ == nullptr) {
        return;
    }
    const int32_t visible = VisibleRows();
    // The maximum is the highest useful top row, not the last item: 20 items with 6 visible give
    // 14.
    scrollBar_->SetRange(scrollBar_->GetMinimum(), std::max(GetItemCount() - visible, 0), true);
    scrollBar_->SetValue(top_, true);
    scrollBar_->SetTotal(GetItemCount());
    scrollBar_->SetPageSize(visible);
}

template <class T> void XListBox<T>::ListenToMessage(SScrollBarMesg &message) {
    // Does not call UpdateScrollBar, since the bar is the source of the value.
    if (message.value != top_) {
        top_ = message.value;
        InvalidateFrom(top_);
    }
}

// MakeScrollBar is virtual, so a call from the constructor would miss a derived class's override;
// hence this separate step. A bar already found by ReadListFields is not made again, but it still
// needs the listener and the current range.
template <class T> void XListBox<T>::CreateScrollBar() {
    busy_ = 1;
    if (wantsScrollBar_ != 0 && scrollBar_ == nullptr) {
        XRect rect = GetLocalBounds();
        rect.Inset(3, 3);
        scrollBar_ = MakeScrollBar(kScrollBarId, rect);
        scrollBar_->Build();
    }
    if (scrollBar_ != nullptr) {
        scrollBar_->AddListener(this);
        UpdateScrollBar();
    }
    scrollBarMade_ = 1;
    busy_ = 0;
}

template <class T> XScrollBar *XListBox<T>::MakeScrollBar(uint32_t id, const XRect &rect) {
    return new XWinScrollBar(id, this, rect, true);
}

template <class T> void XListBox<T>::AddItem(const T &text, bool redraw) {
    // New items start unselected, so adding one sends no selection command.
    items_.push_back(Item{text, 0});
    const int32_t index = GetItemCount() - 1;
    ItemInserted(index);
    if (redraw) {
        InvalidateFrom(index);
    }
}

template <class T> void XListBox<T>::InsertItem(int32_t index, const T &text, bool redraw) {
    // The index must be from 0 to the item count; the count itself appends.
    items_.insert(items_.begin() + index, Item{text, 0});
    ItemInserted(index);
    if (redraw) {
        InvalidateFrom(index);
    }
}

template <class T> void XListBox<T>::SetItem(int32_t index, const T &text, bool redraw) {
    Item &item = items_[static_cast<size_t>(index)];
    // Equal text causes no redraw. Replacing the text leaves the row's selected flag alone.
    if (item.text == text) {
        return;
    }
    item.text = text;
    if (redraw) {
        InvalidateRow(index);
    }
}

template <class T> void XListBox<T>::RemoveItem(int32_t index, bool redraw) {
    if (CanRemove(index) == 0) {
        return;
    }
    // The order matters: ItemRemoving still needs the item in place to read its selected flag,
    // while ItemRemoved needs the reduced count for the scroll bar.
    ItemRemoving(index);
    items_.erase(items_.begin() + index);
    ItemRemoved(index);
    if (redraw) {
        InvalidateFrom(index);
    }
}

template <class T> void XListBox<T>::RemoveSelected(bool redraw) {
    int32_t lowest = -1;
    // Runs from the end so that an erase does not shift the rows still to be visited. With rows 2
    // and 5 selected, 5 goes first, then 2, and one redraw from row 2 covers both.
    for (int32_t i = GetItemCount() - 1; i >= 0; --i) {
        if (items_[static_cast<size_t>(i)].selected != 0 && CanRemove(i) != 0) {
            RemoveItem(i, false);
            lowest = i;
        }
    }
    if (redraw && lowest >= 0) {
        InvalidateFrom(lowest);
    }
}

template <class T> int XListBox<T>::CanRemove(int32_t) {
    return 1;
}

template <class T> void XListBox<T>::ItemInserted(int32_t index) {
    // The count already includes the new row. With 6 visible rows, top_ 5 and an insertion at 3
    // that makes 21 items, top_ becomes 6, where the former row 5 now lies. The last condition
    // leaves appended rows out.
    if (top_ + VisibleRows() - 1 < GetItemCount() && index <= top_ && index < GetItemCount() - 1) {
        // The rows in view stay in view.
        ++top_;
        InvalidateFrom(top_);
    }
    UpdateScrollBar();
}

// Runs before the erase, hence the GetItemCount() - 1 in the loop. With 20 items, 6 visible rows
// and top_ 14, removing row 15 would leave 5 rows from the top, so top_ steps back to 13, from
// where 6 rows remain. The selection command goes out while the item is still in the list.
template <class T> void XListBox<T>::ItemRemoving(int32_t index) {
    if (items_[static_cast<size_t>(index)].selected != 0) {
        items_[static_cast<size_t>(index)].selected = 0;
        SelectionChanged();
    }
    if (index < top_) {
        top_ = std::max(top_ - 1, 0);
        InvalidateFrom(top_);
    }
    // Rows left from the top once this one is gone.
    while (top_ > 0 && GetItemCount() - 1 - top_ < VisibleRows()) {
        --top_;
        InvalidateFrom(top_);
    }
}

template <class T> void XListBox<T>::ItemRemoved(int32_t) {
    UpdateScrollBar();
}

template <class T> int XListBox<T>::HasSelection() const {
    return FirstSelectedIndex() >= 0 ? 1 : 0;
}

template <class T> int XListBox<T>::HasSingleSelection() const {
    const auto count = std::count_if(items_.begin(), items_.end(),
                                     [](const Item &item) { return item.selected != 0; });
    return count == 1 ? 1 : 0;
}

template <class T> int32_t XListBox<T>::FirstSelectedIndex() const {
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        if (items_[static_cast<size_t>(i)].selected != 0) {
            return i;
        }
    }
    return -1;
}

template <class T> int32_t XListBox<T>::LastSelectedIndex() const {
    for (int32_t i = GetItemCount() - 1; i >= 0; --i) {
        if (items_[static_cast<size_t>(i)].selected != 0) {
            return i;
        }
    }
    return -1;
}

template <class T> int XListBox<T>::GetFirstSelected(int32_t &index) const {
    index = FirstSelectedIndex();
    return index >= 0 ? 1 : 0;
}

// Sends at most one selection command, after the loop, when every row holds its new state; nothing
// is sent when no row changed.
template <class T> void XListBox<T>::SetAllSelected(int32_t state, bool redraw) {
    bool changed = false;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        Item &item = items_[static_cast<size_t>(i)];
        if ((item.selected != 0) != (state != 0)) {
            item.selected = state != 0 ? 1 : 0;
            changed = true;
            if (redraw) {
                InvalidateRow(i);
            }
        }
    }
    if (changed) {
        SelectionChanged();
    }
}

// Leaves the other rows alone and does not look at multiple_, so keeping a single selection is up
// to the caller, through SelectOnly.
template <class T> void XListBox<T>::SetItemSelected(int32_t index, int32_t state, bool redraw) {
    Item &item = items_[static_cast<size_t>(index)];
    if ((item.selected != 0) == (state != 0)) {
        return;
    }
    item.selected = state != 0 ? 1 : 0;
    if (redraw) {
        InvalidateRow(index);
    }
    SelectionChanged();
}

// An index that matches no row, such as -1, clears the whole selection. The comparison with want
// relies on the flags being exactly 0 or 1, as the other setters store them.
template <class T> void XListBox<T>::SelectOnly(int32_t index, bool redraw) {
    bool changed = false;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        Item &item = items_[static_cast<size_t>(i)];
        const int32_t want = i == index ? 1 : 0;
        if (item.selected != want) {
            item.selected = want;
            changed = true;
            if (redraw) {
                InvalidateRow(i);
            }
        }
    }
    if (changed) {
        SelectionChanged();
    }
}

// With duplicate texts the first match is taken; without a match the selection and the view stay
// as they are.
template <class T> int XListBox<T>::SelectByText(const T &text, bool redraw) {
    int32_t index = -1;
    if (FindItem(text, index) == 0) {
        return 0;
    }
    SelectOnly(index, redraw);
    ScrollToRow(index);
    return 1;
}

template <class T> void XListBox<T>::SelectionChanged() {
    SendCommand(kSelectionChanged);
}

template <class T> void XListBox<T>::DoubleClicked(int32_t) {
    SendCommand(kDoubleClicked);
}

template <class T>
template <class V>
void XListBox<T>::SetAppearance(V &field, const V &value, bool redraw) {
    if (value == field) {
        return;
    }
    field = value;
    if (redraw) {
        Invalidate(1);
    }
}

template <class T> void XListBox<T>::SetHiliteColor(const XRGBColor &color, bool redraw) {
    SetAppearance(hiliteColor_, color, redraw);
}

template <class T> void XListBox<T>::SetBackColor(const XRGBColor &color, bool redraw) {
    SetAppearance(backColor_, color, redraw);
}

template <class T> void XListBox<T>::SetFramed(int32_t framed, bool redraw) {
    SetAppearance(framed_, framed, redraw);
}

template <class T> void XListBox<T>::SetFocusMark(int32_t focusMark, bool redraw) {
    SetAppearance(focusMark_, focusMark, redraw);
}

template <class T> void XListBox<T>::ScrollToRow(int32_t index) {
    const int32_t visible = VisibleRows();
    if (top_ <= index && index <= top_ + visible - 1) {
        return;
    }
    // Moves the view as little as possible: a row above becomes the top row, a row below becomes
    // the bottom one. With 6 visible rows and top_ 0, row 9 gives a top of 4.
    int32_t top = index < top_ ? index : index - visible + 1;
    // Prevents empty rows at the end: with 20 items, 6 visible rows and top_ 18, asking for row 16
    // would show rows 16 to 21, so the top becomes 14.
    if (top + visible - 1 >= GetItemCount()) {
        top = std::max(GetItemCount() - visible, 0);
    }
    // The top row is never below 0, even for a row -1 asked of an empty list.
    SetTop(std::max(top, 0));
}

template <class T> int XListBox<T>::FindItem(const T &text, int32_t &index) const {
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        if (items_[static_cast<size_t>(i)].text == text) {
            index = i;
            return 1;
        }
    }
    index = -1;
    return 0;
}

template <class T> void XListBox<T>::DrawFocusFrame(XDrawer &drawer) {
    drawer.FrameRect(GetLocalBounds(), kBlack, XPoint(2, 2));
}

template <class T> void XListBox<T>::DrawSelection(XDrawer &drawer, const XRect &rect) {
    if (IsCurrentTarget()) {
        drawer.FillRect(rect, hiliteColor_);
    } else {
        drawer.FrameRect(rect, hiliteColor_, XPoint(1, 1));
    }
}

template <class T> void XListBox<T>::DrawContent(XDrawer &drawer, const XRect *) {
    const bool current = IsCurrentTarget();
    if (focusMark_ != 0 && current) {
        drawer.FrameRect(GetLocalBounds(), backColor_, XPoint(3, 3));
    }
    const XRect area = ListArea();
    drawer.FillRect(area, backColor_);
    // For an empty list this is -1, so the loop below does not run.
    const int32_t last = std::min(top_ + VisibleRows() - 1, GetItemCount() - 1);
    for (int32_t row = top_; row <= last; ++row) {
        const Item &item = items_[static_cast<size_t>(row)];
        const XRect rect = RowRect(row);
        if (item.selected != 0) {
            // Drawn before DrawItem so that the item's text lies over the highlight.
            DrawSelection(drawer, rect);
        }
        DrawItem(drawer, rect, item.text, item.selected);
    }
    if (framed_ != 0) {
        drawer.DrawLine(XPoint(area.left, area.top), XPoint(area.right - 1, area.top), kBlack);
        drawer.DrawLine(XPoint(area.left, area.top), XPoint(area.left, area.bottom - 1), kBlack);
        drawer.DrawLine(XPoint(area.left, area.bottom - 1), XPoint(area.right - 1, area.bottom - 1),
                        kBlack);
        // The three lines above leave the right side open; a box that is not current gets a closed
        // frame instead, with its right edge one column beyond the list area.
        if (!current) {
            XRect wide = area;
            wide.right += 1;
            drawer.FrameRect(wide, kBlack, XPoint(1, 1));
        }
    }
    if (focusMark_ != 0 && current) {
        DrawFocusFrame(drawer);
    }
}

template <class T> int XListBox<T>::WantsMouseMoved() {
    return IsCurrentTarget() ? 1 : XPane::WantsMouseMoved();
}

template <class T> int XListBox<T>::HandleMouseDown(const XEvent &event) {
    if (!IsCurrentTarget()) {
        // The first press only takes the focus.
        XCmdTarget::SwitchTarget(this);
        return 1;
    }
    // Tested before RowAt so that its -1 for a point outside cannot reach IsItemSelected as an
    // index.
    if (!InnerRect().Contains(event.GetWhere())) {
        return 1;
    }
    const int32_t row = RowAt(event.GetWhere());
    if (row >= GetItemCount()) {
        SetAllSelected(0, true);
    } else if (event.GetClickCount() > 1 && IsItemSelected(row)) {
        DoubleClicked(row);
    } else {
        // Made, it is the current tracker; the dispatching pane begins it with this press.
        new ZListBoxTracker<T>(this);
    }
    return 1;
}

template <class T> int XListBox<T>::MouseEnter() {
    if (IsCurrentTarget()) {
        SetCursorById(XCursorID(kArrowCursor));
        return 1;
    }
    return XPane::MouseEnter();
}

template <class T> void XListBox<T>::SetBounds(const XRect &bounds, bool redraw) {
    XPane::SetBounds(bounds, redraw);
    if (scrollBar_ != nullptr) {
        scrollBar_->SetPageSize(VisibleRows());
    }
}

template <class T> int XListBox<T>::HandleKeyDown(XEvent *event) {
    const int32_t count = GetItemCount();
    const int32_t visible = VisibleRows();
    const bool extend = event->IsShiftDown() && multiple_ != 0;
    const bool control = event->IsControlDown();
    switch (event->GetKeyCode()) {
    case platform::VK_PRIOR:
        if (top_ > 0) {
            // Pages by one row less than fits, so that one row stays in view: with 6 visible rows,
            // top 10 becomes 5 and row 10 is now the last one shown. The selection is not touched.
            SetTop(std::max(top_ - (visible - 1), 0));
        }
        return 1;
    case platform::VK_NEXT:
        if (top_ + visible - 1 < count - 1) {
            // With 20 items, 6 visible rows and top_ 10, the step would give 15, but the limit of
            // 14 keeps the last page full.
            SetTop(std::min(top_ + visible - 1, std::max(count - visible, 0)));
        }
        return 1;
    case platform::VK_HOME:
        ScrollToRow(0);
        return 1;
    case platform::VK_END:
        ScrollToRow(count - 1);
        return 1;
    case platform::VK_UP:
    case platform::VK_DOWN: {
        // Up walks from the first selected row towards row 0, down from the last selected row
        // towards the last row; with nothing selected each starts at the other end.
        const bool down = event->GetKeyCode() == platform::VK_DOWN;
        const int32_t step = down ? 1 : -1;
        const int32_t edge = down ? count - 1 : 0;
        const int32_t from = down ? LastSelectedIndex() : FirstSelectedIndex();
        int32_t end = from;
        // On an empty list SelectOnly finds no row to change, and ScrollToRow copes with the
        // resulting 0 or -1.
        if (from < 0) {
            end = down ? 0 : count - 1;
            SelectOnly(end, true);
        } else if (control && extend) {
            // The stop value lies one step beyond the edge so that the edge row is included: from
            // row 2 of 5 downwards, rows 3 and 4 are selected. Each newly selected row sends its
            // own selection command.
            for (int32_t i = from + step; i != edge + step; i += step) {
                SetItemSelected(i, 1, true);
            }
            end = edge;
        } else if (control) {
            end = edge;
            SelectOnly(end, true);
        } else if (from != edge) {
            end = from + step;
            // Extending adds the next row and keeps the others; otherwise the selection moves
            // there. When from is already the edge, the selection stays and the row is merely
            // scrolled into view.
            if (extend) {
                SetItemSelected(end, 1, true);
            } else {
                SelectOnly(end, true);
            }
        }
        ScrollToRow(end);
        return 1;
    }
    default:
        return XPane::HandleKeyDown(event);
    }
}

// The member definitions live in this source file, so a list of another item type needs its own
// instantiation line here, or its users will not link.
template class XListBox<XString>;
