#pragma once
// SManagedPixcelAnimation: a cell picture's fade (TPixMapFaderAnim) that takes part in a batch
// of the Stadium's animation manager. Cancelling stops the fade where it stands.

#include "activities/stadium/animation/SManagedAnimation.h"
#include "game/TPixMapFaderAnim.h"

class SManagedPixcelAnimation : public TPixMapFaderAnim, public SManagedAnimation {
public:
    // The fade of the image resource on the layer; a missing image throws.
    SManagedPixcelAnimation(int32_t pictureId, XAnimationLayer *layer);
    // The fade of a picture at hand, owned as the flag says.
    SManagedPixcelAnimation(XPixelMap *picture, bool ownsPicture, XAnimationLayer *layer);
    ~SManagedPixcelAnimation() override;

    // The batch hears the code first; the fade only what the batch does not take.
    void Notify(int32_t code) override;
    void Cancel() override;
};
