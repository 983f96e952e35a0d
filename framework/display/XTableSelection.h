#pragma once
// XTableSelection: what an animation table (XBaseAnimationTable) delegates selection to: which
// cells are selected, and what a click, a Shift-click, a Control-click, a triple click and the
// arrow keys do. Shift and Control count only for a selection that allows several cells. The
// table owns its selection; every change of the table's dimensions clears it.

#include "framework/core/XEvent.h"
#include "framework/core/XPoint.h"

#include <cstdint>

class XBaseAnimationTable;

class XTableSelection {
public:
    XTableSelection(XBaseAnimationTable *table, int32_t multiple);
    virtual ~XTableSelection();
    XTableSelection(const XTableSelection &) = delete;
    XTableSelection &operator=(const XTableSelection &) = delete;

    virtual bool HasSelection() const = 0;
    virtual bool HasSingleSelection() const = 0;
    virtual bool IsSelected(const XPoint &cell) const = 0;
    virtual void SelectAll(bool select, bool redraw) = 0;
    // Only for a press on a cell: a single click tracks, a triple click selects the row, any
    // other count changes nothing and answers 0.
    virtual int HandleMouseDown(const XEvent &event);
    // The arrow keys; 0 for any other key.
    virtual int HandleKey(const XEvent &event);
    virtual void DimensionsChanged(const XPoint &dims) = 0;
    virtual int TrackClick(const XPoint &cell, bool extend, bool toggle, const XEvent &event) = 0;
    virtual int SelectRow(int32_t row, bool extend, bool toggle, const XEvent &event) = 0;
    virtual int HandleArrowKey(uint32_t key, bool extend, const XEvent &event) = 0;
    virtual bool IsValidCell(const XPoint &cell) const;

    XBaseAnimationTable *GetTable() const { return table_; }
    bool IsMultiple() const { return multiple_ != 0; }

protected:
    XBaseAnimationTable *table_;
    int32_t multiple_;
};
