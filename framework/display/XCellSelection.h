#pragma once
// XCellSelection: a table selection that keeps the selected cells as a list, the most recently
// selected first. Presses make one of three cell trackers: Shift extends a range from the end
// of the selection farther from the click, Control toggles each cell the mouse enters, and a
// plain press selects the one cell under the mouse (a press on a selected cell keeps the whole
// selection, so that it can be dragged).
//
// SetCellSelected is the one place the list changes; a derived selection overrides it to be
// told of every change. The walk (StartIteration, IterationDone, GetIterationCell,
// NextIterationCell) goes from the most recent cell; the list must not change during it.

#include "framework/display/XTableSelection.h"

#include <list>

class XCellSelection : public XTableSelection {
public:
    XCellSelection(XBaseAnimationTable *table, int32_t multiple);
    ~XCellSelection() override;

    bool HasSelection() const override;
    bool HasSingleSelection() const override;
    // With every cell of the table selected any point answers true.
    bool IsSelected(const XPoint &cell) const override;
    void SelectAll(bool select, bool redraw) override;
    void DimensionsChanged(const XPoint &dims) override;
    int TrackClick(const XPoint &cell, bool extend, bool toggle, const XEvent &event) override;
    int SelectRow(int32_t row, bool extend, bool toggle, const XEvent &event) override;
    int HandleArrowKey(uint32_t key, bool extend, const XEvent &event) override;

    // Without several cells allowed, selecting one first deselects the others.
    virtual void Select(const XPoint &cell, bool select, bool redraw);
    virtual bool SelectSingle(const XPoint &cell, bool redraw);
    virtual void SetCellSelected(const XPoint &cell, bool select, bool redraw);

    void StartIteration();
    bool IterationDone() const;
    void GetIterationCell(XPoint &cell) const;
    XPoint NextIterationCell();

    int32_t GetCount() const { return static_cast<int32_t>(cells_.size()); }
    // The most recently and the earliest selected cells; the list must not be empty.
    const XPoint &GetHead() const { return cells_.front(); }
    const XPoint &GetTail() const { return cells_.back(); }

private:
    bool IsListed(const XPoint &cell) const;

    std::list<XPoint> cells_;
    std::list<XPoint>::const_iterator iterPos_ = cells_.end();
};
