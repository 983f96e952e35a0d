/*
 * Exercises the sound mixer from the choice of ids to the played wave, and the wave image code it
 * rests on. The mixer tests register small waves with a memory fetcher, call MixSounds, and read
 * the result back from the reader that the holding device keeps on its channel. The play must
 * therefore last until its image is copied; Stop then ends it. Test and mixer draw from the same
 * random source, so a test that predicts the picks has to reseed right before mixing. The
 * SWaveImage tests need no device and work on byte strings.
 */
#include "framework/sound/SMixBuffer.h"
#include "framework/core/Random.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/CMixedSoundRef.h"
#include "framework/sound/CSoundData.h"
#include "framework/sound/CSoundMemReader.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using channeltest::Chunk;
using channeltest::FormatBody;
using channeltest::HoldingDevice;
using channeltest::Put16;
using channeltest::Put32;

namespace {

// The cast to unsigned keeps the bit pattern of negative samples. With several channels the
// samples must come interleaved, and the rate counts frames.
std::string Wave16(const std::vector<int16_t> &samples, uint32_t rate, uint16_t channels = 1) {
    std::string data;
    for (int16_t s : samples) {
        Put16(data, static_cast<uint16_t>(s));
    }
    return Chunk("RIFF",
                 "WAVE" + Chunk("fmt ", FormatBody(channels, rate, 16)) + Chunk("data", data));
}

std::string Wave8(const std::string &bytes, uint32_t rate) {
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", FormatBody(1, rate, 8)) + Chunk("data", bytes));
}

std::vector<int16_t> SamplesOf(const XMemHandle &image) {
    const SWaveImage wave(image.GetPtr(), static_cast<size_t>(image.GetSize()));
    std::vector<int16_t> out;
    const uint8_t *data = wave.bytes + wave.DataOffset();
    for (uint32_t i = 0; i < wave.DataSize() / 2; ++i) {
        // Low byte first; the narrowing cast brings the sign back, so D0 8A gives 35536 and then
        // -30000. An odd last byte is dropped by the division in the loop bound.
        out.push_back(static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    return out;
}

// Ids 1 to 3 are mono at 22050 (3 has 8 bits), 4 is mono at 11025, and 5 is stereo, which a mix
// leaves out. The tests work out their expected sums from these samples, so changing one here
// means recalculating them there.
class SMixBufferTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        ClearSoundCreators();
        ClearSoundDataCache();
        SetCurrentSoundDevice(&device_);
        services_ = std::make_unique<XSoundServices>();
        services_->SetDeviceChannelCount(8);
        services_->SetSoundChannelTableSize(4);
        auto *fetcher = new restest::MemoryFetcher;
        fetcher->Put(kWaveSoundType, 1, Wave16({30000, -30000, 100}, 22050));
        fetcher->Put(kWaveSoundType, 2, Wave16({30000, -30000, 200, 5}, 22050));
        // The explicit length is needed because the zero in the middle would end a plain C string
        // after one byte. Unsigned 8-bit samples centre on 128, so the mixer hears (255 - 128) *
        // 256 = 32512, then -32768 and 0.
        fetcher->Put(kWaveSoundType, 3, Wave8(std::string("\xFF\x00\x80", 3), 22050));
        fetcher->Put(kWaveSoundType, 4, Wave16({1, 2, 3, 4, 5, 6}, 11025));
        fetcher->Put(kWaveSoundType, 5, Wave16({9, 9, 9, 9}, 22050, 2));
        AddResourceFetcher(fetcher);
    }
    // The services go first; Stop then finishes the plays, so that their readers are released
    // before the cache and the unused sounds are cleared. The reset drops the current device
    // pointer while device_ still exists.
    void TearDown() override {
        services_.reset();
        device_.Stop(kAllChannels);
        ClearSoundDataCache();
        PurgeUnusedSounds();
        ClearSoundCreators();
        soundtest::ResetSoundState();
        restest::ChainFixture::TearDown();
    }
    // The image of the last mix played.
    XMemHandle LastMix() {
        // An ended play is gone from `playing`, so this must be called before Stop; afterwards it
        // gives an empty handle.
        if (device_.plays.empty() || device_.playing.count(device_.plays.back().channel) == 0) {
            return XMemHandle();
        }
        auto *reader =
            dynamic_cast<CSoundMemReader *>(device_.playing.at(device_.plays.back().channel));
        if (reader == nullptr) {
            return XMemHandle();
        }
        // A copy, so that the caller can go on reading the image after the play and its reader
        // have ended.
        XMemHandle copy(reader->GetSize());
        std::copy_n(reader->GetData(), reader->GetSize(), copy.GetPtr());
        return copy;
    }

    HoldingDevice device_;
    std::unique_ptr<XSoundServices> services_;
};

// Each list has at most one id that is not zero, and the search wraps round the four slots, so the
// outcome does not depend on the seed. The list of zeros yields no part. Id 7 is drawn five times,
// id 8 once, and the parts stand in the order of their first draw.
TEST_F(SMixBufferTest, PicksOneIdPerChoiceAndWeighsRepeats) {
    RandomSeed(11);
    const std::vector<SMixChoice> choices = {{0, 0, 0, 0}, {7, 0, 0, 0}, {7, 0, 0, 0}, {7, 0, 0, 0},
                                             {0, 7, 0, 0}, {0, 0, 7, 0}, {0, 0, 0, 8}};
    const std::vector<SMixPart> parts = PickMixParts(choices);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].id, 7);
    EXPECT_EQ(parts[0].weight, 4) << "five draws weigh 4";
    EXPECT_EQ(parts[1].id, 8);
    EXPECT_EQ(parts[1].weight, 1);
}

