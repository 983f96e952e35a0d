#pragma once
// SManagedClassicAnimation: a cell's actor (SClassicAnimByID) that takes part in a batch of the
// Stadium's animation manager. Cancelling runs the rest of its program at once.

#include "activities/stadium/animation/SClassicAnimByID.h"
#include "activities/stadium/animation/SManagedAnimation.h"

class SManagedClassicAnimation : public SClassicAnimByID, public SManagedAnimation {
public:
    SManagedClassicAnimation(const XPoint &home, XAnimationLayer *layer, const XPoint &start,
                             int32_t spriteID);
    ~SManagedClassicAnimation() override;

    // The batch hears the code first; the actor only what the batch does not take.
    void Notify(int32_t code) override;
    void Cancel() override;
};
