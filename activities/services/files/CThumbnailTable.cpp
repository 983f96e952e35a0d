/*
 * Builds a grid of saved works from a folder and lets them be dragged out of, into and within it.
 * The constructor reads the matching files, and AddFile places each by its stored position, adding
 * rows where needed. FillDragData moves entries from their cells into draggedEntries_;
 * DoDragFinished puts them back if no target took them, then clears the lists. AcceptsDrag,
 * DragOver and DoDrop all find an item's cell through ItemCell, so testing, hiliting and filling
 * agree. A cell counts as full when its entry has a thumbnail, whatever its title.
 */
#include "activities/services/files/CThumbnailTable.h"

#include "activities/services/files/CThumbnailSelection.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "framework/core/XException.h"
#include "framework/core/XFileIterator.h"
#include "framework/core/XInFileStream.h"
#include "framework/display/XDragData.h"
#include "framework/display/XProcessorClass.h"
#include "framework/media/XDrawer.h"

#include <algorithm>

namespace {

const XRGBColor kSelectionColor(150, 200, 255);

// The style of the titles: centred, in the system face at 8 points.
XTextSpec TitleStyle() {
    XFontSpec font;
    font.SetSize(8);
    return XTextSpec(font, XRGBColor(0, 0, 0), 1, 1);
}

// The dot is part of the comparison and case is ignored: for the extension "abc", "Fish.ABC"
// matches and "Fishabc" does not. The length is tested first because the unsigned subtraction
// would wrap for a shorter name.
bool HasExtension(const XString &name, const XString &extension) {
    const XString suffix = ToLower(XString(".") + extension);
    const uint32_t length = name.GetLength();
    return length >= suffix.GetLength() && ToLower(name.Mid(length - suffix.GetLength())) == suffix;
}

bool Contains(const std::vector<XPoint> &cells, const XPoint &cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

} // namespace

CThumbnailTable::CThumbnailTable(XAnimationLayer *layer, const XRect &bounds,
                                 XCmdTarget *commandTarget, const XDirSpec &folder,
                                 const XString &extension, bool dragEnabled)
    : XSimpleAnimationTable<SFileInfo>(layer, commandTarget, bounds, kCellSize),
      commandTarget_(commandTarget),
      thumbnailSelection_(new CThumbnailSelection(this, commandTarget)), folder_(folder),
      textStyle_(TitleStyle()), dragEnabled_(dragEnabled) {
    SetSelection(thumbnailSelection_);
    SetHiliteColor(kSelectionColor, true);
    // Must come before the files are read: AddFile checks stored positions against these
    // dimensions. It also leaves free cells to show when the folder is empty.
    SetDimensions(kVisibleCells, false);
    int32_t count = 0;
    for (XFileIterator files(folder_); files.More(); files.Step(1)) {
        const XFileSpec file = files.GetFileSpec();
        if (!HasExtension(file.GetName(), extension)) {
            continue;
        }
        try {
            count += AddFile(file, count);
        } catch (const CException &) {
            // A damaged or foreign file stays out of the table; the other works still show.
        }
    }
}

CThumbnailTable::~CThumbnailTable() = default;

int32_t CThumbnailTable::AddFile(const XFileSpec &file, int32_t) {
    SFileInfo entry;
    {
        XInFileStream in(file, false);
        entry = ReadThumbnail(in);
    }
    entry.fileName = file.GetName();
    XPoint p = entry.position;
    const int32_t columns = GetColumnCount();
    auto fixColumn = [&] {
        if (p.x < 0 || p.x >= columns) {
            p.x = 0;
        }
    };
    if (IsValidCell(p)) {
        // Two files may name the same cell. The one read first keeps it, and the later one goes
        // into a new row, in the same column.
        if (HasThumbnail(p)) {
            p.y = AppendRow(false);
            fixColumn();
        }
    } else {
        // A stored row below the grid is reached by adding rows: with 4 rows and p.y = 6, rows 4,
        // 5 and 6 are added. A bad column in an existing row, a negative row or one beyond
        // kLastGrownRow gets just one new row, so a wild number in a file cannot blow up the
        // table.
        if (p.y < GetRowCount() || p.y > kLastGrownRow) {
            p.y = AppendRow(false);
        } else {
            int32_t row = 0;
            do {
                row = AppendRow(false);
            } while (row < p.y);
            p.y = row;
        }
        fixColumn();
    }
    SetItemGrowing(p, entry, false);
    return 1;
}

const SFileInfo &CThumbnailTable::GetItem(const XPoint &cell) const {
    if (!IsValidCell(cell)) {
        throw XRangeException("The thumbnail table has no such cell.");
    }
    return rows_[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)];
}

bool CThumbnailTable::HasThumbnail(const XPoint &cell) const {
    return IsValidCell(cell) && GetItem(cell).thumbnail != nullptr;
}

void CThumbnailTable::SetCellValue(const XPoint &cell, const SFileInfo &value, bool redraw) {
    SetItem(cell, value, redraw);
}

