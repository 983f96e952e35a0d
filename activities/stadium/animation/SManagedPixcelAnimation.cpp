/*
 * Joins a picture fader to batch bookkeeping: codes the batch declines, including those sent
 * outside a batch, go on to TPixMapFaderAnim.
 */
#include "activities/stadium/animation/SManagedPixcelAnimation.h"

SManagedPixcelAnimation::SManagedPixcelAnimation(int32_t pictureId, XAnimationLayer *layer)
    : TPixMapFaderAnim(pictureId, layer) {}

SManagedPixcelAnimation::SManagedPixcelAnimation(XPixelMap *picture, bool ownsPicture,
                                                 XAnimationLayer *layer)
    : TPixMapFaderAnim(picture, ownsPicture, layer) {}

SManagedPixcelAnimation::~SManagedPixcelAnimation() = default;

void SManagedPixcelAnimation::Notify(int32_t code) {
    if (!HandleNotification(code)) {
        TPixMapFaderAnim::Notify(code);
    }
}

// Leaves the bookkeeping to the notification, as the actor's Cancel does.
void SManagedPixcelAnimation::Cancel() {
    Stop();
}
