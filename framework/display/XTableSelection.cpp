/*
 * Turns mouse and key events into calls on the subclass hooks TrackClick, SelectRow and
 * HandleArrowKey. The table maps points to cells, and the modifiers are reduced to the flags
 * extend and toggle, which stay false when multiple_ is 0.
 */
#include "framework/display/XTableSelection.h"

#include "framework/display/XBaseAnimationTable.h"

XTableSelection::XTableSelection(XBaseAnimationTable *table, int32_t multiple)
    : table_(table), multiple_(multiple) {}

XTableSelection::~XTableSelection() = default;

int XTableSelection::HandleMouseDown(const XEvent &event) {
    XPoint cell;
    // A press off the cells answers 1 without reaching a hook.
    if (!table_->CellAt(event.GetWhere(), cell)) {
        return 1;
    }
    const bool extend = event.IsShiftDown() && multiple_ != 0;
    const bool toggle = event.IsControlDown() && multiple_ != 0;
    switch (event.GetClickCount()) {
    case 1:
        return TrackClick(cell, extend, toggle, event);
    case 3:
        return SelectRow(cell.y, extend, toggle, event);
    default:
        return 0;
    }
}

int XTableSelection::HandleKey(const XEvent &event) {
    const bool extend = event.IsShiftDown() && multiple_ != 0;
    return HandleArrowKey(event.GetKeyCode(), extend, event);
}

bool XTableSelection::IsValidCell(const XPoint &cell) const {
    return table_->IsValidCell(cell);
}
