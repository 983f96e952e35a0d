/*
 * Keeps one batch of animations at a time, from the first Enrol to EndBatch. An ending may come
 * before or after AllAdded, so both AnimationDone and AllAdded test whether the batch is finished,
 * and whichever completes the condition posts the end. The posted command returns through
 * HandleCommand to EndBatch, which frees the animations, resets the state and only then calls the
 * owner. Positions stay fixed during a batch, because each animation reports by its index.
 */
#include "activities/stadium/animation/SAnimationManager.h"

#include "activities/stadium/animation/MStadiumAnimationPane.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/SManagedPixcelAnimation.h"
#include "framework/core/XPostedCallback.h"

namespace {

// The end of one batch, posted by the manager to itself. A batch that has already ended (its
// serial number passed) or a manager that is gone takes nothing from it.
class SBatchEndedCmd : public XPostedCallback {
public:
    SBatchEndedCmd(SAnimationManager *manager, uint32_t serial)
        : manager_(manager), serial_(serial) {}

    // Two ends may be posted for one batch. If both carry serial 4, the first makes EndBatch
    // advance the serial to 5, and the second then finds 4 unequal to 5 and does nothing.
    void Execute() override {
        SAnimationManager *manager = manager_.Get();
        if (manager != nullptr && manager->GetSerial() == serial_) {
            manager->SendCommand(SAnimationManager::kBatchEnded);
        }
    }

private:
    XSafePtr<SAnimationManager> manager_;
    uint32_t serial_;
};

} // namespace

SAnimationManager::SAnimationManager(XAnimationLayer *layer, MStadiumAnimationPane *owner)
    : XCmdTarget(nullptr), layer_(layer), owner_(owner) {}

// Without this, a later SManagedAnimation destructor would call Withdraw on a destroyed manager.
SAnimationManager::~SAnimationManager() {
    // The animations may outlive the manager: none may keep a way back to it.
    for (int32_t i = 0; i < count_; ++i) {
        if (SManagedAnimation *animation = animations_.GetAt(i)) {
            animation->SetIndex(-1);
            animation->SetManager(nullptr);
        }
    }
}

int SAnimationManager::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kBatchEnded:
        EndBatch();
        return 1;
    case kCancelBatch:
        CancelAll();
        return 1;
    default:
        return XCmdTarget::HandleCommand(command, sender);
    }
}

void SAnimationManager::Enrol(SManagedAnimation *animation) {
    animation->SetIndex(count_);
    animation->SetManager(this);
    animations_.InsertAt(count_, animation);
    done_.InsertAt(count_, 0);
    ++count_;
    // Those added before may all have ended already; this one has not.
    allDone_ = 0;
}

void SAnimationManager::AddFader(SManagedPixcelAnimation *fader, int32_t direction) {
    Enrol(fader);
    // Level 1 is all fill and level 0 all picture, so fading in runs from 1 down to 0.
    if (direction == kFadeIn) {
        fader->SetLevel(XFixed(1));
        fader->FadeTo(XFixed(0), kFadeMs);
    } else if (direction == kFadeOut) {
        fader->SetLevel(XFixed(0));
        fader->FadeTo(XFixed(1), kFadeMs);
    }
}

void SAnimationManager::AddClassic(SManagedClassicAnimation *actor) {
    Enrol(actor);
    const int32_t index = actor->GetIndex();
    actor->SetActive(true);
    if (actor->GetCount() == 0) {
        AnimationDone(index);
    }
}

void SAnimationManager::AllAdded() {
    allAdded_ = 1;
    // An empty batch never sets allDone_, since only AnimationDone does; the count test lets its
    // owner still hear an end.
    if (allDone_ != 0 || count_ == 0) {
        PostBatchEnded();
    }
}

void SAnimationManager::AnimationDone(int32_t index) {
    if (index < 0 || index >= count_) {
        return;
    }
    *done_.ElementAt(index) = 1;
    // With flags 1, 0, 1 the scan stops at position 1 and the batch goes on.
    for (int32_t i = 0; i < count_; ++i) {
        if (*done_.ElementAt(i) == 0) {
            return;
        }
    }
    allDone_ = 1;
    if (allAdded_ != 0) {
        PostBatchEnded();
    }
}

void SAnimationManager::MarkCancelled() {
    cancelled_ = 1;
}

void SAnimationManager::Withdraw(int32_t index) {
    if (index < 0 || index >= count_) {
        return;
    }
    // The slot is emptied, not removed, so the other animations' indices stay right and later
    // loops skip it.
    animations_.SetAt(index, nullptr);
    AnimationDone(index);
}

void SAnimationManager::PostBatchEnded() {
    (new SBatchEndedCmd(this, serial_))->Post();
}

void SAnimationManager::EndBatch() {
    for (int32_t i = 0; i < count_; ++i) {
        if (SManagedAnimation *animation = animations_.GetAt(i)) {
            animation->SetIndex(-1);
            animation->SetManager(nullptr);
        }
    }
    animations_.Resize(0);
    done_.Resize(0);
    count_ = 0;
    allAdded_ = 0;
    allDone_ = 0;
    ++serial_;
    // The flag is copied and all state cleared before the owner is called, so a batch the owner
    // starts from OnAnimationsDone begins clean.
    const bool cancelled = cancelled_ != 0;
    cancelled_ = 0;
    if (owner_ == nullptr) {
        return;
    }
    if (cancelled) {
        owner_->OnAnimationsCancelled();
    }
    owner_->OnAnimationsDone();
}

void SAnimationManager::CancelAll() {
    // Each cancel notifies at once, which may end the batch; the end itself comes later.
    for (int32_t i = 0; i < count_; ++i) {
        if (SManagedAnimation *animation = animations_.GetAt(i)) {
            animation->Cancel();
        }
    }
}