bool CThumbnailTable::SetItem(const XPoint &cell, const SFileInfo &entry, bool redraw) {
    const SFileInfo *stored = GetCell(cell);
    // The thumbnail counts too: a work saved without a title must still show, and leave its
    // cell when it is dragged away.
    if (stored == nullptr || (stored->LooksAlike(entry) && stored->thumbnail == entry.thumbnail)) {
        return false;
    }
    StoreCellValue(cell, entry, redraw);
    return true;
}

bool CThumbnailTable::SetItemGrowing(const XPoint &cell, const SFileInfo &entry, bool redraw) {
    if (!IsValidCell(cell) && cell.y >= 0) {
        SetDimensions(XPoint(GetColumnCount(), cell.y + 1), redraw);
    }
    return SetItem(cell, entry, redraw);
}

XPoint CThumbnailTable::FindFirstEmptyCell() const {
    for (int32_t row = 0; row < GetRowCount(); ++row) {
        for (int32_t column = 0; column < GetColumnCount(); ++column) {
            if (!HasThumbnail(XPoint(column, row))) {
                return {column, row};
            }
        }
    }
    return {-1, -1};
}

XPoint CThumbnailTable::GetFirstSelectedCell() const {
    return thumbnailSelection_->GetCount() > 0 ? thumbnailSelection_->GetHead() : XPoint(-1, -1);
}

bool CThumbnailTable::HandleMouseDown(const XEvent &event) {
    XPoint cell;
    if (!CellAt(event.GetWhere(), cell) || !HasThumbnail(cell)) {
        return true;
    }
    // The second press of a double click only reports it. Selecting is left to the first press,
    // and no drag starts here.
    if (event.GetClickCount() == 2) {
        HandleDoubleClick(event, cell);
        return true;
    }
    if (commandTarget_ != nullptr) {
        SendCommand(kGrabThumbnailCommand, this);
    }
    if (!IsCellSelected(cell)) {
        thumbnailSelection_->Select(cell, true, true);
    }
    if (dragEnabled_) {
        StartDrag(event, GetLayer(), 0);
    }
    return true;
}

int CThumbnailTable::HandleDoubleClick(const XEvent &, const XPoint &cell) {
    if (IsValidCell(cell) && commandTarget_ != nullptr) {
        commandTarget_->SendCommand(kDoubleClickCommand, this);
    }
    return 1;
}

// Left empty because DrawCell fills a selected cell's background itself, beneath the title and the
// picture.
void CThumbnailTable::DrawSelection(XDrawer &, const XRect &, const XPoint &) {}

void CThumbnailTable::DrawCell(XDrawer &drawer, const XRect &rect, const XPoint &cell,
                               bool selected) {
    if (selected) {
        drawer.FillRect(rect, hiliteColor_);
    }
    const SFileInfo *entry = GetCell(cell);
    if (entry != nullptr && entry->thumbnail != nullptr) {
        XRect inner = rect;
        inner.Inset(kThumbnailInset, kThumbnailInset);
        // The title's band starts 12 above the inner bottom edge: at 88 when that edge is at 100.
        // The picture is drawn after the title and would cover it where the two overlap.
        const XRect band(inner.left, inner.bottom - 12, inner.right,
                         inner.bottom - 12 + kTitleHeight);
        const XString title =
            textStyle_.GetFont().FitText(entry->title, band.Width(), XFontSpec::kFitEllipsisMiddle);
        drawer.DrawText(title.CStr(), band, textStyle_);
        drawer.DrawPixelMapAt(inner.TopLeft(), *entry->thumbnail, nullptr, 0);
    } else if (Contains(hilitedCells_, cell)) {
        drawer.FillRect(rect, hiliteColor_);
    }
}

int CThumbnailTable::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kScrollUpCommand) {
        ScrollBy(XPoint(0, -1), true);
        return 1;
    }
    if (command == kScrollDownCommand) {
        ScrollBy(XPoint(0, 1), true);
        return 1;
    }
    return XSimpleAnimationTable<SFileInfo>::HandleCommand(command, sender);
}

void CThumbnailTable::FillDragData(XDragData &data, const XEvent &) {
    // Only the first few follow the mouse as pictures: blending many is slow on older machines.
    int32_t pictures = IsPentiumProcessor() ? 4 : 2;
    // The selected cells are copied first, so that emptying cells in the loop below cannot disturb
    // the iteration.
    std::vector<XPoint> cells;
    for (thumbnailSelection_->StartIteration(); !thumbnailSelection_->IterationDone();) {
        cells.push_back(thumbnailSelection_->NextIterationCell());
    }
    // Turns a cell's place in the scrolled content into a place in the layer. For a table at y 85
    // scrolled by 150, a cell at 200 lies at 200 + 85 - 150 = 135, plus the inset.
    const XPoint toLayer = position_ + XPoint(kThumbnailInset, kThumbnailInset) - GetScrollOrigin();
    for (const XPoint &cell : cells) {
        if (!HasThumbnail(cell)) {
            continue;
        }
        draggedEntries_.push_back(GetItem(cell));
        draggedCells_.push_back(cell);
        // The index is the entry's place in draggedEntries_, which is how GetDraggedEntry finds it
        // again. Empty cells are skipped before this, so they leave no gaps in the numbering.
        const int32_t index = static_cast<int32_t>(draggedEntries_.size()) - 1;
        AddThumbnailFlavor(data, index, index);
        XRect rect;
        GetCellRect(rect, cell);
        rect += toLayer;
        data.SetItemBounds(index, rect);
        if (pictures > 0) {
            data.SetItemPixMap(index, draggedEntries_.back().thumbnail.get(), rect.TopLeft(), 1);
        }
        // Emptied at once, so the work can be dropped back on its own cell. The copy in
        // draggedEntries_ keeps the thumbnail alive for the drag.
        SetItem(cell, SFileInfo(), true);
        --pictures;
    }
    SelectAll(false, true);
}

