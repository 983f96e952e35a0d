/*
 * Runs the hangar as a small state machine on a timer. ChoosePlane swaps the picture and texts at
 * once but only resets tick_ for the plane itself; Fire then reads tick_, shown_ and angle_ to
 * decide whether the old plane leaves, the new one grows or the settled one turns. The controls
 * are built on opening, and a null plane_ stands for their absence, which ShowContents,
 * ChoosePlane and Fire test first. The base dialog's growth reveals them through ShowContents once
 * the face is at rest.
 */
#include "activities/airshow/dialogs/AHangarDialog.h"

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/dialogs/AHangarPlane.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/XSprite.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/ModulePalette.h"

namespace {

// The buttons' picture pairs: normal and pressed.
constexpr FWButtonImages kOKImages{AHangarDialog::kOKNormal, AHangarDialog::kOKPressed};

} // namespace

AHangarDialog::AHangarDialog(FarwindPane *owner)
    : APopupDialog(kFace, owner, kHome, kOrder, kAirShowMediaIds.open, kAirShowMediaIds.close),
      XTimer(kTimerMs, 1) {}

AHangarDialog::~AHangarDialog() {
    nameBox_.reset();
    descriptionBox_.reset();
}

void AHangarDialog::SetLayer(XAnimationLayer *layer, bool attached) {
    if (layer == nullptr) {
        // The controls are the layer's to delete now (they may be gone already).
        static_cast<void>(plane_.release());
        static_cast<void>(okButton_.release());
        static_cast<void>(picture_.release());
        for (std::unique_ptr<FWRadioButton> &button : planeButtons_) {
            static_cast<void>(button.release());
        }
    }
    APopupDialog::SetLayer(layer, attached);
}

void AHangarDialog::Place(XAnimation &control) {
    // One place above the dialog, 10001 for its order of 10000. The control starts hidden because
    // the face has yet to grow.
    control.SetOrder(GetOrder() + 1);
    control.SetVisible(false);
}

std::unique_ptr<CTextBox> AHangarDialog::MakeTextBox(const XRect &bounds, int32_t font,
                                                     uint8_t colour) {
    CTextCharMap map;
    CTextFont::CopyCharMap(font, map, colour);
    auto box = std::make_unique<CTextBox>(bounds, 0, CTextBuffer(""), fw::kDefaultFont, 0,
                                          XRect(0, 0, 0, 0));
    box->SetFont(font);
    box->SetCharMap(map);
    box->SetFontNumber(static_cast<int16_t>(box->GetFontNumber() + 1));
    // A new box may have joined the current pane's layer as the layer's own: it is ours.
    box->SetLayer(layer_, false);
    box->SetAttached(false);
    box->SetOrder(GetOrder() + 1);
    return box;
}

void AHangarDialog::BuildControls() {
    okButton_ = std::make_unique<FWButton>(kDialogOK, this, layer_, kOKAt, kOKImages,
                                           &kAirShowButtonSounds);
    Place(*okButton_);

    picture_ = std::make_unique<XSpriteAnimation>(layer_);
    picture_->MoveTo(kPictureAt);
    Place(*picture_);

    for (int32_t p = 0; p < kAirShowPlaneCount; ++p) {
        auto button = std::make_unique<FWRadioButton>(&planeGroup_, kChoosePlane + p, this, layer_,
                                                      PlaneButtonAt(p), AirShowPlaneButtonImages(p),
                                                      &kAirShowButtonSounds);
        Place(*button);
        planeGroup_.AddAndSelect(button.get());
        planeButtons_[static_cast<size_t>(p)] = std::move(button);
    }
    // OnOpen starts with plane 0, so the first button has to be the selected one after the loop.
    planeGroup_.Select(planeButtons_[0].get(), false);

    plane_ = std::make_unique<AHangarPlane>(layer_);
    plane_->MoveTo(kRestingPlace);
    Place(*plane_);

    const uint8_t colour = FindNearestPaletteIndex(230, 230, 0, 9, 247);
    nameBox_ = MakeTextBox(kNameBounds, kNameFont, colour);
    nameBox_->SetAlignment(kNameAlignment);
    descriptionBox_ = MakeTextBox(kDescriptionBounds, fw::kDefaultFont, colour);
}

void AHangarDialog::OnOpen() {
    if (!plane_) {
        // This has to precede ChoosePlane, which does nothing while plane_ is null.
        BuildControls();
    }
    ChoosePlane(0);
    APopupDialog::OnOpen();
    Resume();
    PlayBackgroundSound();
}

void AHangarDialog::PlayBackgroundSound() {
    sound_.Play(kBackgroundSound, 1);
}

