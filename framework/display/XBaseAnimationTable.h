#pragma once
// XBaseAnimationTable: a grid of cells inside a scrollable animation. Rows share one height,
// columns have their own widths; the table knows geometry, hit testing, drawing, redrawing,
// scrolling a cell into view, the selection colour and its selection object (which it owns),
// but not how many rows and columns there are or what a cell shows.
//
// Cells are addressed by an XPoint (x = column, y = row), from 0; dimensions are (columns,
// rows). A cell's rectangle, in content coordinates, stops one pixel short of the next cell
// (right and bottom excluded, as for every XRect), which leaves a line between cells. The
// content size is (sum of
// the column widths, rows x row height), or (0, 0) without rows. Every change of the
// dimensions or of the content size clears the selection.
//
// A table is a command target that may become the current one: it then takes the arrow keys
// (the selection's), the scrolling keys and select all. Selected cells are filled with the
// highlight colour while the table is current and only framed otherwise; a change of target
// does not redraw the table by itself.

#include "framework/core/XRGBColor.h"
#include "framework/display/XScrollableAnimation.h"

#include <cstdint>

class XTableSelection;

// Select all (the edit menu's command).
inline constexpr int32_t kSelectAllCommand = 0xE12A;

class XBaseAnimationTable : public XScrollableAnimation {
public:
    XBaseAnimationTable(XAnimationLayer *layer, XCmdTarget *nextTarget, const XRect &viewRect);
    ~XBaseAnimationTable() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    // A press on a cell: a double click first goes to HandleDoubleClick, then the selection.
    // A press on no cell answers 0.
    bool HandleMouseDown(const XEvent &event) override;

    virtual int SetDimensions(const XPoint &dims, bool redraw);
    virtual void RemoveRow(int32_t row, bool redraw);
    virtual void InsertRow(int32_t row, bool redraw);
    // The new row's index.
    virtual int32_t AppendRow(bool redraw);
    virtual void SetHiliteColor(const XRGBColor &color, bool redraw);
    // 1 when the cell is already in view; else what the scroll answered (0 when nothing moved).
    virtual int ScrollToCell(const XPoint &cell, bool redraw);

    virtual int32_t GetColumnCount() const = 0;
    virtual int32_t GetRowCount() const = 0;
    virtual int16_t GetRowHeight() const = 0;
    virtual int16_t GetColumnWidth(int32_t column) const = 0;
    virtual int SetCounts(const XPoint &dims, bool redraw) = 0;
    virtual void DoRemoveRow(int32_t row, bool redraw) = 0;
    virtual void DoInsertRow(int32_t row, bool redraw) = 0;
    // `rect` is the whole cell in layer coordinates; the drawer's clip limits it.
    virtual void DrawCell(XDrawer &drawer, const XRect &rect, const XPoint &cell,
                          bool selected) = 0;

    virtual int HandleDoubleClick(const XEvent &event, const XPoint &cell);
    virtual void DrawSelection(XDrawer &drawer, const XRect &rect, const XPoint &cell);
    // The cell under a layer point. A point left of the content falls in column 0.
    virtual bool CellAt(const XPoint &point, XPoint &cell) const;
    virtual bool GetFirstVisibleRow(int32_t &row) const;
    virtual bool IsRowVisible(int32_t row) const;
    virtual void GetCellRect(XRect &rect, const XPoint &cell) const;
    virtual void RedrawSelectedCells();
    // From the top of the row to the bottom of the view (the whole view for no row).
    virtual void RedrawFromRow(int32_t row);
    // The whole view for no cell.
    virtual void RedrawCell(const XPoint &cell);
    virtual void UpdateContentSize(const XPoint &dims, bool redraw);

    // Select all; other commands go on.
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    // Select all is enabled in the menus while the table has a selection object.
    void SetupCommands() override;
    int CanBeTarget() override;
    // The selection's keys first, then the scrolling keys.
    int HandleKeyDown(XEvent *event) override;

    XPoint GetDimensions() const { return {GetColumnCount(), GetRowCount()}; }
    bool IsValidCell(const XPoint &cell) const;
    bool IsCellVisible(const XPoint &cell) const;
    bool HasSelection() const;
    bool HasSingleSelection() const;
    bool IsCellSelected(const XPoint &cell) const;
    void SelectAll(bool select, bool redraw);
    void RowsChanged(int32_t row, bool redraw);

    XTableSelection *GetSelection() const { return selection_; }
    // Takes the selection over, deleting the old one.
    void SetSelection(XTableSelection *selection);
    const XRGBColor &GetHiliteColor() const { return hiliteColor_; }

protected:
    // Damages a rectangle given in content coordinates, when the table is shown on a layer.
    void DamageContentRect(const XRect &rect);

    XTableSelection *selection_ = nullptr;
    XRGBColor hiliteColor_;
};
