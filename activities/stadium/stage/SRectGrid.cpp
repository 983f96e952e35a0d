/*
 * Lays out a fixed set of cells from the pane's own tables, moved by one origin, and turns points
 * into cells and cells into rectangles, anchors and centres. The constructor builds both tables
 * once; every lookup afterwards reads them through a range test.
 */
#include "activities/stadium/stage/SRectGrid.h"

#include "framework/core/XException.h"

SRectGrid::SRectGrid(int32_t originX, int32_t originY, int32_t columns, int32_t rows, int32_t count,
                     std::span<const XRect> rects, std::span<const XPoint> points,
                     const XRect &model, const XPoint &offset)
    : origin_(originX, originY), columns_(columns), rows_(rows), count_(count),
      centreOffset_(XPoint(model.Width(), model.Height()) / 2 + offset),
      modelCorner_(model.TopLeft()) {
    // The sign of count is tested before the casts, because a negative count cast to size_t would
    // become huge. A positive column count also keeps the division in ColumnRow defined.
    if (columns <= 0 || count < 0 || rects.size() < static_cast<size_t>(count) ||
        points.size() < static_cast<size_t>(count)) {
        throw XDomainException("A Stadium grid's tables do not match its cell count.");
    }
    rects_.reserve(static_cast<size_t>(count));
    anchors_.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        rects_.push_back(rects[i] + origin_);
        anchors_.push_back(points[i] + origin_);
    }
}

int32_t SRectGrid::FindCell(const XPoint &point) const {
    for (int32_t cell = 0; cell < count_; ++cell) {
        if (rects_[static_cast<size_t>(cell)].Contains(point)) {
            return cell;
        }
    }
    return count_;
}

bool SRectGrid::HitCell(const XPoint &point) {
    const int32_t cell = FindCell(point);
    if (cell == count_) {
        return false;
    }
    lastHitPoint_ = point;
    lastHitCell_ = cell;
    return true;
}

int32_t SRectGrid::CellAt(const XPoint &point) const {
    // Before the first hit, point and cell are both -63, and InGrid turns that cell down like any
    // other outside index.
    return point == lastHitPoint_ ? lastHitCell_ : FindCell(point);
}

XRect SRectGrid::CellRect(int32_t cell) const {
    return InGrid(cell) ? rects_[static_cast<size_t>(cell)] : kEmptyRect;
}

XPoint SRectGrid::Anchor(int32_t cell) const {
    return InGrid(cell) ? anchors_[static_cast<size_t>(cell)] + modelCorner_ : kZeroPoint;
}

XPoint SRectGrid::Centre(int32_t cell) const {
    return InGrid(cell) ? Anchor(cell) + centreOffset_ : kZeroPoint;
}

XPoint SRectGrid::ColumnRow(int32_t cell) const {
    // With 6 columns, cell 8 gives column 2, row 1.
    return InGrid(cell) ? XPoint(cell % columns_, cell / columns_) : XPoint(-1, -1);
}
