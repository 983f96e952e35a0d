// The audible device over a fake output that the test pulls by hand (on another thread where
// the audio thread matters), and once over SDL's disk driver, whose file holds what was heard.

#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundMemReader.h"
#include "tests/framework/sound/AudioOutputTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using soundtest::MemReader;
using soundtest::NotifyLog;
using soundtest::PulledOutput;

std::pair<int32_t, int32_t> Ev(int32_t channel, int32_t code) {
    return {channel, code};
}

class CMilesSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        PulledOutput::refuse = false;
        PulledOutput::refuseStart = false;
        PulledOutput::dropStart = false;
        previous_ = platform::SetAudioOutputMaker(&PulledOutput::Make);
        soundtest::gLog = &log_;
        SetSoundActive(nullptr, 1);
        // As the game runs: each sound in its own header's format.
        SetOwnSampleFormat(1);
    }
    void TearDown() override {
        SetOwnSampleFormat(0);
        if (device_ != nullptr) {
            DestroySoundDevice(&device_);
        }
        soundtest::gLog = nullptr;
        // The output is shared with the other sound tests of this program.
        PulledOutput::refuse = false;
        PulledOutput::refuseStart = false;
        PulledOutput::dropStart = false;
        platform::SetAudioOutputMaker(previous_);
        soundtest::ResetSoundState();
    }
    CMilesSound *Make() {
        EXPECT_EQ(CreateSoundDevice(&CMilesSound::kClass, &device_), kSoundOk);
        device_->AddNotifyCallback(&soundtest::Record);
        device_->SetChannelCount(8);
        return static_cast<CMilesSound *>(device_);
    }
    CSoundMemReader *Reader(const std::string &image, bool *deleted = nullptr) {
        struct Tracked : CSoundMemReader {
            Tracked(const std::string &bytes, bool *gone)
                : CSoundMemReader(reinterpret_cast<const uint8_t *>(bytes.data()),
                                  static_cast<int32_t>(bytes.size()), false, nullptr),
                  gone_(gone) {}
            ~Tracked() override {
                if (gone_ != nullptr) {
                    *gone_ = true;
                }
            }
            bool *gone_;
        };
        return new Tracked(image, deleted);
    }

    NotifyLog log_;
    CSoundDevice *device_ = nullptr;
    platform::AudioOutputMaker previous_ = nullptr;
};

TEST_F(CMilesSoundTest, OutputRateSnapsToTheThreeRates) {
    const std::pair<uint32_t, int32_t> cases[] = {{8000, 11025},  {11025, 11025}, {11026, 22050},
                                                  {12000, 22050}, {22050, 22050}, {22051, 44100},
                                                  {32000, 44100}, {48000, 44100}};
    for (const auto &[rate, expected] : cases) {
        EXPECT_EQ(CMilesSound::SnapOutputRate(rate), expected) << rate;
    }
    SetSoundOutputFormat(nullptr, 2, 32000, 8);
    CMilesSound *device = Make();
    EXPECT_EQ(device->GetOutputFormat().rate, 44100);
    EXPECT_EQ(device->GetOutputFormat().bits, 8);
    EXPECT_EQ(device->GetOutputFormat().channels, 2);
}

TEST_F(CMilesSoundTest, NoOutputLeavesNoDeviceAfterOneAttempt) {
    PulledOutput::refuse = true;
    PulledOutput::opens = 0;
    EXPECT_EQ(CreateSoundDevice(&CMilesSound::kClass, &device_), kSoundFailed);
    EXPECT_EQ(device_, nullptr);
    // Each attempt without a sound card costs the audio library's whole search.
    EXPECT_EQ(PulledOutput::opens, 1);
}

