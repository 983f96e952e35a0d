/*
 * Keeps one picture per palette slot and a rectangle tip over it, both following the model's kind
 * and the state of the run. SetUp must come before BuildPalette, which creates the pictures on the
 * stored layer. After that, Update only swaps the sprites of existing pictures and switches the
 * tips. The shared tipsShown_ flag records whether tips are up, so Update adds or removes them on
 * a change and not on each call.
 */
#include "activities/stadium/stage/StadiumPalette.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/stage/SRectGrid.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWSharedIds.h"
#include "text/CToolTipManager.h"

using namespace stadiumlayout;

namespace {

constexpr int32_t kPaletteTip = 191015;

} // namespace

StadiumPalette::StadiumPalette(const SRectGrid &slots, const StadiumModel &model)
    : slots_(slots), model_(model) {}

StadiumPalette::~StadiumPalette() = default;

void StadiumPalette::SetUp(XAnimationLayer *layer, CToolTipManager *tips) {
    layer_ = layer;
    tips_ = tips;
}

// Null has two meanings here: a slot outside the palette, or a slot that currently has no picture.
XSpriteAnimation *StadiumPalette::GetPicture(int32_t slot) const {
    if (slot < 0 || slot >= kPaletteCount) {
        return nullptr;
    }
    return pictures_[static_cast<size_t>(slot)].get();
}

void StadiumPalette::BuildPalette(int32_t kind, const StadiumModel::PaletteSlots &enabled) {
    // Only a positive kind clears the old palette first; otherwise pictures are replaced slot by
    // slot.
    if (kind > 0) {
        RemovePalette();
    }
    for (int32_t slot = 0; slot < kPaletteCount; ++slot) {
        const int32_t machine = model_.PaletteMachine(kind, slot);
        // A slot needs both the caller's permission and a machine of this kind; -1 marks a slot
        // without one.
        if (enabled[static_cast<size_t>(slot)] == 0 || machine == -1) {
            continue;
        }
        auto picture = std::make_unique<XSpriteAnimation>(layer_);
        picture->SetOrder(slots_.CellId(slot));
        picture->SetSpriteIDAndMoveTo(StateMediaId(InitialStateOf(machine)), slots_.Anchor(slot));
        pictures_[static_cast<size_t>(slot)] = std::move(picture);
        AddTip(slot);
        // The tips are up: the control states take them down when a run or a lock comes.
        tipsShown_ = 1;
    }
}

// The flag is cleared along with the tips, so a later Update knows it has to add them again.
void StadiumPalette::RemovePalette() {
    RemovePaletteTips();
    tipsShown_ = 0;
    for (std::unique_ptr<XSpriteAnimation> &picture : pictures_) {
        picture.reset();
    }
}

void StadiumPalette::SetSlotPictures(bool machinePictures) {
    const StadiumModel::PaletteSlots enabled = model_.EnabledPaletteSlots();
    for (int32_t slot = 0; slot < kPaletteCount; ++slot) {
        XSpriteAnimation *picture = pictures_[static_cast<size_t>(slot)].get();
        const int32_t machine = model_.PaletteMachine(model_.GetKind(), slot);
        // Slots that were skipped when the palette was built have no picture, so they are passed
        // over here too.
        if (picture == nullptr || enabled[static_cast<size_t>(slot)] == 0 || machine == -1) {
            continue;
        }
        // Only the sprite id changes; the picture stays the same object, with the order it was
        // given when built.
        picture->SetSpriteID(machinePictures ? StadiumModel::MachinePicture(machine)
                                             : StateMediaId(InitialStateOf(machine)));
    }
}

void StadiumPalette::AddTip(int32_t slot) {
    if (tips_ == nullptr) {
        return;
    }
    // One tip per slot, however often the palette is built and the tips come back.
    const XRect rect = slots_.CellRect(slot);
    // Tips are keyed by their rectangle, so the same four edges must be used for adding and
    // removing.
    tips_->RemoveRectTip(rect.left, rect.top, rect.right, rect.bottom);
    tips_->AddRectTip(rect, kPaletteTip, fw::kTipDelay);
}

void StadiumPalette::AddPaletteTips() {
    const StadiumModel::PaletteSlots enabled = model_.EnabledPaletteSlots();
    for (int32_t slot = 0; slot < kPaletteCount; ++slot) {
        if (enabled[static_cast<size_t>(slot)] != 0) {
            AddTip(slot);
        }
    }
}

void StadiumPalette::RemovePaletteTips() {
    if (tips_ == nullptr) {
        return;
    }
    // Goes through every slot, not just the enabled ones, because the enabled set may have changed
    // since the tips were added.
    for (int32_t slot = 0; slot < kPaletteCount; ++slot) {
        const XRect rect = slots_.CellRect(slot);
        tips_->RemoveRectTip(rect.left, rect.top, rect.right, rect.bottom);
    }
}

// Dragging allowed with no lock and the flag at 0 adds tips and sets it to 1; a second identical
// call changes no tips. A lock then removes them but leaves the first-state pictures.
void StadiumPalette::Update(bool draggable, bool locked) {
    if (model_.GetKind() < 1) {
        RemovePaletteTips();
        tipsShown_ = 0;
    } else if (draggable) {
        ShowPaletteStatePictures();
        if (!locked && tipsShown_ == 0) {
            AddPaletteTips();
            tipsShown_ = 1;
        } else if (locked && tipsShown_ == 1) {
            RemovePaletteTips();
            tipsShown_ = 0;
        }
    } else {
        // Once dragging is not allowed, the tips go whether or not there is a lock.
        ShowPaletteMachinePictures();
        if (tipsShown_ == 1) {
            RemovePaletteTips();
            tipsShown_ = 0;
        }
    }
}
