#pragma once
// CThumbnailSelection: the thumbnail table's selection: one cell at most (selecting a cell
// deselects the others), and the file dialog is told 'SelC' at every change of a cell's state,
// so it can enable or disable what depends on a chosen work.

#include "framework/core/FourCharCode.h"
#include "framework/display/XCellSelection.h"

#include <cstdint>

class XCmdTarget;

inline constexpr int32_t kSelectionChangedCommand = static_cast<int32_t>(MakeFourCharCode("SelC"));

class CThumbnailSelection : public XCellSelection {
public:
    CThumbnailSelection(XBaseAnimationTable *table, XCmdTarget *commandTarget);

    void SetCellSelected(const XPoint &cell, bool select, bool redraw) override;

private:
    XCmdTarget *commandTarget_;
};
