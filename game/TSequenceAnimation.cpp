/*
 * Turns the numeric codes given to Notify into named calls, on the client first and then, for
 * finishing, halting and markers, on the player. Starts, stops and the end of one queued sequence
 * reach the client alone. Either pointer may be null, and neither object is deleted here.
 */
#include "game/TSequenceAnimation.h"

#include "game/TSeqAnimMediaPlayer.h"

void TSeqAnimCallback::OnAnimStarted(TSequenceAnimation *) {}
void TSeqAnimCallback::OnAnimStopped(TSequenceAnimation *) {}
void TSeqAnimCallback::OnSequenceEnded(TSequenceAnimation *) {}
void TSeqAnimCallback::OnAnimFinished(TSequenceAnimation *) {}
void TSeqAnimCallback::OnAnimHalted(TSequenceAnimation *) {}
void TSeqAnimCallback::OnAnimMarker(TSequenceAnimation *, int32_t) {}

TSequenceAnimation::TSequenceAnimation(XAnimationLayer *layer, int32_t trackCount, int32_t tag,
                                       TSeqAnimCallback *client)
    : XSequenceAnimation(layer, trackCount), client_(client) {
    SetID(tag);
}

TSequenceAnimation::~TSequenceAnimation() {
    // The player and client hear nothing of the dying animation, except that a player still
    // holding it (its layer died first) lets it go instead of deleting it a second time.
    client_ = nullptr;
    if (TSeqAnimMediaPlayer *player = player_) {
        // Cleared before the call, so GetPlayer already returns null while the player reacts.
        player_ = nullptr;
        player->AnimationGone(this);
    }
}

void TSequenceAnimation::Notify(int32_t code) {
    XSequenceAnimation::Notify(code);
    switch (code) {
    case kAnimFinished:
        if (client_ != nullptr) {
            client_->OnAnimFinished(this);
        }
        // player_ is tested only after the client returns, so a client that calls
        // SetPlayer(nullptr) in its callback keeps the player from being told.
        if (player_ != nullptr) {
            player_->OnAnimFinished();
        }
        break;
    case kAnimStarted:
        if (client_ != nullptr) {
            client_->OnAnimStarted(this);
        }
        break;
    case kAnimStopped:
        if (client_ != nullptr) {
            client_->OnAnimStopped(this);
        }
        break;
    case kAnimEnded:
        if (client_ != nullptr) {
            client_->OnAnimHalted(this);
        }
        if (player_ != nullptr) {
            player_->OnAnimHalted();
        }
        break;
    case kAnimSequenceDropped:
        if (client_ != nullptr) {
            client_->OnSequenceEnded(this);
        }
        break;
    default:
        // A positive code that no case above claims is a marker and is passed on unchanged; zero
        // and unclaimed negative codes go no further than the base class.
        if (code > 0) {
            if (client_ != nullptr) {
                client_->OnAnimMarker(this, code);
            }
            if (player_ != nullptr) {
                player_->OnAnimMarker(code);
            }
        }
        break;
    }
}