TEST_F(SMixBufferTest, SeededMixIsTheClampedSumAtTheFirstRate) {
    const std::vector<SMixChoice> choices = {
        {1, 2, 3, 4}, {2, 1, 4, 5}, {4, 5, 0, 0}, {5, 0, 0, 0}};
    // The same draws the mixer will make.
    RandomSeed(1234);
    // One Random(4) per choice picks the first slot to try, then the search wraps to the first id
    // that is not zero. For {4, 5, 0, 0}, start 1 gives 5, while starts 0, 2 and 3 give 4. The
    // number and order of the draws must match the mixer's, or the two sequences drift apart.
    std::vector<int32_t> picked;
    for (const SMixChoice &choice : choices) {
        const int32_t start = Random(4);
        for (int32_t i = 0; i < 4; ++i) {
            if (choice[(start + i) % 4] != 0) {
                picked.push_back(choice[(start + i) % 4]);
                break;
            }
        }
    }
    // Id 4 has no samples here because its rate differs from the 22050 of the others. The seed
    // must therefore not make 4 the first mono pick, as it would then set the rate and heard.at(4)
    // would throw.
    const std::map<int32_t, std::vector<int32_t>> heard = {
        {1, {30000, -30000, 100}}, {2, {30000, -30000, 200, 5}}, {3, {32512, -32768, 0}}};
    const std::map<int32_t, int32_t> rates = {{1, 22050}, {2, 22050}, {3, 22050}, {4, 11025}};
    const std::map<int32_t, int32_t> lengths = {{1, 3}, {2, 4}, {3, 3}, {4, 6}};
    std::vector<int64_t> sum;
    int32_t rate = 0;
    for (int32_t id : picked) {
        if (id == 5) {
            continue; // stereo: skipped
        }
        // The length grows before the rates are compared: id 4 adds no samples to a 22050 mix but
        // still stretches it to six, with zeros at the end.
        if (sum.size() < static_cast<size_t>(lengths.at(id))) {
            sum.resize(static_cast<size_t>(lengths.at(id)), 0);
        }
        rate = rate == 0 ? rates.at(id) : rate;
        if (rates.at(id) == rate) {
            for (size_t i = 0; i < heard.at(id).size(); ++i) {
                sum[i] += heard.at(id)[i];
            }
        }
    }
    // Clamped once, after the whole sum is known; clamping after every part could give another
    // result when a loud part is followed by one of opposite sign.
    std::vector<int16_t> expected;
    for (int64_t s : sum) {
        expected.push_back(static_cast<int16_t>(std::clamp<int64_t>(s, -32768, 32767)));
    }

    RandomSeed(1234);
    // Read before mixing, since the mixed sound takes this id and moves the counter on by one.
    const int32_t id = CMixedSoundRef::PeekNextId();
    EXPECT_EQ(MixSounds(GetMixBuffer(), choices), 0);
    EXPECT_EQ(GetMixBuffer()->samples.GetSize(), 0) << "the accumulator is emptied after a mix";
    ASSERT_EQ(device_.plays.size(), 1u);
    const XMemHandle mix = LastMix();
    EXPECT_EQ(SamplesOf(mix), expected);
    const SWaveImage wave(mix.GetPtr(), static_cast<size_t>(mix.GetSize()));
    EXPECT_EQ(static_cast<int32_t>(wave.SamplesPerSec()), rate) << "the mix keeps its own rate";
    EXPECT_EQ(wave.BitsPerSample(), 16);
    EXPECT_EQ(CMixedSoundRef::PeekNextId(), id + 1);
    EXPECT_NE(FindSoundRef(id), nullptr);
    // Stop makes the device send "ended" and "done" for the play, and the mixed sound goes with
    // it. `mix` is a copy and is not affected.
    device_.Stop(kAllChannels);
    EXPECT_EQ(FindSoundRef(id), nullptr) << "the end of the play deletes the mixed sound";
}

