/*
 * Holds the layers, grids and services that the Stadium pane draws with. The two grids are built
 * in the constructor from the layout constants and need no layers. SetLayers has to run before
 * MakeOdometer, which hands the stored animation layer to the odometer. The layers are kept as
 * plain pointers and are not deleted here.
 */
#include "activities/stadium/stage/StadiumStage.h"

#include "activities/services/pieces/FOdometer.h"
#include "activities/stadium/JStadiumPaneLayout.h"
#include "game/FWToolTips.h"
#include "text/CToolTipManager.h"

using namespace stadiumlayout;

namespace {

constexpr int32_t kOdometerDigits = 3;
constexpr int32_t kOdometerDigitWidth = 12;
constexpr int32_t kOdometerOrder = 0;
// Digits 0 to 9, then the blank that stands for a leading zero.
constexpr FOdometer::SpriteIds kOdometerSprites = {140000, 140001, 140002, 140003, 140004, 140005,
                                                   140006, 140007, 140008, 140009, 140010};

// Both grids share the model rectangle and offset; only origin, dimensions, rectangles and anchors
// differ.
SRectGrid MakeCellGrid() {
    return SRectGrid(kCellOrigin.x, kCellOrigin.y, kSide, kSide, kCellCount, kCellRects,
                     kCellAnchors, kModelRect, kModelOffset);
}

SRectGrid MakePaletteGrid() {
    return SRectGrid(kPaletteOrigin.x, kPaletteOrigin.y, kPaletteColumns, kPaletteRows,
                     kPaletteCount, kPaletteRects, kPaletteAnchors, kModelRect, kModelOffset);
}

} // namespace

StadiumStage::StadiumStage() : cellGrid_(MakeCellGrid()), paletteGrid_(MakePaletteGrid()) {}

// The odometer goes through DeleteOdometer, because destroying the pointer alone would bypass
// DeleteWithDigits.
StadiumStage::~StadiumStage() {
    DeleteOdometer();
}

void StadiumStage::SetLayers(CRemapBackgroundLayer *background, XLayer *staticLayer,
                             XAnimationLayer *animation) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animationLayer_ = animation;
}

void StadiumStage::MakeToolTips() {
    toolTips_ = FWToolTips::MakeManager();
}

void StadiumStage::MakeOdometer() {
    DeleteOdometer();
    odometer_ = std::make_unique<FOdometer>(
        kOdometerDigits, kOdometerPosition.x, kOdometerPosition.y, kOdometerDigitWidth,
        &kOdometerSprites, animationLayer_, kOdometerOrder, true);
    odometer_->Reset();
}

void StadiumStage::DeleteOdometer() {
    // Nothing happens when no odometer was made, so MakeOdometer can call this the first time too.
    if (odometer_ != nullptr) {
        FOdometer::DeleteWithDigits(std::move(odometer_));
    }
}

void StadiumStage::DeleteServices() {
    toolTips_.reset();
}
