/*
 * Shares two channels between successive sounds and hands out the waiting ones singly.
 * SetSoundSlot fills the slots; TakeDue empties them in order and leaves it to the caller to start
 * the sound through Play. Id 0 marks an empty slot.
 */
#include "activities/airshow/planes/PlaneSounds.h"

#include "framework/sound/XSound.h"

void PlaneSounds::Play(int32_t id, bool loop) {
    const size_t use = channels_[0].IsPlaying() != 0 ? 1 : 0;
    channels_[1 - use].Stop();
    channels_[use].Play(id, loop ? 1 : 0);
    for (XChannelSound &channel : channels_) {
        channel.SetLevel(kVolume);
    }
}

void PlaneSounds::SetSoundSlot(int32_t id, bool loop, int32_t slot) {
    if (slot == 0) {
        slots_[0] = id;
        loop_ = loop;
        waiting_ = true;
    } else {
        slots_[1] = id;
    }
}

std::optional<PlaneSounds::Due> PlaneSounds::TakeDue() {
    // Only setting slot 0 raises this flag, so a sound put in slot 1 alone does not become due by
    // itself.
    if (!waiting_) {
        return std::nullopt;
    }
    std::optional<Due> due;
    if (slots_[0] != 0 || slots_[1] == 0) {
        if (slots_[0] != 0) {
            due = Due{slots_[0], loop_};
        }
        slots_[0] = 0;
    } else if (channels_[0].IsPlaying() == 0 && channels_[1].IsPlaying() == 0) {
        due = Due{slots_[1], false};
        slots_[1] = 0;
    }
    // With 7 in slot 0 and 9 in slot 1, the first call returns 7 and this stays true; a later call
    // returns 9, unlooped, once both channels are quiet.
    waiting_ = slots_[0] != 0 || slots_[1] != 0;
    return due;
}

void PlaneSounds::PreloadWaiting() const {
    for (int32_t id : slots_) {
        if (id != 0) {
            PreloadSound(id);
        }
    }
}

void PlaneSounds::Forget() {
    slots_ = {};
    loop_ = false;
    waiting_ = false;
}

void PlaneSounds::SilenceSounds() {
    for (XChannelSound &channel : channels_) {
        channel.SetLevel(0);
    }
}

void PlaneSounds::RestoreSounds() {
    for (XChannelSound &channel : channels_) {
        channel.SetLevel(kVolume);
    }
}

void PlaneSounds::Stop() {
    for (XChannelSound &channel : channels_) {
        channel.Stop();
    }
}
