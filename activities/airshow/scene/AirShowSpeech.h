#pragma once
// AirShowSpeech: the Air Show's spoken sentences and engine sound. Check messages are queued and
// said one after another on one channel as the pane's timer steps the queue; the engine hum
// plays on a channel of its own.

#include "framework/sound/XChannelSound.h"

#include <cstdint>
#include <deque>

class AirShowSpeech {
public:
    static constexpr int32_t kRanDry = 690053;
    static constexpr int32_t kPlaneName = 690034;   // + plane
    static constexpr int32_t kEngineSound = 699055; // + n

    // Queues a check message with the plane's name before it and its details after it.
    void SayEvent(int32_t event, int32_t plane, int32_t value);
    // Says the next queued sentence once the one before has ended.
    void SpeakNext();
    bool IsSpeaking() const;
    // Empties the queue; a non-zero flag stops every channel too.
    void Stop(int32_t flag);
    // Engine sound 1-3; 0 stops it.
    void PlayEngineSound(int32_t n);
    void StopEngineSound();
    // The ids of the sounds waiting to be said, in order; a missing one is skipped quietly when
    // its turn comes.
    const std::deque<int32_t> &GetQueue() const { return queue_; }

private:
    std::deque<int32_t> queue_;
    XChannelSound speechChannel_;
    XChannelSound engineChannel_;
    int32_t engineSoundEnabled_ = 1;
};
