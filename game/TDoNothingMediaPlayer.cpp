/*
 * Plays nothing but a delay: starting resumes a timer, and its firing suspends it and reports
 * completion.
 */
#include "game/TDoNothingMediaPlayer.h"

#include "framework/core/XInStream.h"
#include "platform/Clock.h"

TDoNothingMediaPlayer::TDoNothingMediaPlayer(int32_t periodMs) : XTimer(periodMs, 1) {}

TDoNothingMediaPlayer::~TDoNothingMediaPlayer() {
    XTimer::Suspend();
}

uint32_t TDoNothingMediaPlayer::Read(XInStream &stream, TMediaHost *) {
    SetPeriod(stream.ReadLong());
    return stream.ReadULong();
}

int32_t TDoNothingMediaPlayer::DoStart() {
    // Counts the duration from this start, not from an earlier firing.
    SetLastFiring(platform::TickCount());
    XTimer::Resume();
    return 1;
}

int32_t TDoNothingMediaPlayer::DoStop() {
    XTimer::Suspend();
    return 1;
}

void TDoNothingMediaPlayer::Fire() {
    // Suspended before Done, so that a restart made in response to completion would not be
    // cancelled here.
    XTimer::Suspend();
    Done();
}
