#pragma once
// StadiumStage: what the Stadium pane shows things with. The module's layers, the seat grid and
// the palette grid in perspective (fixed from the pane's making), and the services the set-up
// makes once the layers exist: the tool-tip manager and the odometer that shows the run's step
// count.

#include "activities/stadium/stage/SRectGrid.h"

#include <memory>

class CRemapBackgroundLayer;
class CToolTipManager;
class FOdometer;
class XAnimationLayer;
class XLayer;

class StadiumStage {
public:
    StadiumStage();
    ~StadiumStage();
    StadiumStage(const StadiumStage &) = delete;
    StadiumStage &operator=(const StadiumStage &) = delete;

    void SetLayers(CRemapBackgroundLayer *background, XLayer *staticLayer,
                   XAnimationLayer *animation);
    void MakeToolTips();
    // At 0; an odometer made before goes with its digits.
    void MakeOdometer();
    // The odometer with its digits.
    void DeleteOdometer();
    // The tool tips.
    void DeleteServices();

    // Hit tests may note the cell they found.
    SRectGrid &CellGrid() { return cellGrid_; }
    const SRectGrid &CellGrid() const { return cellGrid_; }
    SRectGrid &PaletteGrid() { return paletteGrid_; }
    const SRectGrid &PaletteGrid() const { return paletteGrid_; }
    CRemapBackgroundLayer *GetBackgroundLayer() const { return backgroundLayer_; }
    XAnimationLayer *GetAnimationLayer() const { return animationLayer_; }
    FOdometer *GetOdometer() const { return odometer_.get(); }
    CToolTipManager *GetToolTips() const { return toolTips_.get(); }

private:
    CRemapBackgroundLayer *backgroundLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    XLayer *staticLayer_ = nullptr;
    SRectGrid cellGrid_;
    SRectGrid paletteGrid_;
    std::unique_ptr<FOdometer> odometer_;
    std::unique_ptr<CToolTipManager> toolTips_;
};