void CThumbnailTable::DoDragFinished(XDragData &data) {
    const bool taken = data.GetDropTarget() != nullptr;
    // No target took the drag: each entry returns to the cell at the same index in draggedCells_
    // and is selected again.
    if (!taken) {
        SelectAll(false, true);
        for (size_t i = 0; i < draggedEntries_.size(); ++i) {
            SetItem(draggedCells_[i], draggedEntries_[i], true);
            thumbnailSelection_->Select(draggedCells_[i], true, true);
        }
    }
    draggedEntries_.clear();
    draggedCells_.clear();
    // Sent after the lists are cleared, and only for a drag that was taken. The save dialog then
    // looks up its work's cell anew.
    if (taken) {
        SendCommand(kDraggedThumbnailsCommand, this);
    }
}

const SFileInfo *CThumbnailTable::GetDraggedEntry(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(draggedEntries_.size())) {
        return nullptr;
    }
    return &draggedEntries_[static_cast<size_t>(index)];
}

bool CThumbnailTable::ItemCell(const XDragData &data, int32_t itemRef, XPoint &cell) const {
    const XRect rect = data.GetItemRect(itemRef);
    // An item belongs to the cell under its centre, so it may overlap neighbours: a rectangle from
    // 20 to 120 is judged at 70. A centre outside the table's bounds has no cell.
    const XPoint centre(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
    return GetBoundsRect().Contains(centre) && CellAt(centre, cell);
}

int32_t CThumbnailTable::AcceptsDrag(XDragData &data) {
    if (!CarriesOnlyThumbnails(data)) {
        return 0;
    }
    for (int32_t i = 0; i < data.GetItemCount(); ++i) {
        XPoint cell;
        // All or nothing: one item off the table or over a full cell refuses the whole drag.
        if (!ItemCell(data, data.GetItemRef(i), cell) || HasThumbnail(cell)) {
            return 0;
        }
    }
    return 1;
}

void CThumbnailTable::SetHilite(XDragData &data, int32_t hilite) {
    DragOver(data, hilite != 0);
    MDragTarget::SetHilite(data, hilite);
}

void CThumbnailTable::DragOver(const XDragData &data, bool inside) {
    std::vector<XPoint> cells;
    if (inside) {
        for (int32_t i = 0; i < data.GetItemCount(); ++i) {
            XPoint cell;
            if (ItemCell(data, data.GetItemRef(i), cell) && !Contains(cells, cell)) {
                cells.push_back(cell);
            }
        }
    }
    // Only cells whose hilite changes are redrawn. If cells 1 and 2 were hilited and now 2 and 3
    // are, cells 3 and 1 are redrawn and 2 is left alone.
    std::vector<XPoint> changed;
    for (const XPoint &cell : cells) {
        if (!Contains(hilitedCells_, cell)) {
            changed.push_back(cell);
        }
    }
    for (const XPoint &cell : hilitedCells_) {
        if (!Contains(cells, cell)) {
            changed.push_back(cell);
        }
    }
    // Stored before the redraw, because DrawCell reads hilitedCells_ to choose the background.
    hilitedCells_ = std::move(cells);
    for (const XPoint &cell : changed) {
        RedrawCell(cell);
    }
}

void CThumbnailTable::DoDrop(XDragData &data) {
    SelectAll(false, true);
    for (int32_t i = 0; i < data.GetItemCount(); ++i) {
        const int32_t ref = data.GetItemRef(i);
        const SFileInfo *entry = GetItemEntry(data, ref);
        XPoint cell;
        if (entry == nullptr || !ItemCell(data, ref, cell)) {
            continue;
        }
        // Copied because the entry belongs to the drag's source, and storing it sets off redraws
        // and selection commands.
        const SFileInfo copy = *entry;
        SetItem(cell, copy, true);
        thumbnailSelection_->Select(cell, true, true);
    }
    SendCommand(kDroppedThumbnailsCommand, this);
}

void CThumbnailTable::GetDropRect(XRect &rect, XDragData &) {
    rect = GetBoundsRect();
}

// Nothing is left to do here, as DragOver has already redrawn the cells that changed.
void CThumbnailTable::HiliteChanged(XDragData &, int32_t) {}
