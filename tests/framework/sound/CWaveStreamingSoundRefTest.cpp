// Streamed 'WVS ' sounds through the audible device, its stream functor and a fake output that
// the test pulls by hand; the resource reads complete at once, on the thread that asks.

#include "framework/sound/CWaveStreamingSoundRef.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResourceStream.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundBufferFilled.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CWaveSoundRef.h"
#include "framework/sound/XSoundChannel.h"
#include "framework/sound/XSoundRef.h"
#include "platform/UserFolders.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/AudioOutputTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using channeltest::CountedSound;
using soundtest::PulledOutput;

namespace {

constexpr int32_t kChunkBytes = 1024;

// Serves its resources through references that read ranges, as archives do.
class StreamingFetcher : public restest::MemoryFetcher {
public:
    void Add(uint32_t type, int32_t id, const std::string &bytes) {
        Put(type, id, bytes);
        bytes_[{type, id}] = bytes;
    }
    XResourceRef *MakeRef(uint32_t type, int32_t id) override {
        return new restest::StringResourceRef(bytes_.at({type, id}));
    }

private:
    std::map<std::pair<uint32_t, int32_t>, std::string> bytes_;
};

// A wave whose samples count up from 16 in steps of 16, so that every place in the stream is
// recognisable, at the streams' volume too.
std::vector<int16_t> Ramp(int32_t count) {
    std::vector<int16_t> samples;
    for (int32_t i = 1; i <= count; ++i) {
        samples.push_back(static_cast<int16_t>(i * 16));
    }
    return samples;
}

// A sample as a stream plays it: at volume 100 of 127, centred.
int16_t Streamed(int16_t sample) {
    return static_cast<int16_t>((sample * (kStreamVolume * 16384 / 127)) >> 14);
}

class CWaveStreamingSoundRefTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        // A settings store of its own: these tests, run at once in other processes, write the
        // same key, and one's tear-down would change another's chunk size.
        platform::SetUserFoldersRootForTesting(settings_.Path());
        soundtest::ResetSoundState();
        ClearSoundCreators();
        GetAppPrefs().WriteProfileInt("Special", "Streaming Chunk Size Kilobytes",
                                      kChunkBytes / 1024);
        ResetStreamChunkSize();
        previous_ = platform::SetAudioOutputMaker(&PulledOutput::Make);
        SetSoundActive(nullptr, 1);
        SetSoundOutputFormat(nullptr, 1, 22050, 16);
        ASSERT_EQ(CreateSoundDevice(&CMilesSound::kClass, &device_), kSoundOk);
        SetCurrentSoundDevice(device_);
        SetSoundChannelCount(8);
        RegisterStreamingSoundCreator();
        fetcher_ = new StreamingFetcher;
        AddResourceFetcher(fetcher_);
        channel_ = std::make_unique<XSoundChannel>();
        CountedSound::deleted = 0;
    }
    void TearDown() override {
        channel_.reset();
        if (device_ != nullptr) {
            device_->Stop(kAllChannels);
        }
        PurgeUnusedSounds();
        DestroySoundDevice(&device_);
        platform::SetAudioOutputMaker(previous_);
        GetAppPrefs().WriteProfileInt("Special", "Streaming Chunk Size Kilobytes", 96);
        ResetStreamChunkSize();
        platform::SetUserFoldersRootForTesting({});
        ClearSoundCreators();
        soundtest::ResetSoundState();
        restest::ChainFixture::TearDown();
    }
    // Pulls `frames` a chunk's worth at a time, servicing the device after each pull.
    std::vector<int16_t> Hear(int32_t frames) {
        std::vector<int16_t> heard;
        while (static_cast<int32_t>(heard.size()) < frames) {
            const std::vector<int16_t> part = PulledOutput::last->Pull(kChunkBytes / 2);
            heard.insert(heard.end(), part.begin(), part.end());
            device_->Service();
        }
        heard.resize(static_cast<size_t>(frames));
        return heard;
    }

    testsupport::TempDir settings_;
    CSoundDevice *device_ = nullptr;
    platform::AudioOutputMaker previous_ = nullptr;
    StreamingFetcher *fetcher_ = nullptr;
    std::unique_ptr<XSoundChannel> channel_;
};

