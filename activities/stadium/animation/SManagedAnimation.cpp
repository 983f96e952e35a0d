/*
 * Translates an animation's notification codes into calls on its batch. The manager pointer
 * doubles as the membership flag: once the manager clears it, codes are declined and destruction
 * withdraws nothing.
 */
#include "activities/stadium/animation/SManagedAnimation.h"

#include "activities/stadium/animation/MAnimationBatch.h"
#include "framework/display/XAnimation.h"

SManagedAnimation::~SManagedAnimation() {
    if (manager_ != nullptr) {
        manager_->Withdraw(index_);
    }
}

bool SManagedAnimation::HandleNotification(int32_t code) {
    if (manager_ == nullptr) {
        return false;
    }
    switch (code) {
    case kAnimEnded:
        manager_->MarkCancelled();
        manager_->AnimationDone(index_);
        return true;
    case kAnimStopped:
    case kAnimFinished:
        manager_->AnimationDone(index_);
        return true;
    default:
        return false;
    }
}
