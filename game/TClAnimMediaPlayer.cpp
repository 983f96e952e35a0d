/*
 * Drives a classic animation from a script through the prepare, start, stop and unprepare steps.
 * The animation holds a pointer back to its player, through which its notifications arrive, and
 * the script must outlive the instructions lent from it. Either side can be destroyed first: the
 * player's destructor detaches itself, and AnimationGone drops the player's pointers.
 */
#include "game/TClAnimMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "game/SAnimPlayerRecord.h"
#include "game/TClAnimScript.h"
#include "game/TClassicAnimation.h"
#include "game/TMediaHost.h"

TClAnimMediaPlayer::TClAnimMediaPlayer(XAnimationLayer *layer,
                                       std::unique_ptr<TClAnimScript> script, int32_t tag,
                                       int32_t x, int32_t y, int32_t spriteId)
    : ownedAnimation_(std::make_unique<TClassicAnimation>(layer, x, y, spriteId, tag)),
      animation_(ownedAnimation_.get()), script_(std::move(script)) {
    // Known to its animation from the start, so a layer that deletes it first tells the owner.
    animation_->SetPlayer(this);
}

TClAnimMediaPlayer::TClAnimMediaPlayer(TClassicAnimation *animation, bool ownsAnimation,
                                       std::unique_ptr<TClAnimScript> script)
    : ownedAnimation_(ownsAnimation ? animation : nullptr), animation_(animation),
      script_(std::move(script)) {
    // An animation that is not owned learns of this player only in DoStart.
    if (ownedAnimation_ != nullptr) {
        animation_->SetPlayer(this);
    }
}

TClAnimMediaPlayer::~TClAnimMediaPlayer() {
    // The animation may have been given to another player since, whose program must then be left
    // alone.
    if (animation_ != nullptr && animation_->GetPlayer() == this) {
        // The animation may still hold stand-ins for the script's instructions.
        animation_->SetPlayer(nullptr);
        animation_->ClearInstructions();
    }
    // The animation goes before the script it may still have run.
    ownedAnimation_.reset();
    animation_ = nullptr;
    script_.reset();
}

void TClAnimMediaPlayer::SetScript(std::unique_ptr<TClAnimScript> script) {
    script_ = std::move(script);
}

bool TClAnimMediaPlayer::IsPlaying() {
    return animation_ != nullptr && animation_->IsRunning();
}

// Reads the two flags, the first sprite and then the placement, in stream order. A host's first
// sprite of 0 keeps the record's, and the false passed below lets the host's order replace any
// record order.
uint32_t TClAnimMediaPlayer::Read(XInStream &stream, TMediaHost *host) {
    SAnimPlayerRecord::ReadFlags(stream, hideWhenDone_, showFirstSprite_);
    firstSprite_ = stream.ReadLong();
    SAnimPlayerRecord record;
    record.ReadPlacement(stream);
    if (host != nullptr) {
        SAnimPlayerRecord::TakeHostFlags(*host, hideWhenDone_, showFirstSprite_);
        if (host->firstSprite != 0) {
            firstSprite_ = host->firstSprite;
        }
        record.TakeHostPlacement(*host, false);
    }
    record.Place(animation_);
    return record.weight;
}

int32_t TClAnimMediaPlayer::DoPrepare() {
    if (script_ != nullptr) {
        script_->Preload();
    }
    if (showFirstSprite_ != 0 && animation_ != nullptr) {
        animation_->SetSpriteID(firstSprite_);
    }
    return 1;
}

int32_t TClAnimMediaPlayer::DoStart() {
    halted_ = 0;
    // The 0 returned here tells that nothing was started.
    if (animation_ == nullptr || script_ == nullptr) {
        return 0;
    }
    if (!animation_->IsVisible()) {
        animation_->SetVisible(true);
    }
    // Claims the animation before the script goes in, so that what it raises reaches this player,
    // even if another player used it before.
    animation_->SetPlayer(this);
    script_->InstallInto(animation_);
    return 1;
}

int32_t TClAnimMediaPlayer::DoStop() {
    // Set before RunToEnd, so that OnAnimMarker drops the markers passed on the way.
    halted_ = 1;
    if (animation_ != nullptr) {
        animation_->RunToEnd();
    }
    return 1;
}

// Cuts a running animation short instead of running it to its end. Its program is cleared before
// the script's sprites and sounds are unloaded, and kAnimEnded comes back through OnAnimHalted,
// which may hide the animation but reports no completion.
void TClAnimMediaPlayer::DoUnprepare() {
    if (animation_ != nullptr && animation_->IsRunning()) {
        animation_->GetSound().Stop();
        animation_->ClearInstructions();
        animation_->SetNextTime(kNotScheduled);
        animation_->Notify(kAnimEnded);
    }
    if (script_ != nullptr) {
        script_->Unload();
    }
}

void TClAnimMediaPlayer::AnimationGone(TClassicAnimation *animation) {
    if (animation != nullptr && animation == animation_) {
        animation_ = nullptr;
        // Its destruction is under way: only the claim on it is let go.
        (void)ownedAnimation_.release();
    }
}

void TClAnimMediaPlayer::OnAnimFinished() {
    if (playing_ != 0) {
        Done();
    }
    SAnimPlayerRecord::HideWhenDone(hideWhenDone_, animation_);
}

void TClAnimMediaPlayer::OnAnimHalted() {
    SAnimPlayerRecord::HideWhenDone(hideWhenDone_, animation_);
}

void TClAnimMediaPlayer::OnAnimMarker(int32_t code) {
    if (halted_ == 0) {
        Event(code);
    }
}
