/*
 * Joins the cell actor to batch bookkeeping by passing notifications through HandleNotification.
 */
#include "activities/stadium/animation/SManagedClassicAnimation.h"

SManagedClassicAnimation::SManagedClassicAnimation(const XPoint &home, XAnimationLayer *layer,
                                                   const XPoint &start, int32_t spriteID)
    : SClassicAnimByID(home, layer, start, spriteID) {}

SManagedClassicAnimation::~SManagedClassicAnimation() = default;

void SManagedClassicAnimation::Notify(int32_t code) {
    if (!HandleNotification(code)) {
        SClassicAnimByID::Notify(code);
    }
}

// Marks nothing itself; the batch learns of the end through Notify.
void SManagedClassicAnimation::Cancel() {
    RunToEnd();
}
