// The audible device's mixer: 8 channels of 16-bit mono sound at 22050 Hz, two of them at
// 11025 Hz and two looping, mixed into one second of 44100 Hz stereo output in 1024-frame
// blocks, as the audio thread pulls it.

#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundMemReader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PulledOutput : public platform::AudioOutput {
public:
    static inline PulledOutput *last = nullptr;
    bool Open(const platform::AudioFormat &, platform::AudioPullFn pull, void *user) override {
        pull_ = pull;
        user_ = user;
        last = this;
        return true;
    }
    void Close() override {}
    bool IsOpen() const override { return pull_ != nullptr; }
    void SetPaused(bool) override {}
    void Pull(uint8_t *out, int32_t bytes) { pull_(user_, out, bytes); }

private:
    platform::AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
};

std::unique_ptr<platform::AudioOutput> MakePulled() {
    return std::make_unique<PulledOutput>();
}

std::string Wave(uint32_t rate, int32_t frames) {
    std::string out(44 + static_cast<size_t>(frames) * 2, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(out.size() - 8));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, static_cast<uint32_t>(frames * 2));
    for (int32_t i = 0; i < frames; ++i) {
        put16(44 + static_cast<size_t>(i) * 2, static_cast<uint16_t>((i * 97) % 20000 - 10000));
    }
    return out;
}

void BM_MixEightChannelsOneSecond(benchmark::State &state) {
    platform::SetAudioOutputMaker(&MakePulled);
    SetSoundActive(nullptr, 1);
    SetSoundOutputFormat(nullptr, 2, 44100, 16);
    CSoundDevice *device = nullptr;
    CreateSoundDevice(&CMilesSound::kClass, &device);
    device->SetChannelCount(8);
    std::vector<std::string> waves;
    for (int32_t ch = 0; ch < 8; ++ch) {
        waves.push_back(Wave(ch < 2 ? 11025 : 22050, 30 * 22050));
    }
    constexpr int32_t kBlockFrames = 1024;
    std::vector<uint8_t> block(kBlockFrames * 4);
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t ch = 0; ch < 8; ++ch) {
            const std::string &w = waves[ch];
            device->Play(new CSoundMemReader(reinterpret_cast<const uint8_t *>(w.data()),
                                             static_cast<int32_t>(w.size()), false, nullptr),
                         ch, kPlayOwned | (ch >= 6 ? kPlayLoop : 0u));
        }
        state.ResumeTiming();
        for (int32_t done = 0; done < 44100; done += kBlockFrames) {
            PulledOutput::last->Pull(block.data(), static_cast<int32_t>(block.size()));
        }
        benchmark::DoNotOptimize(block.data());
    }
    DestroySoundDevice(&device);
    platform::SetAudioOutputMaker(nullptr);
}
BENCHMARK(BM_MixEightChannelsOneSecond)->Unit(benchmark::kMicrosecond);

} // namespace