TEST_F(CMilesSoundTest, EndsFromTheAudioThreadAreDeliveredOnlyByService) {
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({1000, 2000, 3000}, 1, 22050);
    for (int32_t ch = 0; ch < 8; ++ch) {
        ASSERT_EQ(device->Play(Reader(wave), ch, kPlayOwned), kSoundOk);
    }
    log_.events.clear();
    const std::vector<int16_t> mixed = PulledOutput::last->PullOnAudioThread(16);
    EXPECT_EQ(mixed[0], 8000);
    EXPECT_EQ(mixed[2], 24000);
    EXPECT_EQ(mixed[3], 0);
    // Every end is queued (none dropped), none told yet.
    EXPECT_TRUE(log_.events.empty());
    EXPECT_EQ(device->GetPendingEventCount(), 8);
    EXPECT_EQ(device->GetChannelStatus(3), 1);
    device->Service();
    ASSERT_EQ(log_.events.size(), 16u);
    for (int32_t ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(log_.events[ch * 2], Ev(ch, kSoundEnded));
        EXPECT_EQ(log_.events[ch * 2 + 1], Ev(ch, kSoundDone));
        EXPECT_EQ(device->GetChannelStatus(ch), 0);
    }
    EXPECT_EQ(device->GetPendingEventCount(), 0);
}

TEST_F(CMilesSoundTest, LoopGivesNoEndUntilStop) {
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({100, 200, 300}, 1, 22050);
    bool deleted = false;
    ASSERT_EQ(device->Play(Reader(wave, &deleted), 2, kPlayOwned | kPlayLoop), kSoundOk);
    const std::vector<int16_t> out = PulledOutput::last->PullOnAudioThread(7);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 200, 300, 100, 200, 300, 100}));
    device->Service();
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{2, kSoundStarted}}));
    EXPECT_FALSE(deleted);
    device->Stop(2);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log_.events.back(), Ev(2, kSoundDone));
    EXPECT_EQ(PulledOutput::last->Pull(2), (std::vector<int16_t>{0, 0}));
}

TEST_F(CMilesSoundTest, RefusedPlaysTellDoneAndReleaseTheReader) {
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({1, 2}, 1, 22050);
    bool deleted = false;
    SetSoundActive(device, 0);
    EXPECT_FALSE(device->IsOutputOpen());
    EXPECT_EQ(device->Play(Reader(wave, &deleted), 0, kPlayOwned), kSoundNotActive);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log_.events, (std::vector<std::pair<int32_t, int32_t>>{{0, kSoundDone}}));
    SetSoundActive(device, 1);
    EXPECT_TRUE(device->IsOutputOpen());
    // A channel with no sample slot.
    deleted = false;
    device->SetChannelCount(12);
    device->SetAllowsWrap(false);
    EXPECT_EQ(device->Play(Reader(wave, &deleted), 9, kPlayOwned), kSoundBadArgument);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log_.events.back(), Ev(9, kSoundDone));
}

TEST_F(CMilesSoundTest, WithoutTheOwnFormatSwitchASoundIsTakenAtTheOutputFormat) {
    SetOwnSampleFormat(0);
    SetSoundOutputFormat(nullptr, 2, 22050, 16);
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({1000, -2000}, 1, 11025);
    ASSERT_EQ(device->Play(Reader(wave), 0, kPlayOwned), kSoundOk);
    device->SetPan(0, 0);
    // The mono 11025 Hz samples are read as stereo 22050 Hz frames: no doubling.
    EXPECT_EQ(PulledOutput::last->Pull(1), (std::vector<int16_t>{1000, 0}));
}

TEST_F(CMilesSoundTest, SoundsPlayAtTheirOwnRateWithVolumeAndPan) {
    SetSoundOutputFormat(nullptr, 2, 22050, 16);
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({1000, -2000}, 1, 11025);
    ASSERT_EQ(device->Play(Reader(wave), 0, kPlayOwned), kSoundOk);
    device->SetPan(0, 0);
    EXPECT_EQ(PulledOutput::last->Pull(4),
              (std::vector<int16_t>{1000, 0, 1000, 0, -2000, 0, -2000, 0}));
}

