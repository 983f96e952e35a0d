#pragma once
// CThumbnailTable: the saved works of one folder as a scrolling table of thumbnails, 4 columns
// by 3 rows on screen, in the save and open dialogs.
//
// Filling. Every file of the folder whose name ends in "." and the extension (in any letter
// case) is read for its 'FIHd' header, and its thumbnail goes to the cell the header stores. A
// taken cell, a negative row, a row of 15 or more or a column outside the table send the work
// to a new row at the end (column 0 when its column is out of range); a row up to 14 that the
// table lacks is grown to. A file that cannot be read, or whose header is refused, is left out
// and the others are still shown: one damaged file must not hide a child's works.
//
// Presses. A single press on a thumbnail tells the chain 'GrTn', selects the cell alone and
// starts a drag of the selected thumbnails; a double click tells the dialog 'DblC' only.
// Presses on empty cells are taken and ignored.
//
// Drags. Dragged thumbnails leave their cells at once; the table keeps copies of the entries
// and their cells until the drag ends (MThumbnailSource). Refused, they go back, selected;
// taken, the chain hears 'DrTn'. As a target the table takes a drag only when the centre of
// every item lies on an empty cell in view, marks those cells while the drag is over it, and
// on the drop stores the works there and tells the chain 'DpTn'.
//
// Commands it sends: 'SelC' (from its selection) and 'DblC' to the dialog; 'GrTn', 'DrTn',
// 'DpTn', 'RszP' and 'ScrP' through its own chain, where the scroll arrows sit between the
// table and the dialog. It scrolls a row on 'Up  ' and 'Down'.

#include "activities/services/files/MThumbnailSource.h"
#include "activities/services/files/SFileInfo.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/display/MDragSource.h"
#include "framework/display/MDragTarget.h"
#include "framework/display/XSimpleAnimationTable.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>
#include <vector>

class CThumbnailSelection;

inline constexpr int32_t kGrabThumbnailCommand = static_cast<int32_t>(MakeFourCharCode("GrTn"));
inline constexpr int32_t kDoubleClickCommand = static_cast<int32_t>(MakeFourCharCode("DblC"));
inline constexpr int32_t kDraggedThumbnailsCommand = static_cast<int32_t>(MakeFourCharCode("DrTn"));
inline constexpr int32_t kDroppedThumbnailsCommand = static_cast<int32_t>(MakeFourCharCode("DpTn"));
inline constexpr int32_t kScrollUpCommand = static_cast<int32_t>(MakeFourCharCode("Up  "));
inline constexpr int32_t kScrollDownCommand = static_cast<int32_t>(MakeFourCharCode("Down"));

class CThumbnailTable : public XSimpleAnimationTable<SFileInfo>,
                        public MDragSource,
                        public MDragTarget,
                        public MThumbnailSource {
public:
    static constexpr XPoint kThumbnailSize{64, 64};
    static constexpr XPoint kCellSize{73, 85};
    static constexpr XPoint kVisibleCells{4, 3};
    // A stored row beyond this one gets a new row at the end instead of rows grown to it.
    static constexpr int32_t kLastGrownRow = 14;
    static constexpr int32_t kThumbnailInset = 4;
    static constexpr int32_t kTitleHeight = 14;

    // Throws when the folder cannot be listed.
    CThumbnailTable(XAnimationLayer *layer, const XRect &bounds, XCmdTarget *commandTarget,
                    const XDirSpec &folder, const XString &extension, bool dragEnabled);
    ~CThumbnailTable() override;

    // Reads the file's header and places its work; 1. Throws when the file cannot be read or
    // its header is refused.
    int32_t AddFile(const XFileSpec &file, int32_t count);

    // The cell must be valid.
    const SFileInfo &GetItem(const XPoint &cell) const;
    // Stores the entry unless the cell already holds one that looks alike and shows the same
    // thumbnail; whether it stored.
    bool SetItem(const XPoint &cell, const SFileInfo &entry, bool redraw);
    // Grows the table to the cell's row first.
    bool SetItemGrowing(const XPoint &cell, const SFileInfo &entry, bool redraw);
    // The first cell without a thumbnail, rows from the top; (-1, -1) when all are taken.
    XPoint FindFirstEmptyCell() const;
    // (-1, -1) without a selection.
    XPoint GetFirstSelectedCell() const;
    bool HasThumbnail(const XPoint &cell) const;
    const XDirSpec &GetFolder() const { return folder_; }
    const std::vector<XPoint> &GetHilitedCells() const { return hilitedCells_; }

    void SetCellValue(const XPoint &cell, const SFileInfo &value, bool redraw) override;
    bool HandleMouseDown(const XEvent &event) override;
    void DrawCell(XDrawer &drawer, const XRect &rect, const XPoint &cell, bool selected) override;
    int HandleDoubleClick(const XEvent &event, const XPoint &cell) override;
    // Selected cells are filled by DrawCell.
    void DrawSelection(XDrawer &drawer, const XRect &rect, const XPoint &cell) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    void FillDragData(XDragData &data, const XEvent &mouseDown) override;
    void DoDragFinished(XDragData &data) override;
    const SFileInfo *GetDraggedEntry(int32_t index) const override;

    int32_t AcceptsDrag(XDragData &data) override;
    // Marks the cells the items would land on while the drag is over the table.
    void SetHilite(XDragData &data, int32_t hilite) override;
    void DoDrop(XDragData &data) override;
    void GetDropRect(XRect &rect, XDragData &data) override;
    void HiliteChanged(XDragData &data, int32_t hilite) override;

private:
    // The cell under the centre of the item's present rectangle, within the view.
    bool ItemCell(const XDragData &data, int32_t itemRef, XPoint &cell) const;
    void DragOver(const XDragData &data, bool inside);

    XCmdTarget *commandTarget_;
    CThumbnailSelection *thumbnailSelection_;
    XDirSpec folder_;
    XTextSpec textStyle_;
    bool dragEnabled_;
    std::vector<XPoint> hilitedCells_;
    std::vector<SFileInfo> draggedEntries_;
    std::vector<XPoint> draggedCells_;
};
