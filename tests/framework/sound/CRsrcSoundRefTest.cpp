/*
 * Checks that sound references built from resources report the right duration, hold a decoded
 * image and fail without staying registered. Each test puts a byte image into an in-memory fetcher
 * under a type and id, then builds the reference directly, through a creator function, or through
 * a channel that looks up the registered creator. Output format, creators, current device and the
 * reference list are shared state, so the fixture resets them around each test.
 */
#include "framework/sound/CRsrcSoundRef.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/CIMASoundRef.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CWaveSoundRef.h"
#include "framework/sound/XRiffWalker.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

using channeltest::Chunk;
using channeltest::Wave;

namespace {

class CRsrcSoundRefTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        ClearSoundCreators();
        fetcher_ = new restest::MemoryFetcher;
        AddResourceFetcher(fetcher_);
    }
    // Unused references are purged first, because one may stay findable with a use count of 0
    // after its test. The base fixture is torn down last.
    void TearDown() override {
        PurgeUnusedSounds();
        ClearSoundCreators();
        soundtest::ResetSoundState();
        restest::ChainFixture::TearDown();
    }

    // Made anew in SetUp and handed to AddResourceFetcher; this fixture never deletes it.
    restest::MemoryFetcher *fetcher_ = nullptr;
};

TEST_F(CRsrcSoundRefTest, WaveDurationsComeFromTheParsedChunks) {
    struct Case {
        const char *what;
        std::string image;
        int32_t ms;
    };
    const std::string list = Chunk("LIST", "INFOabc"); // odd-sized, padded
    std::string truncated = Wave(1, 22050, 16, 44100);
    // Resizing leaves the sizes already written in the image as they were, so the duration has to
    // come from the 22050 bytes still present: 22050 / 44100 bytes per second = 500 ms.
    truncated.resize(truncated.size() - 22050);
    // The last number is a byte count: 44100 bytes of 16-bit stereo at 22050 Hz use 88200 bytes
    // per second, giving 500 ms. A zero rate must give 0, not a division by zero.
    const Case cases[] = {
        {"16-bit mono", Wave(1, 22050, 16, 44100), 1000},
        {"8-bit mono", Wave(1, 22050, 8, 44100), 2000},
        {"16-bit stereo", Wave(2, 22050, 16, 44100), 500},
        {"8-bit stereo 11025", Wave(2, 11025, 8, 11025), 500},
        {"extra odd chunk first", Wave(1, 22050, 16, 44100, list), 1000},
        {"cut short", truncated, 500},
        {"zero rate", Wave(1, 0, 16, 100), 0},
    };
    int32_t id = 1;
    for (const Case &c : cases) {
        fetcher_->Put(kWaveSoundType, id, c.image);
        CWaveSoundRef ref(kWaveSoundType, id);
        EXPECT_EQ(ref.GetDuration(), c.ms) << c.what;
        ++id;
    }
}

TEST_F(CRsrcSoundRefTest, AMissingOrDamagedResourceThrowsAndLeavesNoReference) {
    EXPECT_THROW(CWaveSoundRef(kWaveSoundType, 77), CResourceException);
    EXPECT_EQ(FindSoundRef(77), nullptr);
    fetcher_->Put(kWaveSoundType, 78, "not a wave at all");
    EXPECT_THROW(CWaveSoundRef(kWaveSoundType, 78), CResourceException);
    EXPECT_EQ(FindSoundRef(78), nullptr);
    // Unlike the wave constructor, the IMA creator reports a missing resource by returning null.
    EXPECT_EQ(CreateIMASoundRef(kImaSoundType, 77), nullptr);
}

TEST_F(CRsrcSoundRefTest, ImaSoundsDecodeToTheOutputFormat) {
    testsupport::TempDir dir;
    const auto samples = wavetest::TestSignal(22050, 1, 7);
    wavetest::WriteFile(dir.Path().string() + "/pcm.wav", wavetest::PcmWave(samples, 1, 22050));
    const std::string ima = wavetest::EncodeIma(dir.Path().string(), 512, "ima.wav");
    if (ima.empty()) {
        GTEST_SKIP() << "ffmpeg cannot make IMA ADPCM here";
    }
    // Must come before the reference is created, since the 22050 Hz mono source is converted to
    // this format while decoding.
    SetSoundOutputFormat(nullptr, 2, 11025, 8);
    fetcher_->Put(kImaSoundType, 5, ima);
    std::unique_ptr<XSoundRef> made(CreateIMASoundRef(kImaSoundType, 5));
    auto *ref = dynamic_cast<CIMASoundRef *>(made.get());
    ASSERT_NE(ref, nullptr);
    const XMemHandle &image = ref->GetDataHandle();
    XWaveChunks chunks;
    ASSERT_EQ(FindWaveChunks(image.GetPtr(), static_cast<size_t>(image.GetSize()), &chunks), 0);
    const SWaveFormatEx format = SWaveFormatEx::FromBytes(
        reinterpret_cast<const uint8_t *>(image.GetPtr()) + chunks.format.dataOffset);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 11025u);
    EXPECT_EQ(format.bitsPerSample, 8);
    EXPECT_EQ(ref->GetHeader(), reinterpret_cast<const uint8_t *>(image.GetPtr()));
    // About the second the signal lasts (the encoder pads its last block).
    EXPECT_GT(ref->GetDuration(), 950);
    EXPECT_LT(ref->GetDuration(), 1050);

    // A file that cannot be decoded gives no reference.
    fetcher_->Put(kImaSoundType, 6, Wave(1, 22050, 16, 100));
    EXPECT_EQ(CreateIMASoundRef(kImaSoundType, 6), nullptr);
    EXPECT_EQ(FindSoundRef(6), nullptr);
}

TEST_F(CRsrcSoundRefTest, APlayWithoutADeviceReleasesTheSoundAndDoesNotThrow) {
    // A channel needs a device; make one, then take the device away before the play.
    channeltest::HoldingDevice device;
    SetCurrentSoundDevice(&device);
    SetSoundChannelCount(2);
    CSoundChannel channel;
    SetCurrentSoundDevice(nullptr);
    RegisterSoundCreator(kWaveSoundType, &CreateWaveSoundRef);
    fetcher_->Put(kWaveSoundType, 9, Wave(1, 22050, 16, 10));
    channeltest::CountedSound::deleted = 0;
    // The channel takes over the raw pointer and deletes it even though nothing is played.
    EXPECT_EQ(channel.PlaySound(new channeltest::CountedSound(9), 0), 0);
    EXPECT_EQ(channeltest::CountedSound::deleted, 1);
    // The reference was still created and stays findable, but the failed play must not keep a use
    // on it.
    EXPECT_EQ(FindSoundRef(9)->GetUseCount(), 0);
    SetCurrentSoundDevice(&device);
}

} // namespace
