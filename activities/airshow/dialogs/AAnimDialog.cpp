/*
 * Carries the opening and closing order shared by the sliding and growing dialogs. OnOpen hides
 * the contents and posts kAnimateIn, OnClose runs kAnimateOut directly, and a subclass's
 * HandleCommand does the moving. While clip_ is set, Draw cuts the face to homeRect_, so a
 * subclass can animate by changing that rectangle.
 */
#include "activities/airshow/dialogs/AAnimDialog.h"

#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/sound/XChannelSound.h"
#include "game/FarwindPane.h"

AAnimDialog::AAnimDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home, int32_t order,
                         int32_t openSound, int32_t closeSound)
    : XAnimDialog(faceSpriteId, owner != nullptr ? owner->GetAnimationLayer() : nullptr, owner,
                  XPoint(0, 0), true),
      owner_(owner), homeRect_(home), openSound_(openSound), closeSound_(closeSound) {
    XAnimDialog::SetOrder(order);
}

AAnimDialog::~AAnimDialog() {
    owner_ = nullptr;
}

void AAnimDialog::Draw(XDrawer &drawer, const XRect &clip) {
    if (clip_ == 0) {
        XAnimDialog::Draw(drawer, clip);
        return;
    }
    // Only what lies inside the home rectangle shows while the dialog moves.
    const XRect inside = clip.Intersect(homeRect_);
    if (!inside.IsEmpty()) {
        XAnimDialog::Draw(drawer, inside);
    }
}

void AAnimDialog::OnOpen() {
    ShowContents(false);
    XAnimDialog::OnOpen();
    PostCommand(this, kAnimateIn);
}

void AAnimDialog::OnClose() {
    ShowContents(false);
    // Called directly, not posted, so that the whole closing animation has run before the base
    // class closes the dialog.
    HandleCommand(kAnimateOut, this);
    XAnimDialog::OnClose();
}

void AAnimDialog::PlaySoundIfSet(int32_t id) {
    if (id != 0) {
        PlayDialogSound(id);
    }
}

void AAnimDialog::PlayDialogSound(int32_t id) {
    PlayChannelSound(id);
}

void AAnimDialog::UpdateOwnerNow() {
    // Without a layer or a pane there is nothing to redraw, and the call does nothing.
    if (layer_ != nullptr && layer_->GetPane() != nullptr) {
        layer_->GetPane()->Update();
    }
}
