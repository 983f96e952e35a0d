#pragma once
// The sound card's input, fed by the test: what Speak pushes while the capture is open and
// running is what the recorder hears. Install it with
// platform::SetAudioCaptureMaker(&capturetest::FakeCapture::Make).

#include "platform/Audio.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace capturetest {

struct FakeInput {
    bool hasDevice = true;
    bool refuse = false;
    bool open = false;
    bool paused = true;
    platform::AudioFormat format;
    platform::AudioPushFn push = nullptr;
    void *user = nullptr;
};
inline FakeInput gInput;

class FakeCapture : public platform::AudioCapture {
public:
    ~FakeCapture() override { Close(); }
    bool HasDevice() override { return gInput.hasDevice; }
    bool Open(const platform::AudioFormat &format, platform::AudioPushFn push,
              void *user) override {
        if (gInput.refuse || !gInput.hasDevice) {
            return false;
        }
        gInput = FakeInput{true, false, true, true, format, push, user};
        mine_ = true;
        return true;
    }
    void Close() override {
        if (mine_) {
            gInput.open = false;
            gInput.push = nullptr;
            mine_ = false;
        }
    }
    bool IsOpen() const override { return mine_; }
    void SetPaused(bool paused) override { gInput.paused = paused; }

    static std::unique_ptr<platform::AudioCapture> Make() {
        return std::make_unique<FakeCapture>();
    }

private:
    bool mine_ = false;
};

// Pushes the 16-bit samples, as one block.
inline void Push(const std::vector<int16_t> &samples) {
    if (!gInput.open || gInput.paused || gInput.push == nullptr) {
        return;
    }
    std::vector<uint8_t> block;
    for (const int16_t sample : samples) {
        block.push_back(static_cast<uint8_t>(sample & 0xFF));
        block.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
    }
    gInput.push(gInput.user, block.data(), static_cast<int32_t>(block.size()));
}

// `ms` of a square wave of the amplitude, in the input's format (16-bit mono here).
inline void Speak(int32_t ms, int16_t amplitude) {
    const int32_t frames = gInput.format.rate * ms / 1000;
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < frames; ++i) {
        samples.push_back((i / 10) % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude));
    }
    Push(samples);
}

} // namespace capturetest
