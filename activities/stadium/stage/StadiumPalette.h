#pragma once
// StadiumPalette: the six machine slots beside the stadium. For the kind it shows each slot the
// mode offers (every slot in free play, the problem's in problem mode) as the machine's first
// state, or as the machine itself once a run is under way, with a rectangle tip over each slot
// while the child may drag from it.

#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/model/StadiumModel.h"

#include <array>
#include <cstdint>
#include <memory>

class CToolTipManager;
class SRectGrid;
class XAnimationLayer;
class XSpriteAnimation;

class StadiumPalette {
public:
    StadiumPalette(const SRectGrid &slots, const StadiumModel &model);
    ~StadiumPalette();
    StadiumPalette(const StadiumPalette &) = delete;
    StadiumPalette &operator=(const StadiumPalette &) = delete;

    void SetUp(XAnimationLayer *layer, CToolTipManager *tips);

    // Pictures and tips on the enabled slots of the kind.
    void BuildPalette(int32_t kind, const StadiumModel::PaletteSlots &enabled);
    void RemovePalette();
    // The machines' first states, or the machines themselves, on the slots shown.
    void ShowPaletteStatePictures() { SetSlotPictures(false); }
    void ShowPaletteMachinePictures() { SetSlotPictures(true); }
    void AddPaletteTips();
    void RemovePaletteTips();
    // The pictures and tips for the state: none without a kind; first states, tips on unless
    // locked, while the child may drag; the machines, no tips, while a run is under way.
    void Update(bool draggable, bool locked);

    XSpriteAnimation *GetPicture(int32_t slot) const;
    int32_t AreTipsShown() const { return tipsShown_; }

private:
    void SetSlotPictures(bool machinePictures);
    void AddTip(int32_t slot);

    const SRectGrid &slots_;
    const StadiumModel &model_;
    XAnimationLayer *layer_ = nullptr;
    CToolTipManager *tips_ = nullptr;
    std::array<std::unique_ptr<XSpriteAnimation>, stadiumlayout::kPaletteCount> pictures_;
    int32_t tipsShown_ = 0;
};
