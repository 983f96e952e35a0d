#pragma once
// TSoundMediaPlayer: plays one sound once on a channel of the shared table and finds its end by
// polling the channel every poll period from the framework's timer pass, never from the sound
// device's callbacks. A sound that cannot be played is no error: the player finishes at once.
//
// The sound is given by id, as a handle (owned or not) or as a counted reference; the player
// holds one use of a reference for its lifetime, and each preparation and start takes one more
// for the handle it makes on it.

#include "framework/core/XTimer.h"
#include "framework/sound/XChannelSound.h"
#include "game/TMediaPlayer.h"

#include <memory>

class XSound;
class XSoundRef;

class TSoundMediaPlayer : public TMediaPlayer, public XTimer {
public:
    TSoundMediaPlayer(int32_t soundId, int32_t pollPeriodMs);
    TSoundMediaPlayer(XSound *sound, bool ownsSound, int32_t pollPeriodMs);
    TSoundMediaPlayer(XSoundRef *ref, int32_t pollPeriodMs);
    ~TSoundMediaPlayer() override;

    // The sound id, the poll period (kept only when the current one is not 0), the weight.
    uint32_t Read(XInStream &stream, TMediaHost *host) override;
    void Fire() override;

    int32_t GetSoundId() const { return soundId_; }
    int32_t GetPollPeriod() const { return pollPeriod_; }
    XChannelSound *GetChannel() const { return channel_.get(); }

protected:
    int32_t DoPrepare() override;
    int32_t DoStart() override;
    int32_t DoStop() override;

private:
    int32_t soundId_ = 0;
    XSound *sound_ = nullptr;
    // Set only when the player was given the sound to own; sound_ is the one it plays.
    std::unique_ptr<XSound> ownedSound_;
    XSoundRef *soundRef_ = nullptr;
    std::unique_ptr<XChannelSound> channel_;
    int32_t pollPeriod_;
};
