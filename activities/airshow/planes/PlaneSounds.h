#pragma once
// PlaneSounds: a plane's two sound channels and the two sounds waiting for them: the first
// slot's sound (looped or not) plays at the next step; the second's waits until both channels
// are quiet. A new sound plays on the free channel and stops the other, so that a plane is
// never heard twice; the pane's pause silences both and its resume brings them back.

#include "framework/sound/XChannelSound.h"

#include <array>
#include <cstdint>
#include <optional>

class PlaneSounds {
public:
    static constexpr int32_t kVolume = 30;

    struct Due {
        int32_t id;
        bool loop;
    };

    void Play(int32_t id, bool loop);
    // Slot 0 takes the sound with its loop flag and is played at the next step; slot 1 only
    // keeps the sound.
    void SetSoundSlot(int32_t id, bool loop, int32_t slot);
    int32_t GetSlot(int32_t slot) const { return slots_.at(static_cast<size_t>(slot)); }
    // The waiting sound whose turn it is, taken out of its slot; none while nothing is due.
    std::optional<Due> TakeDue();
    // Loads the waiting sounds ahead of their turn.
    void PreloadWaiting() const;
    // Both slots empty.
    void Forget();
    void SilenceSounds();
    void RestoreSounds();
    void Stop();

private:
    std::array<XChannelSound, 2> channels_;
    std::array<int32_t, 2> slots_{};
    bool loop_ = false;
    bool waiting_ = false;
};
