#pragma once
// TDoNothingMediaPlayer: waits its duration once started, measured by the framework's timer
// poll, then reports completion. It raises no markers.

#include "framework/core/XTimer.h"
#include "game/TMediaPlayer.h"

class TDoNothingMediaPlayer : public TMediaPlayer, public XTimer {
public:
    explicit TDoNothingMediaPlayer(int32_t periodMs);
    ~TDoNothingMediaPlayer() override;

    // The duration (into the timer's period), then the weight.
    uint32_t Read(XInStream &stream, TMediaHost *host) override;
    void Fire() override;

protected:
    int32_t DoStart() override;
    int32_t DoStop() override;
};
