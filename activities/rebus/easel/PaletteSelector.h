#pragma once
// PaletteSelector: the easel's palette, a picture of colour swatches in a grid. A press on the
// grid follows the pointer with the selection marker (cell by cell, the colour unchanged) and
// chooses the swatch under the release; the owner is then told 570700. Swatch 0 is the blank
// colour 0, which paints as an eraser.

#include "activities/rebus/easel/MPaletteSelector.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/display/XPixMapAnimation.h"

#include <cstdint>
#include <memory>

class XCmdTarget;

class PaletteSelector : public XPixMapAnimation, public MPaletteSelector {
public:
    static constexpr int32_t kColourChosenCommand = 570700;

    // The palette picture at (x, y); the grid in screen coordinates.
    PaletteSelector(int32_t imageId, XAnimationLayer *layer, XCmdTarget *owner, int32_t x,
                    int32_t y, const XRect &grid, const XSize &cellSize, int32_t firstCell);
    ~PaletteSelector() override;

    bool HandleMouseDown(const XEvent &event) override;
    void TrackPoint(const XPoint &where) override;
    void ChoosePoint(const XPoint &where) override;

    // Column and row of the swatch under the point, clamped to the grid.
    XPoint CellAt(const XPoint &where) const;
    void SelectCell(int32_t cell);

    uint8_t GetColor() const { return colour_; }
    XPixMapAnimation *GetMarker() const { return marker_.get(); }
    const XRect &GetGrid() const { return grid_; }

private:
    void MoveMarkerTo(const XPoint &cell);

    XRect grid_;
    int32_t columns_;
    int32_t rows_;
    int32_t cellWidth_;
    int32_t cellHeight_;
    std::unique_ptr<XPixMapAnimation> marker_;
    uint8_t colour_ = 0;
    XCmdTarget *owner_;
};
