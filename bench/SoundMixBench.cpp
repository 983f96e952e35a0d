// The audible device's mixer: 8 channels of 16-bit mono sound at 22050 Hz, two of them at
// 11025 Hz and two looping, mixed into one second of 44100 Hz stereo output in 1024-frame
// blocks, as the audio thread pulls it; in pairs with a plain loop making the same output
// ("x_plain_loop").

#include "bench/SideBySide.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundMemReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
    bool SetPaused(bool) override { return true; }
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

constexpr int32_t kChannels = 8;
constexpr int32_t kBlockFrames = 1024;
constexpr int32_t kBlocksPerSecond = (44100 + kBlockFrames - 1) / kBlockFrames;
constexpr int32_t kWaveFrames = 30 * 22050;

uint32_t RateOf(int32_t channel) {
    return channel < 2 ? 11025 : 22050;
}

// The reference: the same sums in a plain loop per channel and one clamp, at full volume,
// centred, the way a mixer with nothing to decide per sample would run; its output is the
// device's to the bit.
class PlainMix {
public:
    explicit PlainMix(const std::vector<std::string> &waves) {
        for (int32_t ch = 0; ch < kChannels; ++ch) {
            sources_.push_back(reinterpret_cast<const int16_t *>(waves[ch].data() + 44));
            steps_.push_back((uint64_t{RateOf(ch)} << 32) / 44100);
        }
        Restart();
    }
    void Restart() { positions_.assign(kChannels, 0); }
    void Block(uint8_t *out) {
        std::fill(acc_.begin(), acc_.end(), 0);
        for (int32_t ch = 0; ch < kChannels; ++ch) {
            const int16_t *source = sources_[ch];
            uint64_t at = positions_[ch];
            const uint64_t step = steps_[ch];
            for (int32_t f = 0; f < kBlockFrames; ++f) {
                const int32_t sample = source[at >> 32];
                acc_[2 * f] += sample;
                acc_[2 * f + 1] += sample;
                at += step;
            }
            positions_[ch] = at;
        }
        for (int32_t s = 0; s < 2 * kBlockFrames; ++s) {
            const auto v = static_cast<int16_t>(std::clamp(acc_[s], -32768, 32767));
            std::memcpy(out + 2 * s, &v, 2);
        }
    }

private:
    std::vector<const int16_t *> sources_;
    std::vector<uint64_t> steps_;
    std::vector<uint64_t> positions_;
    std::vector<int32_t> acc_ = std::vector<int32_t>(2 * kBlockFrames);
};

// Each sound in its own format, as the game plays them: 11025 and 22050 Hz resampled to the
// output's 44100 Hz.
void BM_MixEightChannelsOneSecond(benchmark::State &state) {
    platform::SetAudioOutputMaker(&MakePulled);
    SetSoundActive(nullptr, 1);
    SetOwnSampleFormat(1);
    SetSoundOutputFormat(nullptr, 2, 44100, 16);
    CSoundDevice *device = nullptr;
    CreateSoundDevice(&CMilesSound::kClass, &device);
    device->SetChannelCount(kChannels);
    std::vector<std::string> waves;
    for (int32_t ch = 0; ch < kChannels; ++ch) {
        waves.push_back(Wave(RateOf(ch), kWaveFrames));
    }
    const auto play = [&] {
        for (int32_t ch = 0; ch < kChannels; ++ch) {
            const std::string &w = waves[ch];
            device->Play(new CSoundMemReader(reinterpret_cast<const uint8_t *>(w.data()),
                                             static_cast<int32_t>(w.size()), false, nullptr),
                         ch, kPlayOwned | (ch >= 6 ? kPlayLoop : 0u));
        }
    };
    PlainMix plain(waves);
    std::vector<uint8_t> block(kBlockFrames * 4);
    std::vector<uint8_t> plainBlock(block.size());
    // The same output, checked over the first second before anything is timed.
    play();
    for (int32_t b = 0; b < kBlocksPerSecond; ++b) {
        PulledOutput::last->Pull(block.data(), static_cast<int32_t>(block.size()));
        plain.Block(plainBlock.data());
        if (block != plainBlock) {
            state.SkipWithError("the plain loop's output differs from the device's");
            break;
        }
    }
    // Both start again well before the sounds end (they last 30 s); a second with the restart
    // is an outlier the medians leave out.
    int32_t seconds = 1;
    int32_t plainSeconds = 1;
    bench::SideBySide(state,
                      [&] {
                          if (seconds++ % 25 == 0) {
                              play();
                          }
                          for (int32_t b = 0; b < kBlocksPerSecond; ++b) {
                              PulledOutput::last->Pull(block.data(),
                                                       static_cast<int32_t>(block.size()));
                          }
                          benchmark::DoNotOptimize(block.data());
                      },
                      {{"plain_loop", [&] {
                            if (plainSeconds++ % 25 == 0) {
                                plain.Restart();
                            }
                            for (int32_t b = 0; b < kBlocksPerSecond; ++b) {
                                plain.Block(plainBlock.data());
                            }
                            benchmark::DoNotOptimize(plainBlock.data());
                        }}});
    DestroySoundDevice(&device);
    SetOwnSampleFormat(0);
    platform::SetAudioOutputMaker(nullptr);
}
BENCHMARK(BM_MixEightChannelsOneSecond)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