TEST_F(CWaveStreamingSoundRefTest, OnlyWavesLongerThanTwoChunksStream) {
    // 44 header bytes + 2 x 1024 - 44 data bytes fill two chunks exactly.
    const std::string twoChunks = wavetest::PcmWave(Ramp((2 * kChunkBytes - 44) / 2), 1, 22050);
    ASSERT_EQ(twoChunks.size(), 2u * kChunkBytes);
    const std::string longer = wavetest::PcmWave(Ramp((2 * kChunkBytes - 44) / 2 + 1), 1, 22050);
    fetcher_->Add(kWaveStreamType, 10, twoChunks);
    fetcher_->Add(kWaveStreamType, 11, longer);
    XSound plain(10);
    XSound streamed(11);
    EXPECT_NE(dynamic_cast<CWaveSoundRef *>(plain.GetRef()), nullptr);
    auto *ref = dynamic_cast<CWaveStreamingSoundRef *>(streamed.GetRef());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetDataOffset(), 44);
    EXPECT_EQ(ref->GetDataSize(), static_cast<int32_t>(longer.size()) - 44);
    EXPECT_EQ(ref->GetDuration(), (ref->GetDataSize() * 1000 / 22050) / 2);
    EXPECT_EQ(ref->Purge(), kStreamingRefPurgeBytes);

    // A 'data' payload that starts past the first 50 bytes cannot be streamed.
    const std::string late = channeltest::Chunk(
        "RIFF", "WAVE" + channeltest::Chunk("fmt ", channeltest::FormatBody(1, 22050, 16)) +
                    channeltest::Chunk("LIST", std::string(20, 'x')) +
                    channeltest::Chunk("data", std::string(4000, '\0')));
    fetcher_->Add(kWaveStreamType, 12, late);
    EXPECT_THROW(XSound{12}, CResourceException);
    EXPECT_EQ(FindSoundRef(12), nullptr);
}

TEST_F(CWaveStreamingSoundRefTest, StreamsChunkByChunkAndLoopsFromTheDataOffset) {
    const std::vector<int16_t> samples = Ramp(1500); // 3000 data bytes: three chunks and more
    fetcher_->Add(kWaveStreamType, 20, wavetest::PcmWave(samples, 1, 22050));
    ASSERT_EQ(channel_->PlaySound(new CountedSound(20), 1), 1);
    EXPECT_EQ(device_->HasStreams(), 1);
    EXPECT_EQ(channel_->GetStatus() & 1, 1);
    const std::vector<int16_t> heard = Hear(3 * 1500 + 100);
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], Streamed(samples[i % samples.size()])) << "at " << i;
    }
    EXPECT_EQ(CountedSound::deleted, 0) << "a looping stream plays until stopped";

    // A second stream is refused and its sound released; the first goes on.
    fetcher_->Add(kWaveStreamType, 21, wavetest::PcmWave(Ramp(2000), 1, 22050));
    XSoundChannel other;
    EXPECT_EQ(other.PlaySound(new CountedSound(21), 0), 0);
    EXPECT_EQ(CountedSound::deleted, 1);
    // Nine pulls of 512 frames so far.
    EXPECT_EQ(Hear(10).front(), Streamed(samples[(9 * 512) % 1500]));

    channel_->StopChannel();
    EXPECT_EQ(CountedSound::deleted, 2) << "Stop releases the locked sound at once";
    EXPECT_EQ(device_->HasStreams(), 0);
    EXPECT_EQ(PulledOutput::last->Pull(4), (std::vector<int16_t>{0, 0, 0, 0}));
}

TEST_F(CWaveStreamingSoundRefTest, AStreamThatEndsFinishesAndCanPlayAgain) {
    const std::vector<int16_t> samples = Ramp(1300);
    fetcher_->Add(kWaveStreamType, 30, wavetest::PcmWave(samples, 1, 22050));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(channel_->PlaySound(new CountedSound(30), 0), 1) << round;
        const std::vector<int16_t> heard = Hear(2048);
        for (size_t i = 0; i < samples.size(); ++i) {
            ASSERT_EQ(heard[i], Streamed(samples[i])) << "round " << round << " at " << i;
        }
        EXPECT_EQ(heard[samples.size() + 10], 0);
        device_->Service();
        EXPECT_EQ(CountedSound::deleted, round + 1);
        EXPECT_EQ(device_->HasStreams(), 0);
        EXPECT_EQ(channel_->GetStatus() & 1, 0);
    }
    // The silent device does not stream.
    CSoundDevice *audible = device_;
    CSoundDevice *silent = nullptr;
    ASSERT_EQ(CreateSoundDevice(NoSoundDeviceClass(), &silent), kSoundOk);
    SetCurrentSoundDevice(silent);
    EXPECT_EQ(channel_->PlaySound(new CountedSound(30), 0), 0);
    EXPECT_EQ(CountedSound::deleted, 3);
    SetCurrentSoundDevice(audible);
    DestroySoundDevice(&silent);
}

} // namespace
