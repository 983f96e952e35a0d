/*
 * Lets table tests read a table's behaviour back from plain vectors. IntTable's drawing and
 * double-click overrides record what they are given, and its selection reports a changed count
 * through the table's ProcessCommand, from where it reaches the CommandLog passed in as the
 * table's next target. The logs only grow, so a test clears them before the step it measures.
 */
#pragma once
// A table over int cells on the layer scene: it logs the cells it draws and how selected cells
// are marked, and a command recorder at the end of its chain logs every command it sends. The
// selection sends 'SelC' on each change, as the file dialogs' thumbnail selection does.

#include "framework/core/FourCharCode.h"
#include "framework/display/XCellSelection.h"
#include "framework/display/XSimpleAnimationTable.h"
#include "framework/display/XTracker.h"
#include "platform/Messages.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <string>
#include <vector>

namespace tabletest {

using namespace layertest;

inline std::string CommandName(int32_t command) {
    return FourCharCodeToText(static_cast<uint32_t>(command));
}

class CommandLog : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(CommandName(command));
        return 0;
    }
    int Count(const char *name) const {
        int n = 0;
        for (const std::string &c : commands) {
            n += c == name ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> commands;
};

inline const int32_t kSelectionChanged = static_cast<int32_t>(MakeFourCharCode("SelC"));

class NotifyingSelection : public XCellSelection {
public:
    using XCellSelection::XCellSelection;
    // The command goes out after the base call, so a receiver that asks the selection sees the new
    // state. A call that leaves the count as it was sends nothing.
    void SetCellSelected(const XPoint &cell, bool select, bool redraw) override {
        const int32_t before = GetCount();
        XCellSelection::SetCellSelected(cell, select, redraw);
        if (GetCount() != before) {
            // The cast is used unchecked: the selection's table must also be a command target, as
            // IntTable is.
            dynamic_cast<XCmdTarget *>(GetTable())->ProcessCommand(kSelectionChanged, nullptr);
        }
    }
};

class IntTable : public XSimpleAnimationTable<int> {
public:
    IntTable(XAnimationLayer *layer, XCmdTarget *next, const XRect &view, XPoint cell,
             bool withSelection = true, bool multiple = true)
        : XSimpleAnimationTable<int>(layer, next, view, cell) {
        if (withSelection) {
            SetSelection(new NotifyingSelection(this, multiple ? 1 : 0));
        }
    }
    void DrawCell(XDrawer &, const XRect &rect, const XPoint &cell, bool selected) override {
        drawn.push_back({cell, rect, selected});
    }
    void DrawSelection(XDrawer &drawer, const XRect &rect, const XPoint &cell) override {
        // The mark is judged here from the current target, before the base class draws; it is not
        // read back from the pixels.
        marks.push_back(XCmdTarget::GetCurrentTarget() == this ? "fill" : "frame");
        XSimpleAnimationTable<int>::DrawSelection(drawer, rect, cell);
    }
    int HandleDoubleClick(const XEvent &, const XPoint &cell) override {
        doubleClicks.push_back(cell);
        return takeDoubleClicks ? 1 : 0;
    }
    // Needs a table built with withSelection true, since the result of the cast is dereferenced.
    XCellSelection &Cells() { return *dynamic_cast<XCellSelection *>(GetSelection()); }

    struct Drawn {
        XPoint cell;
        XRect rect;
        bool selected;
    };
    std::vector<Drawn> drawn;
    std::vector<std::string> marks;
    std::vector<XPoint> doubleClicks;
    bool takeDoubleClicks = false;
};

// The selected cells, most recent first.
inline std::vector<XPoint> Selected(XCellSelection &selection) {
    std::vector<XPoint> cells;
    for (selection.StartIteration(); !selection.IterationDone();) {
        XPoint cell;
        selection.GetIterationCell(cell);
        // GetIterationCell reads the current cell without moving on; NextIterationCell returns
        // that same cell and then advances. Leaving out the second call would make the loop
        // endless.
        EXPECT_EQ(selection.NextIterationCell(), cell);
        cells.push_back(cell);
    }
    return cells;
}

inline XEvent Key(uint32_t key, bool shift = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.wParam = key;
    event.shiftState = shift ? 1 : 0;
    return event.KeyForm();
}

} // namespace tabletest