// At rest the output sleeps: the block that holds a sound's end does not count, then
// kQuietBlocksBeforeSleep quiet blocks and a service pause it. A play starts it before it
// returns, and the first samples pulled are the sound's own first samples. A start that fails
// (the card gone meanwhile) leaves the sound waiting in its slot, and a later service starts it.
TEST_F(CMilesSoundTest, TheOutputSleepsWhenQuietAndWakesWithTheWholeNextSound) {
    CMilesSound *device = Make();
    PulledOutput *output = PulledOutput::last;
    EXPECT_FALSE(output->IsPaused()) << "started at open";
    const auto runQuiet = [&] {
        for (int32_t quiet = 0; quiet < kQuietBlocksBeforeSleep; ++quiet) {
            device->Service();
            EXPECT_FALSE(output->IsPaused()) << quiet << " quiet blocks";
            EXPECT_EQ(device->IsWindingDown(), 1) << "the service that pauses must come";
            EXPECT_EQ(output->PullOnAudioThread(4), std::vector<int16_t>(4, 0));
        }
        device->Service();
        EXPECT_TRUE(output->IsPaused());
        EXPECT_EQ(device->IsWindingDown(), 0);
    };
    const std::string first = wavetest::PcmWave({500, 600, 700}, 1, 22050);
    ASSERT_EQ(device->Play(Reader(first), 0, kPlayOwned), kSoundOk);
    EXPECT_EQ(output->PullOnAudioThread(4), (std::vector<int16_t>{500, 600, 700, 0}));
    runQuiet();
    device->Service();
    EXPECT_TRUE(output->IsPaused()) << "stays asleep";

    const std::string next = wavetest::PcmWave({-900, 800, -700, 600}, 1, 22050);
    ASSERT_EQ(device->Play(Reader(next), 3, kPlayOwned), kSoundOk);
    EXPECT_FALSE(output->IsPaused());
    EXPECT_EQ(output->PullOnAudioThread(5), (std::vector<int16_t>{-900, 800, -700, 600, 0}));
    runQuiet();

    PulledOutput::refuseStart = true;
    ASSERT_EQ(device->Play(Reader(next), 1, kPlayOwned), kSoundOk);
    EXPECT_TRUE(output->IsPaused());
    device->Service();
    EXPECT_EQ(device->GetChannelStatus(1), 1) << "the sound waits";
    PulledOutput::refuseStart = false;
    device->Service();
    EXPECT_FALSE(output->IsPaused());
    EXPECT_EQ(output->PullOnAudioThread(4), (std::vector<int16_t>{-900, 800, -700, 600}));
}

// A start the output gave up (its card did not come in time: a sound server that stopped
// answering) ends the sounds that waited for it, looped or not, unheard, with their ends told as
// a stop's are; the output counts as asleep, and the next play starts it again and is heard from
// its first sample.
TEST_F(CMilesSoundTest, ADroppedStartEndsTheWaitingSoundsAndTheNextPlayStartsAgain) {
    CMilesSound *device = Make();
    PulledOutput *output = PulledOutput::last;
    const std::string wave = wavetest::PcmWave({-900, 800, -700, 600}, 1, 22050);
    bool deleted = false;
    ASSERT_EQ(device->Play(Reader(wave, &deleted), 2, kPlayOwned | kPlayLoop), kSoundOk);
    ASSERT_EQ(device->Play(Reader(wave), 4, kPlayOwned), kSoundOk);
    log_.events.clear();
    device->Service();
    EXPECT_TRUE(log_.events.empty()) << "nothing dropped yet";
    PulledOutput::dropStart = true;
    device->Service();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log_.events,
              (std::vector<std::pair<int32_t, int32_t>>{
                  {2, kSoundEnded}, {2, kSoundDone}, {4, kSoundEnded}, {4, kSoundDone}}));
    EXPECT_EQ(device->GetChannelStatus(2), 0);
    EXPECT_FALSE(device->IsOutputAwake());
    EXPECT_TRUE(output->IsPaused());

    ASSERT_EQ(device->Play(Reader(wave), 1, kPlayOwned), kSoundOk);
    EXPECT_TRUE(device->IsOutputAwake());
    EXPECT_FALSE(output->IsPaused());
    EXPECT_EQ(output->PullOnAudioThread(5), (std::vector<int16_t>{-900, 800, -700, 600, 0}));
}

