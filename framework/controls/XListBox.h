#pragma once
// XListBox<T>: a pane showing a vertical list of items, one per row, with single or multiple
// selection, an optional vertical scroll bar ('SCRL', a Windows-look bar at the right) and
// keyboard navigation while it is the current command target. The one instance is
// XListBox<XString>; XStringListBox draws its rows and adds type-ahead.
//
// The box tells its owner about changes by sending commands from itself up the command chain:
// 'LSTS' once for every change of a row's selection, 'LSTD' for a double click on a selected
// row.
//
// Geometry: the list area is the local bounds inset by 3, less the scroll bar's width. Row r
// (r >= top) starts 2 pixels further in, at (list top + 2) + (r - top) x row height. Presses
// count only inside the local bounds inset by 5, where the row is top + visible x (y - 5) /
// inner height. The box keeps its top row so that no empty rows show below the last item while
// the top is above 0 and the scroll bar's value equals the top.
//
// Mouse: the first press on a box that is not the current target only makes it current.
// Afterwards a press selects: plain, with Shift (extends from the far end of a single run of
// selected rows; a broken selection is cleared first) or Control (toggles) when multiple
// selection is on; ZListBoxTracker follows the drag and scrolls when it leaves the list.
// Keys: Page Up/Down move the view; Home/End scroll to the ends; Up/Down move or extend the
// selection (Control jumps to the ends whatever `multiple` says).
//
// Stream form (version 2), after the pane's: focus mark, multiple, whether there is a scroll
// bar (the bar itself is a child pane with id 'SCRL'), framed (read only from version 2 on).
// The colours are not stored.

#include "framework/controls/XScrollBar.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/ZBaseBroadcaster.h"
#include "framework/display/XPane.h"

#include <cstdint>
#include <vector>

template <class T> class ZListBoxTracker;

template <class T> class XListBox : public XPane, public XMsgListener<SScrollBarMesg> {
public:
    static constexpr int32_t kStreamVersion = 2;
    static constexpr uint32_t kScrollBarId = MakeFourCharCode("SCRL");
    static constexpr int32_t kSelectionChanged = static_cast<int32_t>(MakeFourCharCode("LSTS"));
    static constexpr int32_t kDoubleClicked = static_cast<int32_t>(MakeFourCharCode("LSTD"));

    struct Item {
        T text;
        int32_t selected = 0;
    };

    XListBox(uint32_t id, XPane *parent, const XRect &bounds, const XRGBColor &hiliteColor,
             bool multiple, bool wantsScrollBar);
    XListBox(uint32_t id, XPane *parent, const XRect &bounds, bool multiple, bool wantsScrollBar);
    explicit XListBox(XInStream *stream);
    ~XListBox() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;

    // Command target.
    int CanBeTarget() override { return 1; }
    void BecomeTarget(XCmdTarget *previous) override;
    int CanResign(XCmdTarget *successor) override;
    int HandleKeyDown(XEvent *event) override;

    // Pane.
    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    int WantsMouseMoved() override;
    int HandleMouseDown(const XEvent &event) override;
    int MouseEnter() override;
    void SetBounds(const XRect &bounds, bool redraw) override;

    void ListenToMessage(SScrollBarMesg &message) override;

    virtual void CreateScrollBar();
    virtual XScrollBar *MakeScrollBar(uint32_t id, const XRect &rect);
    virtual void AddItem(const T &text, bool redraw);
    virtual void SetItem(int32_t index, const T &text, bool redraw);
    virtual void InsertItem(int32_t index, const T &text, bool redraw);
    virtual void RemoveItem(int32_t index, bool redraw);
    virtual void RemoveSelected(bool redraw);
    virtual int CanRemove(int32_t index);
    virtual void ItemInserted(int32_t index);
    virtual void ItemRemoving(int32_t index);
    virtual void ItemRemoved(int32_t index);
    virtual int HasSelection() const;
    virtual int HasSingleSelection() const;
    virtual int32_t FirstSelectedIndex() const;
    virtual int GetFirstSelected(int32_t &index) const;
    virtual void SetAllSelected(int32_t state, bool redraw);
    virtual void SetItemSelected(int32_t index, int32_t state, bool redraw);
    virtual int SelectByText(const T &text, bool redraw);
    virtual void SelectOnly(int32_t index, bool redraw);
    virtual void SelectionChanged();
    virtual void SetHiliteColor(const XRGBColor &color, bool redraw);
    virtual void SetBackColor(const XRGBColor &color, bool redraw);
    virtual void SetFramed(int32_t framed, bool redraw);
    virtual void SetFocusMark(int32_t focusMark, bool redraw);
    virtual void ScrollToRow(int32_t index);
    virtual int FindItem(const T &text, int32_t &index) const;
    virtual void DoubleClicked(int32_t index);
    virtual void DrawFocusFrame(XDrawer &drawer);
    virtual void DrawSelection(XDrawer &drawer, const XRect &rect);
    virtual void DrawItem(XDrawer &drawer, const XRect &rect, const T &item, int32_t selected) = 0;
    virtual int32_t LastSelectedIndex() const;
    virtual int32_t VisibleRows() const;

    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    const T &GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].text; }
    bool IsItemSelected(int32_t index) const {
        return items_[static_cast<size_t>(index)].selected != 0;
    }
    int32_t GetTop() const { return top_; }
    int16_t GetRowHeight() const { return rowHeight_; }
    bool IsMultiple() const { return multiple_ != 0; }
    bool IsFramed() const { return framed_ != 0; }
    bool HasFocusMark() const { return focusMark_ != 0; }
    bool WantsScrollBar() const { return wantsScrollBar_ != 0; }
    XScrollBar *GetScrollBar() const { return scrollBar_; }
    XRGBColor GetHiliteColor() const { return hiliteColor_; }
    XRGBColor GetBackColor() const { return backColor_; }
    bool IsCurrentTarget() const { return XCmdTarget::GetCurrentTarget() == this; }

    // The row under a local point; -1 outside the inner rectangle.
    int32_t RowAt(const XPoint &point) const;
    // The local bounds inset by 5, where presses count.
    XRect InnerRect() const;
    XRect ListArea() const;
    XRect RowRect(int32_t row) const;
    void InvalidateRow(int32_t row);
    void InvalidateFrom(int32_t row);
    // Moves the top row, updating the scroll bar and damaging the list from there.
    void SetTop(int32_t top);
    void UpdateScrollBar();

protected:
    friend class ZListBoxTracker<T>;

    int32_t ScrollBarWidth() const;

    std::vector<Item> items_;
    int16_t rowHeight_ = 0;
    int32_t top_ = 0;
    XRGBColor hiliteColor_;
    XRGBColor backColor_{255, 255, 255};
    int32_t focusMark_ = 1;
    int32_t framed_ = 1;
    int32_t multiple_ = 0;
    XScrollBar *scrollBar_ = nullptr;
    int32_t wantsScrollBar_ = 0;
    int32_t scrollBarMade_ = 0;
    int32_t busy_ = 0;

private:
    void ReadListFields(XInStream &stream);
    // The appearance setters: a new value is kept and, when asked, the whole box redrawn.
    template <class V> void SetAppearance(V &field, const V &value, bool redraw);
};