// Four equal ids per choice make the draw irrelevant. Ids 1, 2 and 3 add up to 92512, -92768, 300
// and 5; the first two clamp to 32767 and -32768. Id 4 has another rate and just stretches the mix
// to six samples, while stereo 5 and the unregistered 99 add nothing.
TEST_F(SMixBufferTest, FullScaleClampsAndOtherRatesOnlyLengthen) {
    const std::vector<SMixChoice> choices = {{1, 1, 1, 1}, {2, 2, 2, 2}, {4, 4, 4, 4},
                                             {5, 5, 5, 5}, {3, 3, 3, 3}, {99, 99, 99, 99}};
    MixSounds(GetMixBuffer(), choices);
    EXPECT_EQ(SamplesOf(LastMix()), (std::vector<int16_t>{32767, -32768, 300, 5, 0, 0}));

    device_.Stop(kAllChannels);
    MixSounds(GetMixBuffer(), {});
    EXPECT_EQ(device_.plays.size(), 1u) << "an empty list plays nothing";
    // Id 99 has no resource and 5 is stereo, so no part is usable, yet unlike the empty list this
    // one starts a play.
    MixSounds(GetMixBuffer(), {{99, 0, 0, 0}, {5, 0, 0, 0}});
    ASSERT_EQ(device_.plays.size(), 2u) << "parts that all fail still play an empty mix";
    EXPECT_TRUE(SamplesOf(LastMix()).empty());
}

