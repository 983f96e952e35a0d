/*
 * Passes an animation's notifications on to an optional client and an optional player, the client
 * first. The base class handles each code before either hears of it, and neither object is owned.
 */
#include "game/TClassicAnimation.h"

#include "game/TClAnimMediaPlayer.h"

// Empty defaults let a client override just the events it wants.
void TClassicAnimCallback::OnAnimFinished(TClassicAnimation *) {}
void TClassicAnimCallback::OnAnimHalted(TClassicAnimation *) {}
void TClassicAnimCallback::OnAnimMarker(TClassicAnimation *, int32_t) {}

TClassicAnimation::TClassicAnimation(XAnimationLayer *layer, int32_t x, int32_t y, int32_t spriteId,
                                     int32_t tag)
    : XClassicAnim(layer, x, y, spriteId) {
    SetID(tag);
}

TClassicAnimation::~TClassicAnimation() {
    // A player still holding the animation (its layer died first) lets it go instead of
    // deleting it a second time.
    client_ = nullptr;
    if (TClAnimMediaPlayer *player = player_) {
        // Cleared before the call, so the player is no longer reachable from the animation while
        // it lets go. The client is not told.
        player_ = nullptr;
        player->AnimationGone(this);
    }
}

void TClassicAnimation::Notify(int32_t code) {
    XClassicAnim::Notify(code);
    if (code == kAnimEnded) {
        if (client_ != nullptr) {
            client_->OnAnimHalted(this);
        }
        // player_ is read after the client's callback, so a change the client made to it takes
        // effect at once.
        if (player_ != nullptr) {
            player_->OnAnimHalted();
        }
    } else if (code == kAnimFinished) {
        if (client_ != nullptr) {
            client_->OnAnimFinished(this);
        }
        if (player_ != nullptr) {
            player_->OnAnimFinished();
        }
    } else if (code > 0) {
        if (client_ != nullptr) {
            client_->OnAnimMarker(this, code);
        }
        if (player_ != nullptr) {
            player_->OnAnimMarker(code);
        }
    }
}
