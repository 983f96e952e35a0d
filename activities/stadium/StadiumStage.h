#pragma once
// StadiumStage: what the Stadium pane shows things with. The module's layers, the seat grid and
// the palette grid in perspective (fixed from the pane's making), and the services the set-up
// makes once the layers exist: the tool-tip manager, the odometer that holds the run's step
// count and the manager of the seats' animations.

#include "activities/stadium/SRectGrid.h"

#include <memory>

class CRemapBackgroundLayer;
class CToolTipManager;
class FOdometer;
class MStadiumAnimationPane;
class SAnimationManager;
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
    void MakeAnimationManager(MStadiumAnimationPane &owner);
    // The odometer with its digits; then the animation manager and the tool tips, in that order.
    void DeleteOdometer();
    void DeleteServices();

    // Hit tests may note the cell they found.
    SRectGrid &CellGrid() { return cellGrid_; }
    const SRectGrid &CellGrid() const { return cellGrid_; }
    SRectGrid &PaletteGrid() { return paletteGrid_; }
    const SRectGrid &PaletteGrid() const { return paletteGrid_; }
    CRemapBackgroundLayer *GetBackgroundLayer() const { return backgroundLayer_; }
    XAnimationLayer *GetAnimationLayer() const { return animationLayer_; }
    FOdometer *GetOdometer() const { return odometer_.get(); }
    SAnimationManager *GetAnimationManager() const { return animationManager_.get(); }
    CToolTipManager *GetToolTips() const { return toolTips_.get(); }

private:
    CRemapBackgroundLayer *backgroundLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    XLayer *staticLayer_ = nullptr;
    SRectGrid cellGrid_;
    SRectGrid paletteGrid_;
    std::unique_ptr<FOdometer> odometer_;
    std::unique_ptr<SAnimationManager> animationManager_;
    std::unique_ptr<CToolTipManager> toolTips_;
};
