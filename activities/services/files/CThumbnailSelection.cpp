/*
 * Tells the command target about real changes of a cell's state. SetCellSelected drops calls that
 * change nothing and lets the base store the new state before sending the command, so the receiver
 * already reads the new selection.
 */
#include "activities/services/files/CThumbnailSelection.h"

#include "framework/core/XCmdTarget.h"
#include "framework/display/XBaseAnimationTable.h"

CThumbnailSelection::CThumbnailSelection(XBaseAnimationTable *table, XCmdTarget *commandTarget)
    : XCellSelection(table, 0), commandTarget_(commandTarget) {}

void CThumbnailSelection::SetCellSelected(const XPoint &cell, bool select, bool redraw) {
    if (IsSelected(cell) == select) {
        return;
    }
    XCellSelection::SetCellSelected(cell, select, redraw);
    if (commandTarget_ != nullptr) {
        commandTarget_->SendCommand(kSelectionChangedCommand, GetTable());
    }
}