// Given up (for a movie, or while the program is inactive), the output keeps its sounds in their
// slots. A retake that finds no output ends them, as the silent device would, and so every sound
// played until a retake takes, at the next service: none waits in its slot to be heard late, and
// a start that waits for its voices goes on. Once the output opens again, sounds are heard.
TEST_F(CMilesSoundTest, ARetakeThatFindsNoOutputEndsTheSoundsAsTheSilentDeviceDoes) {
    using Events = std::vector<std::pair<int32_t, int32_t>>;
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave({-900, 800, -700, 600}, 1, 22050);
    bool deleted = false;
    ASSERT_EQ(device->Play(Reader(wave, &deleted), 2, kPlayOwned | kPlayLoop), kSoundOk);
    device->Activate(0);
    log_.events.clear();
    device->Service();
    EXPECT_TRUE(log_.events.empty()) << "kept while given up";

    PulledOutput::refuse = true;
    device->Activate(1);
    device->Service();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(log_.events, (Events{{2, kSoundEnded}, {2, kSoundDone}}));
    for (int32_t channel : {4, 6}) {
        ASSERT_EQ(device->Play(Reader(wave), channel, kPlayOwned), kSoundOk);
        log_.events.clear();
        device->Service();
        EXPECT_EQ(log_.events, (Events{{channel, kSoundEnded}, {channel, kSoundDone}}));
        EXPECT_EQ(device->GetChannelStatus(channel), 0);
    }

    PulledOutput::refuse = false;
    device->Service();
    ASSERT_TRUE(device->IsOutputOpen());
    ASSERT_EQ(device->Play(Reader(wave), 1, kPlayOwned), kSoundOk);
    log_.events.clear();
    device->Service();
    EXPECT_TRUE(log_.events.empty()) << "plays once the output is back";
    EXPECT_EQ(PulledOutput::last->PullOnAudioThread(5),
              (std::vector<int16_t>{-900, 800, -700, 600, 0}));
}

// The mixer against a plain model of it, frame by frame: each output frame takes the source
// frame at its position x rate / output rate, a loop wraps at the data's end and any other sound
// ends there; several sounds add up and the sum is clamped. Pulled in blocks that end at odd
// places, so that ends and loop points fall inside blocks.
TEST_F(CMilesSoundTest, MixMatchesAPlainModelAcrossEndsLoopsAndFormats) {
    struct Source {
        uint16_t channels;
        uint32_t rate;
        int32_t frames;
        bool loop;
    };
    const Source sources[] = {
        {1, 11025, 50, true}, {2, 22050, 23, false}, {1, 44100, 31, false}, {2, 8000, 17, true}};
    const auto samplesOf = [](const Source &source, int32_t index) {
        std::vector<int16_t> samples;
        for (int32_t i = 0; i < source.frames * source.channels; ++i) {
            samples.push_back(static_cast<int16_t>((i * 2731 + index * 9001) % 40000 - 20000));
        }
        return samples;
    };
    const int32_t blocks[] = {37, 1, 64, 13, 85};
    constexpr int32_t kFrames = 200;
    for (const int32_t outChannels : {1, 2}) {
        for (const uint32_t outRate : {11025u, 22050u, 44100u}) {
            for (const int32_t pan : {50, 0}) {
                SCOPED_TRACE(::testing::Message()
                             << outChannels << " channels at " << outRate << " Hz, pan " << pan);
                soundtest::ResetSoundState();
                SetSoundActive(nullptr, 1);
                SetSoundOutputFormat(nullptr, static_cast<uint16_t>(outChannels), outRate, 16);
                CMilesSound *device = Make();
                std::vector<int64_t> model(static_cast<size_t>(kFrames * outChannels));
                // The readers read the images in place.
                std::vector<std::string> waves;
                waves.reserve(4);
                for (int32_t ch = 0; ch < 4; ++ch) {
                    const Source &source = sources[ch];
                    const std::vector<int16_t> samples = samplesOf(source, ch);
                    waves.push_back(wavetest::PcmWave(samples, source.channels, source.rate));
                    ASSERT_EQ(device->Play(Reader(waves.back()), ch,
                                           kPlayOwned | (source.loop ? kPlayLoop : 0u)),
                              kSoundOk);
                    device->SetPan(ch, pan);
                    const int64_t rightGain = outChannels == 2 && pan == 0 ? 0 : 16384;
                    const uint64_t step = (uint64_t{source.rate} << 32) / outRate;
                    uint64_t position = 0;
                    for (int32_t f = 0; f < kFrames; ++f) {
                        int64_t frame = static_cast<int64_t>(position >> 32);
                        if (frame >= source.frames) {
                            if (!source.loop) {
                                break;
                            }
                            position -= uint64_t(source.frames) << 32;
                            frame = static_cast<int64_t>(position >> 32);
                        }
                        const int64_t left = samples[static_cast<size_t>(frame * source.channels)];
                        const int64_t right = source.channels == 2
                                                  ? samples[static_cast<size_t>(frame * 2 + 1)]
                                                  : left;
                        if (outChannels == 1) {
                            model[static_cast<size_t>(f)] +=
                                ((source.channels == 2 ? (left + right) / 2 : left) * 16384) >> 14;
                        } else {
                            model[static_cast<size_t>(f * 2)] += (left * 16384) >> 14;
                            model[static_cast<size_t>(f * 2 + 1)] += (right * rightGain) >> 14;
                        }
                        position += step;
                    }
                }
                std::vector<int16_t> heard;
                for (const int32_t block : blocks) {
                    const std::vector<int16_t> pulled = PulledOutput::last->Pull(block);
                    heard.insert(heard.end(), pulled.begin(), pulled.end());
                }
                std::vector<int16_t> expected;
                for (const int64_t value : model) {
                    expected.push_back(
                        static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)));
                }
                EXPECT_EQ(heard, expected);
                DestroySoundDevice(&device_);
            }
        }
    }
}

