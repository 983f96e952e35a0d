#pragma once
// An audio output that plays nothing by itself: the test pulls each block of sound by hand,
// as the audio thread would, and reads the samples the device mixed.

#include "platform/Audio.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace soundtest {

class PulledOutput : public platform::AudioOutput {
public:
    // The output opened last; null once it is gone.
    static inline PulledOutput *last = nullptr;
    // While set, Open fails, as with no sound card.
    static inline bool refuse = false;
    // Every Open asked of an output of this kind, refused or not.
    static inline int opens = 0;
    // While set, a start fails, as when the sound card went away while the output slept.
    static inline bool refuseStart = false;
    // Set, the next look finds a start dropped (its card did not come in time), and the output
    // back at rest.
    static inline bool dropStart = false;

    ~PulledOutput() override {
        if (last == this) {
            last = nullptr;
        }
    }
    bool Open(const platform::AudioFormat &format, platform::AudioPullFn pull,
              void *user) override {
        ++opens;
        if (refuse) {
            return false;
        }
        format_ = format;
        pull_ = pull;
        user_ = user;
        open_ = true;
        paused_ = true;
        last = this;
        return true;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool SetPaused(bool paused) override {
        if (!open_ || (!paused && refuseStart)) {
            return false;
        }
        paused_ = paused;
        return true;
    }
    bool TakeDroppedStart() override {
        if (!open_ || !dropStart) {
            return false;
        }
        dropStart = false;
        paused_ = true;
        return true;
    }
    // Paused, a real output pulls nothing.
    bool IsPaused() const { return paused_; }

    // One block of `frames` frames, 16-bit samples interleaved.
    std::vector<int16_t> Pull(int32_t frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames * format_.channels));
        pull_(user_, reinterpret_cast<uint8_t *>(out.data()), frames * format_.FrameBytes());
        return out;
    }
    // The same, pulled on a thread of its own, where the audio thread's locking matters.
    std::vector<int16_t> PullOnAudioThread(int32_t frames) {
        std::vector<int16_t> out;
        std::thread audio([&] { out = Pull(frames); });
        audio.join();
        return out;
    }

    // The maker to hand platform::SetAudioOutputMaker.
    static std::unique_ptr<platform::AudioOutput> Make() {
        return std::make_unique<PulledOutput>();
    }

private:
    platform::AudioFormat format_;
    platform::AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
    bool open_ = false;
    bool paused_ = true;
};

} // namespace soundtest