void AHangarDialog::OnClose() {
    // The base close runs the whole shrinking animation before it returns, so the timer and the
    // sound stop only after it.
    APopupDialog::OnClose();
    Suspend();
    sound_.Stop();
    if (owner_ != nullptr) {
        // Posted, so the pane handles it after this close and not in the middle of it.
        PostCommand(owner_, kHangarClosed);
    }
}

void AHangarDialog::ShowContents(bool show) {
    if (!plane_) {
        return;
    }
    for (const std::unique_ptr<FWRadioButton> &button : planeButtons_) {
        button->SetVisible(show);
    }
    okButton_->SetVisible(show);
    plane_->SetVisible(show);
    picture_->SetVisible(show);
    descriptionBox_->SetVisible(show);
    nameBox_->SetVisible(show);
}

int AHangarDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    // The plane buttons send consecutive ids: 29013 means plane 3. Everything else, the two
    // animation commands included, goes on to the base.
    if (command >= kChoosePlane && command < kChoosePlane + kAirShowPlaneCount) {
        ChoosePlane(command - kChoosePlane);
        return 1;
    }
    return APopupDialog::HandleCommand(command, sender);
}

void AHangarDialog::ChoosePlane(int32_t plane) {
    if (plane < 0 || plane >= kAirShowPlaneCount || !plane_) {
        return;
    }
    // With shown_ still set, tick 0 tells Fire to send the old plane away first. spriteBase_ must
    // not change here, since the old plane goes on turning with its own sprites; GrowStep switches
    // it later.
    tick_ = 0;
    chosenPlane_ = static_cast<int16_t>(plane);
    picture_->SetSpriteID(kPicture + plane);
    nameBox_->SetText(CTextBuffer(kNameText + plane));
    nameBox_->Reflow(nullptr, false);
    descriptionBox_->SetText(CTextBuffer(kDescriptionText + plane));
    descriptionBox_->Reflow(nullptr, false);
}

void AHangarDialog::Turn() {
    // The angle runs downwards and stays within 0 to 350: 10 becomes 0, and 0 becomes 350. It is
    // added to the base to give the sprite id.
    angle_ = static_cast<int16_t>((angle_ == 0 ? 360 : angle_) - 10);
    plane_->SetSpriteID(spriteBase_ + angle_);
}

void AHangarDialog::Fire() {
    if (!plane_) {
        return;
    }
    // The old plane is on its way out. It turns until it is sideways, so one at 120 takes three
    // ticks to reach 90, while one at 0 takes nine to reach 270. It then leaves to the right at 90
    // and to the left at 270. Clearing shown_ once it is outside the window lets the next tick
    // start the growth.
    if (tick_ == 0 && shown_ != 0) {
        if (angle_ != 90 && angle_ != 270) {
            Turn();
        } else if (plane_->GetBoundsRect().Intersects(AHangarPlane::kWindow)) {
            plane_->OffsetBy(angle_ == 90 ? kFlyOutStep : -kFlyOutStep, 0);
        } else {
            shown_ = 0;
        }
        return;
    }
    // Growth uses ticks 0 to 36 and leaves tick_ at 37, where it stays while the plane turns,
    // until ChoosePlane resets it.
    if (tick_ > kGrowSteps) {
        Turn();
        return;
    }
    GrowStep();
}

void AHangarDialog::GrowStep() {
    // The last growing step, at tick 35, reaches 36 times 0.0285, about 1.026, so this tick sets
    // the scale to exactly one and puts the plane in its resting place.
    if (tick_ == kGrowSteps) {
        plane_->SetScale(kFixedOne, kFixedOne);
        plane_->MoveTo(kRestingPlace);
    } else {
        // The new plane's sprites are taken up only here, when the old one has gone. Later choices
        // reset tick_ and come back through this branch.
        if (tick_ == 0) {
            spriteBase_ = kPlaneSpriteBase[static_cast<size_t>(chosenPlane_)] + kHangarSpriteOffset;
        }
        // Ticks 0 to 35 load the sprites for angles 0 to 350, one per tick, so the full turn is
        // loaded before the turning begins.
        PreloadSprite(spriteBase_ + 10 * tick_);
        const XFixed scale = kGrowth * XFixed(static_cast<int16_t>(tick_ + 1));
        plane_->SetScale(scale, scale);
        if (tick_ == 0) {
            shown_ = 1;
            plane_->SetSpriteID(spriteBase_);
            angle_ = 0;
        }
        // The bounds are read after scaling, so the plane is centred at its current size. Only the
        // left edge is used; the top stays at the resting height throughout.
        XRect bounds = plane_->GetBoundsRect();
        bounds.CenterIn(AHangarPlane::kWindow);
        plane_->MoveTo(XPoint(bounds.left, kRestingPlace.y));
    }
    ++tick_;
}