// Volume and pan in percent reach the stereo mix through the device's 0..127 scale; every play
// starts afresh at full volume and centred, whatever the slot was set to before.
TEST_F(CMilesSoundTest, EveryPlayStartsCentredAtFullVolumeThenFollowsVolumeAndPan) {
    SetSoundOutputFormat(nullptr, 2, 22050, 16);
    CMilesSound *device = Make();
    const std::string wave = wavetest::PcmWave(std::vector<int16_t>(64, 8000), 1, 22050);
    struct Row {
        int32_t volume;
        int32_t pan;
        std::vector<int16_t> heard;
    };
    const Row rows[] = {
        {100, 50, {8000, 8000}}, {100, 0, {8000, 0}},   {100, 100, {0, 8000}},
        {50, 50, {4031, 4031}},  {0, 50, {0, 0}},       {100, 75, {4063, 8000}},
        {100, 25, {8000, 4000}}, {150, -20, {8000, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.volume << "% at pan " << row.pan);
        ASSERT_EQ(device->Play(Reader(wave), 1, kPlayOwned), kSoundOk);
        EXPECT_EQ(PulledOutput::last->Pull(1), (std::vector<int16_t>{8000, 8000}));
        device->SetVolume(1, row.volume);
        device->SetPan(1, row.pan);
        EXPECT_EQ(PulledOutput::last->Pull(1), row.heard);
    }
}

// SDL's driver chosen for one test (the disk driver writing what the device hears to `file`,
// as fast as it can or, paced, a block in a block's time as a card plays), with the device's
// format state of a running game; all put back afterwards.
class SdlDriverScope {
public:
    // Once the cards of earlier outputs are let go: the library they hold would keep its driver.
    SdlDriverScope(const char *driver, const std::string &file, bool paced = false) {
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
        const char *previous = std::getenv("SDL_AUDIODRIVER");
        keep_ = previous != nullptr ? previous : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        if (paced) {
            unsetenv("SDL_DISKAUDIODELAY");
        } else {
            setenv("SDL_DISKAUDIODELAY", "0", 1);
        }
        soundtest::ResetSoundState();
        SetSoundActive(nullptr, 1);
        SetOwnSampleFormat(1);
        SetSoundOutputFormat(nullptr, 1, 22050, 16);
    }
    ~SdlDriverScope() {
        SetOwnSampleFormat(0);
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
        setenv("SDL_AUDIODRIVER", keep_.c_str(), 1);
        soundtest::ResetSoundState();
    }

private:
    std::string keep_;
};

// SDL's disk driver writes what the device hears to a file.
TEST(CMilesSoundDiskTest, DiskDriverHearsTheConvertedWave) {
    // A folder of the test's own: another test run beside this one writes the same name.
    const testsupport::TempDir folder;
    const std::string file = folder.File("disk-audio.raw");
    SdlDriverScope driver("disk", file);
    CSoundDevice *device = nullptr;
    ASSERT_EQ(CreateSoundDevice(&CMilesSound::kClass, &device), kSoundOk);
    device->SetChannelCount(8);
    std::vector<int16_t> ramp;
    for (int i = 1; i <= 400; ++i) {
        ramp.push_back(static_cast<int16_t>(i * 37));
    }
    const std::string wave = wavetest::PcmWave(ramp, 1, 11025);
    ASSERT_EQ(device->Play(MemReader(wave), 0, kPlayOwned), kSoundOk);
    // 11025 Hz doubles into the 22050 Hz output.
    std::string expected;
    for (int16_t s : ramp) {
        wavetest::Put16(expected, static_cast<uint16_t>(s));
        wavetest::Put16(expected, static_cast<uint16_t>(s));
    }
    const bool heard = testsupport::WaitUntil(
        [&] {
            device->Service();
            return wavetest::ReadFile(file).find(expected) != std::string::npos;
        },
        20.0);
    DestroySoundDevice(&device);
    EXPECT_TRUE(heard);
}

// Over SDL's own audio thread: after a sound the output goes to sleep by itself as the game
// services it, and the next sound wakes it whole, started at once or a little later, while the
// audio thread is still on its way to sleep or asleep. The disk driver's file holds each next
// sound from its first sample on, at a block's edge, after a silent block: nothing of it was
// lost. On the dummy driver (which the ThreadSanitizer run takes) the same sleeps and wakes run
// with nothing to hear, and once more with no hold, so that each next sound comes while the
// output lets its card go or takes it again. The disk driver is paced here, so its file stays
// small.
TEST(CMilesSoundRestTest, TheOutputSleepsAfterASoundAndWakesWithTheWholeNextOne) {
    const testsupport::TempDir folder;
    const std::string file = folder.File("disk-rest.raw");
    const int32_t keepHold = platform::GetAudioHoldMs();
    const struct {
        const char *name;
        int32_t holdMs;
    } drivers[] = {{"disk", keepHold}, {"dummy", keepHold}, {"dummy", 0}};
    for (const auto &[name, holdMs] : drivers) {
        SCOPED_TRACE(::testing::Message() << name << ", card held " << holdMs << " ms");
        std::filesystem::remove(file);
        SdlDriverScope driver(name, file, true);
        platform::SetAudioHoldMs(holdMs);
        CSoundDevice *made = nullptr;
        ASSERT_EQ(CreateSoundDevice(&CMilesSound::kClass, &made), kSoundOk);
        auto *device = static_cast<CMilesSound *>(made);
        device->SetChannelCount(8);
        const auto sleeps = [&] {
            return testsupport::WaitUntil([&] {
                device->Service();
                return !device->IsOutputAwake();
            });
        };
        const size_t blockBytes = static_cast<size_t>(device->GetOutputFormat().blockFrames) * 2;
        const std::string first = wavetest::PcmWave({4000, -4000, 4000, -4000}, 1, 22050);
        for (const int offsetMs : {0, 2, 10, 40, 120}) {
            SCOPED_TRACE(::testing::Message() << "started " << offsetMs << " ms after the sleep");
            ASSERT_EQ(device->Play(MemReader(first), 0, kPlayOwned), kSoundOk);
            EXPECT_TRUE(sleeps());
            EXPECT_EQ(device->GetChannelStatus(0), 0) << "the sound was played out first";
            std::this_thread::sleep_for(std::chrono::milliseconds(offsetMs));
            std::vector<int16_t> second;
            for (int i = 1; i <= 300; ++i) {
                second.push_back(static_cast<int16_t>(i * 101 + offsetMs));
            }
            const std::string secondWave = wavetest::PcmWave(second, 1, 22050);
            ASSERT_EQ(device->Play(MemReader(secondWave), 5, kPlayOwned), kSoundOk);
            EXPECT_TRUE(device->IsOutputAwake());
            std::string expected;
            for (int16_t s : second) {
                wavetest::Put16(expected, static_cast<uint16_t>(s));
            }
            if (std::string(name) == "disk") {
                size_t at = std::string::npos;
                EXPECT_TRUE(testsupport::WaitUntil([&] {
                    device->Service();
                    at = wavetest::ReadFile(file).find(expected);
                    return at != std::string::npos;
                }));
                ASSERT_NE(at, std::string::npos);
                EXPECT_EQ(at % blockBytes, 0u);
                ASSERT_GE(at, blockBytes);
                EXPECT_EQ(wavetest::ReadFile(file).substr(at - blockBytes, blockBytes),
                          std::string(blockBytes, '\0'));
            }
            EXPECT_TRUE(sleeps());
        }
        DestroySoundDevice(&made);
    }
    platform::SetAudioHoldMs(keepHold);
}

} // namespace
