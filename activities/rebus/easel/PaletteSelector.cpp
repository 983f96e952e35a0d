/*
 * Shows a palette picture with a marker over the chosen cell. Presses inside the grid start a
 * tracker on the marker; TrackPoint only moves the marker, while ChoosePoint also selects. Both go
 * through CellAt, so a point outside the grid still gives a cell. SelectCell places the marker
 * first and then reads the colour from the picture at the marker's place, so the marker must exist
 * before a cell is selected.
 */
#include "activities/rebus/easel/PaletteSelector.h"

#include "activities/rebus/easel/ColorSelectionTracker.h"
#include "activities/rebus/easel/PaintCanvas.h"
#include "framework/core/XEvent.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XPixelMap.h"
#include "text/ModulePalette.h"

#include <algorithm>

namespace {

constexpr int32_t kOrder = 2147473647;
constexpr int32_t kMarkerOrder = 2147473648;

} // namespace

PaletteSelector::PaletteSelector(int32_t imageId, XAnimationLayer *layer, XCmdTarget *owner,
                                 int32_t x, int32_t y, const XRect &grid, const XSize &cellSize,
                                 int32_t firstCell)
    : XPixMapAnimation(imageId, layer), grid_(grid), columns_(grid.Width() / cellSize.width),
      rows_(grid.Height() / cellSize.height), cellWidth_(cellSize.width),
      cellHeight_(cellSize.height), owner_(owner) {
    MoveTo(XPoint(x, y));
    SetOrder(kOrder);
    // With a cell 20 wide the map is 19 wide: the white frame covers pixels 0 to 18 and the black
    // one 1 to 17. The inner block ends the canvas, and with it the lock, before the marker takes
    // the map.
    auto *map = new XPixelMap(XSize(cellWidth_ - 1, cellHeight_ - 1));
    {
        PaintCanvas canvas(map);
        canvas.Clear(0);
        const uint8_t white = FindNearestPaletteIndex(255, 255, 255, 9, 247);
        const uint8_t black = FindNearestPaletteIndex(0, 0, 0, 9, 247);
        canvas.FrameRect(0, 0, cellWidth_ - 2, cellHeight_ - 2, white, 1);
        canvas.FrameRect(1, 1, cellWidth_ - 3, cellHeight_ - 3, black, 1);
    }
    marker_ = std::make_unique<XPixMapAnimation>(map, true, layer);
    marker_->SetOrder(kMarkerOrder);
    // This already posts the colour command when there is an owner.
    SelectCell(firstCell);
}

PaletteSelector::~PaletteSelector() = default;

bool PaletteSelector::HandleMouseDown(const XEvent &event) {
    if (grid_.Contains(event.GetWhere())) {
        auto *tracker = new ColorSelectionTracker(marker_.get(), event, this);
        tracker->SetLimitRect(grid_);
    }
    return true;
}

XPoint PaletteSelector::CellAt(const XPoint &where) const {
    const int32_t column = (where.x - grid_.left) / cellWidth_;
    // Points left over beyond the last whole cell are clamped: with 10 columns of 20, an offset of
    // 203 gives column 10, which becomes 9.
    const int32_t row = (where.y - grid_.top) / cellHeight_;
    return {std::clamp(column, 0, columns_ - 1), std::clamp(row, 0, rows_ - 1)};
}

void PaletteSelector::MoveMarkerTo(const XPoint &cell) {
    marker_->MoveTo(
        XPoint(cellWidth_ * cell.x + grid_.left + 1, cellHeight_ * cell.y + grid_.top + 1));
}

void PaletteSelector::TrackPoint(const XPoint &where) {
    MoveMarkerTo(CellAt(where));
}

void PaletteSelector::ChoosePoint(const XPoint &where) {
    const XPoint cell = CellAt(where);
    SelectCell(cell.y * columns_ + cell.x);
}

void PaletteSelector::SelectCell(int32_t cell) {
    MoveMarkerTo(XPoint(cell % columns_, cell / columns_));
    if (cell != 0) {
        // The marker stands one pixel inside the cell, so a cell 20 wide is sampled 11 pixels from
        // its left edge, in the picture's own coordinates.
        const XPoint at =
            marker_->GetPosition() - GetPosition() + XPoint(cellWidth_ / 2, cellHeight_ / 2);
        XPixelMap *map = GetPixelMap();
        XLocker lock(*map);
        const XRect bounds = map->GetBounds();
        colour_ = bounds.Contains(at) ? *map->GetPixelAddress(at) : 0;
    } else {
        colour_ = 0;
    }
    if (owner_ != nullptr) {
        PostCommand(owner_, kColourChosenCommand);
    }
}
