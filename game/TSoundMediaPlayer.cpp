/*
 * Each start builds a fresh XSound from whichever source the player was given and hands it to a
 * new channel, then sets the timer going. Fire looks at the channel on each tick; once it is
 * silent, DoStop drops it and suspends the timer, and Done reports the end. A non-null channel_
 * therefore marks a start that has not been stopped yet.
 */
#include "game/TSoundMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"

TSoundMediaPlayer::TSoundMediaPlayer(int32_t soundId, int32_t pollPeriodMs)
    : XTimer(0, 1), soundId_(soundId), pollPeriod_(pollPeriodMs) {}

// A sound that is not owned must outlive the player's use of it, since each start copies from it.
TSoundMediaPlayer::TSoundMediaPlayer(XSound *sound, bool ownsSound, int32_t pollPeriodMs)
    : XTimer(0, 1), sound_(sound), ownedSound_(ownsSound ? sound : nullptr),
      pollPeriod_(pollPeriodMs) {}

TSoundMediaPlayer::TSoundMediaPlayer(XSoundRef *ref, int32_t pollPeriodMs)
    : XTimer(0, 1), soundRef_(ref), pollPeriod_(pollPeriodMs) {
    if (soundRef_ != nullptr) {
        soundRef_->AddRef();
    }
}

TSoundMediaPlayer::~TSoundMediaPlayer() {
    DoStop();
    if (soundRef_ != nullptr) {
        soundRef_->Release();
        soundRef_ = nullptr;
    }
    // Last, once the channel has stopped and the reference is let go.
    ownedSound_.reset();
    sound_ = nullptr;
}

uint32_t TSoundMediaPlayer::Read(XInStream &stream, TMediaHost *) {
    soundId_ = stream.ReadLong();
    // Taken from the stream even when it is then discarded, because the weight follows it.
    const int32_t poll = stream.ReadLong();
    if (pollPeriod_ != 0) {
        pollPeriod_ = poll;
    }
    return stream.ReadULong();
}

int32_t TSoundMediaPlayer::DoPrepare() {
    if (sound_ != nullptr) {
        sound_->Preload();
    } else if (soundRef_ != nullptr) {
        soundRef_->AddRef();
        XSound(soundRef_).Preload();
    } else {
        XSound(soundId_).Preload();
    }
    return 1;
}

int32_t TSoundMediaPlayer::DoStart() {
    channel_ = std::make_unique<XChannelSound>();
    std::unique_ptr<XSound> sound;
    // The constructors set at most one of soundRef_ and sound_, so the order of these tests does
    // not matter. If both are null, soundId_ decides.
    if (soundRef_ != nullptr) {
        soundRef_->AddRef();
        sound = std::make_unique<XSound>(soundRef_);
    } else if (sound_ != nullptr) {
        sound = std::make_unique<XSound>(*sound_);
    } else {
        sound = std::make_unique<XSound>(soundId_);
    }
    // Without a channel table the sound would stay ours; with one the channel takes it on
    // every path.
    if (GetChannelTableSize() == 0 || channel_->PlaySound(sound.release()) == 0) {
        channel_.reset();
        return 0;
    }
    SetPeriod(pollPeriod_);
    XTimer::Resume();
    return 1;
}

int32_t TSoundMediaPlayer::DoStop() {
    // With no channel there is nothing to undo, so the destructor may call this after Fire already
    // has.
    if (channel_ == nullptr) {
        return 1;
    }
    if (channel_->IsPlaying() != 0) {
        channel_->Stop();
    }
    channel_.reset();
    XTimer::Suspend();
    return 1;
}

void TSoundMediaPlayer::Fire() {
    if (channel_ != nullptr && channel_->IsPlaying() == 0) {
        // Stopping comes before Done: a start made in answer to Done would otherwise lose its new
        // channel here.
        DoStop();
        Done();
    }
}