TEST(SWaveImageTest, WalksFourChunksAndRepairsTheOtherByteOrderOnce) {
    // RIFF header 12, 'fmt ' chunk 24 and LIST chunk 68 bytes put the data chunk at offset 104,
    // where it is still found.
    const std::string small = Chunk("RIFF", "WAVE" + Chunk("fmt ", FormatBody(1, 22050, 16)) +
                                                Chunk("LIST", std::string(60, 'x')) +
                                                Chunk("data", std::string(8, '\0')));
    EXPECT_EQ(SWaveImage(small.data(), small.size()).SampleCount(), 4u);
    // Two more bytes of LIST move the data chunk to offset 106, which is beyond the search.
    const std::string big = Chunk("RIFF", "WAVE" + Chunk("fmt ", FormatBody(1, 22050, 16)) +
                                              Chunk("LIST", std::string(62, 'x')) +
                                              Chunk("data", std::string(8, '\0')));
    EXPECT_EQ(SWaveImage(big.data(), big.size()).DataChunk(), nullptr);
    std::string body = "WAVE";
    for (int i = 0; i < 4; ++i) {
        body += Chunk("junk", "ab");
    }
    // Four junk chunks of 10 bytes put the data chunk at offset 52, well within reach by distance,
    // so it is the count of four chunks that hides it.
    const std::string fifth = Chunk("RIFF", body + Chunk("data", "abcd"));
    EXPECT_EQ(SWaveImage(fifth.data(), fifth.size()).DataOffset(), 0u);
    // A data chunk that claims more than the image holds is cut to it.
    std::string cut = small;
    // The header still claims 8 bytes but 4 are left, hence two samples.
    cut.resize(cut.size() - 4);
    EXPECT_EQ(SWaveImage(cut.data(), cut.size()).SampleCount(), 2u);

    // The same wave written in the other byte order.
    const std::string normal = Wave16({0x0102, 0x0304}, 22050);
    std::string swapped = normal;
    auto swap = [&](size_t at, size_t width) {
        std::reverse(swapped.begin() + at, swapped.begin() + at + width);
    };
    // These offsets fit the 44-byte header that Wave16 writes. The tags at 0, 12 and 36 stay as
    // they are, but "WAVE" at 8 is reversed along with the sizes, the format fields and both
    // samples.
    swap(4, 4);
    swap(8, 4);
    swap(16, 4);
    for (size_t at : {20, 22, 32, 34}) {
        swap(at, 2);
    }
    swap(24, 4);
    swap(28, 4);
    swap(40, 4);
    swap(44, 2);
    swap(46, 2);
    SWaveImage(swapped.data(), swapped.size()).FixByteOrder(true);
    EXPECT_EQ(swapped, normal);
    SWaveImage(swapped.data(), swapped.size()).FixByteOrder(true);
    EXPECT_EQ(swapped, normal) << "a second repair changes nothing";
}

// Compares the written header with one built independently by Chunk and FormatBody. The data sizes
// must stay even: Chunk pads an odd body with a zero, which `image + data` would lack.
TEST(SWaveImageTest, PcmHeadersCarryTheFormatAndTheDataSize) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        uint32_t dataBytes;
    };
    const Case cases[] = {{1, 22050, 8, 6},
                          {1, 11025, 16, 8},
                          {2, 44100, 16, 16},
                          {2, 8000, 12, 0}}; // 12-bit samples take two bytes each
    for (const Case &c : cases) {
        const std::string data(c.dataBytes, '\x40');
        const std::string body = FormatBody(c.channels, c.rate, c.bits);
        for (const auto record :
             {SWaveImage::FormatRecord::kPcm, SWaveImage::FormatRecord::kFull}) {
            const bool full = record == SWaveImage::FormatRecord::kFull;
            const std::string expected =
                Chunk("RIFF", "WAVE" + Chunk("fmt ", full ? body + std::string(2, '\0') : body) +
                                  Chunk("data", data));
            // Room for the longer of the two headers, filled with 0x55 so that a byte the writer
            // leaves unset shows up as a difference.
            std::string image(kPcmWaveHeaderBytes + 2, '\x55');
            const int32_t size =
                SWaveImage::WritePcmHeader(reinterpret_cast<uint8_t *>(image.data()), c.channels,
                                           c.rate, c.bits, c.dataBytes, record);
            ASSERT_EQ(size, kPcmWaveHeaderBytes + (full ? 2 : 0));
            image.resize(static_cast<size_t>(size));
            EXPECT_EQ(image + data, expected) << c.channels << "/" << c.rate << "/" << c.bits;
        }
    }
}

} // namespace
