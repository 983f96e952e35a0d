#include "framework/sound/CSimpleAdpcm.h"
#include "framework/sound/XRiffWalker.h"
#include "tests/framework/sound/WaveTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using wavetest::Put16;
using wavetest::Put32;

namespace {

// An IMA ADPCM RIFF WAVE around the given block bytes.
std::string ImaWave(uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t samplesPerBlock,
                    const std::string &data, uint32_t formatSize = 20) {
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(4 + 8 + formatSize + 8 + data.size()));
    out += "WAVEfmt ";
    Put32(out, formatSize);
    Put16(out, 17);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, samplesPerBlock != 0 ? rate * blockAlign / samplesPerBlock : 0);
    Put16(out, blockAlign);
    Put16(out, 4);
    Put16(out, 2);
    Put16(out, samplesPerBlock);
    out.append(formatSize - 20, '\0');
    out += "data";
    Put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

// A mono block: header (first sample, step index) and nibble bytes.
std::string MonoBlock(int16_t first, uint8_t index, uint16_t blockAlign, uint8_t fill) {
    std::string block;
    Put16(block, static_cast<uint16_t>(first));
    block += static_cast<char>(index);
    block += '\0';
    block.append(blockAlign - 4u, static_cast<char>(fill));
    return block;
}

std::vector<int16_t> Samples16(const CSimpleAdpcm &decoder) {
    std::vector<int16_t> samples(static_cast<size_t>(decoder.GetPcmSize()) / 2);
    std::memcpy(samples.data(), decoder.GetPcmData(), samples.size() * 2);
    return samples;
}

SWaveFormatEx HeaderFormat(const CSimpleAdpcm &decoder) {
    return SWaveFormatEx::FromBytes(decoder.GetOutputFormat());
}

int32_t Decode(CSimpleAdpcm &decoder, const std::string &file, const SWaveFormatEx *format) {
    return decoder.Decode(file.data(), static_cast<int32_t>(file.size()), format);
}

TEST(CSimpleAdpcmTest, DecodesExactlyAsSoxDoes) {
    testsupport::TempDir dir;
    struct Case {
        uint16_t channels;
        int32_t blockSize;
    };
    // Block size 0: made by sox with its own block size.
    for (const Case &c : {Case{1, 256}, Case{1, 512}, Case{1, 1024}, Case{1, 2048}, Case{2, 512},
                          Case{2, 1024}, Case{2, 2048}, Case{1, 0}, Case{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, block " +
                     std::to_string(c.blockSize));
        const std::vector<int16_t> pcm = wavetest::TestSignal(20000, c.channels, c.blockSize);
        wavetest::WriteFile(dir.File("pcm.wav"), wavetest::PcmWave(pcm, c.channels, 22050));
        const std::string name =
            "ima" + std::to_string(c.channels) + "_" + std::to_string(c.blockSize) + ".wav";
        const std::string ima = c.blockSize != 0
                                    ? wavetest::EncodeIma(dir.Path().string(), c.blockSize, name)
                                    : wavetest::EncodeImaWithSox(dir.Path().string(), name);
        ASSERT_FALSE(ima.empty());
        const std::vector<int16_t> expected = wavetest::DecodeWithSox(dir.Path().string(), name);
        ASSERT_FALSE(expected.empty());

        CSimpleAdpcm decoder;
        ASSERT_EQ(Decode(decoder, ima, nullptr), 0);

        if (c.blockSize != 0) {
            EXPECT_EQ(decoder.GetSourceFormat().blockAlign, c.blockSize);
        }
        EXPECT_EQ(HeaderFormat(decoder), SWaveFormatEx::Pcm(c.channels, 22050, 16));
        EXPECT_FALSE(decoder.StoppedOnBadBlock());
        const std::vector<int16_t> ours = Samples16(decoder);
        ASSERT_EQ(ours.size(), expected.size());
        size_t firstDiff = 0;
        while (firstDiff < ours.size() && ours[firstDiff] == expected[firstDiff]) {
            ++firstDiff;
        }
        EXPECT_EQ(firstDiff, ours.size())
            << "first difference: ours " << ours[firstDiff] << ", sox " << expected[firstDiff];
    }
}

TEST(CSimpleAdpcmTest, ImageHeaderIsAPcmWaveOfTheOutputFormat) {
    const std::string file = ImaWave(1, 22050, 256, 505, MonoBlock(0, 0, 256, 0x17) + "xyz");
    CSimpleAdpcm decoder;
    const SWaveFormatEx format = SWaveFormatEx::Pcm(1, 22050, 16);
    ASSERT_EQ(Decode(decoder, file, &format), 0);

    // One whole block of 505 samples; the 3 bytes after it are no block.
    EXPECT_EQ(decoder.GetPcmSize(), 1010);
    EXPECT_EQ(decoder.GetOutputSize(), 1010 + 46);
    XWaveChunks chunks;
    ASSERT_EQ(FindWaveChunks(decoder.GetOutputImage(), decoder.GetOutputSize(), &chunks), 0);
    EXPECT_EQ(chunks.riff.declaredSize, 1010u + 38u);
    EXPECT_EQ(chunks.format.declaredSize, 18u);
    EXPECT_EQ(chunks.data.dataOffset, 46u);
    EXPECT_EQ(chunks.data.dataSize, 1010u);
    EXPECT_EQ(HeaderFormat(decoder), format);
}

TEST(CSimpleAdpcmTest, NibblesFollowTheStepTablesAtTheirLimits) {
    CSimpleAdpcm decoder;
    // Nibble 0 at step index 0: the sample stays, the index stays at 0.
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, MonoBlock(100, 0, 8, 0x00)), nullptr), 0);
    EXPECT_EQ(Samples16(decoder), std::vector<int16_t>(9, 100));
    // Nibble 7 at the top of the range: clamped to 32767.
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, MonoBlock(32767, 88, 8, 0x77)), nullptr), 0);
    EXPECT_EQ(Samples16(decoder), std::vector<int16_t>(9, 32767));
    // Nibble 15 at the bottom: clamped to -32768.
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, MonoBlock(-32768, 88, 8, 0xFF)), nullptr), 0);
    EXPECT_EQ(Samples16(decoder), std::vector<int16_t>(9, -32768));
}

TEST(CSimpleAdpcmTest, BadStepIndexLeavesSilenceFromThatBlockOn) {
    const std::string data =
        MonoBlock(1000, 0, 8, 0) + MonoBlock(2000, 89, 8, 0x11) + MonoBlock(3000, 0, 8, 0);
    CSimpleAdpcm decoder;
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, data), nullptr), 0);
    EXPECT_TRUE(decoder.StoppedOnBadBlock());
    std::vector<int16_t> expected(27, 0);
    std::fill(expected.begin(), expected.begin() + 9, 1000);
    EXPECT_EQ(Samples16(decoder), expected);
}

TEST(CSimpleAdpcmTest, SamplesPerBlockNeverTakesTheDecoderOutsideItsBuffers) {
    const std::string data = MonoBlock(500, 0, 8, 0) + MonoBlock(600, 0, 8, 0);
    CSimpleAdpcm decoder;
    // Fewer samples than the block holds: only those are decoded.
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 3, data), nullptr), 0);
    EXPECT_EQ(Samples16(decoder), (std::vector<int16_t>{500, 500, 500, 600, 600, 600}));
    // More than the block holds: the rest of each block is silence.
    ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 12, data), nullptr), 0);
    std::vector<int16_t> expected(24, 0);
    std::fill(expected.begin(), expected.begin() + 9, 500);
    std::fill(expected.begin() + 12, expected.begin() + 21, 600);
    EXPECT_EQ(Samples16(decoder), expected);
}

TEST(CSimpleAdpcmTest, RefusesWhatItCannotDecode) {
    const std::string block = MonoBlock(0, 0, 8, 0);
    struct Case {
        const char *what;
        std::string file;
        int32_t result;
    };
    std::string notRiff = ImaWave(1, 8000, 8, 9, block);
    notRiff[0] = 'X';
    std::string noData = ImaWave(1, 8000, 8, 9, block);
    noData.replace(noData.find("data"), 4, "junk");
    const std::vector<Case> cases = {
        {"block align 0", ImaWave(1, 8000, 0, 9, block), 1},
        {"three channels", ImaWave(3, 8000, 12, 9, block), 1},
        {"no samples per block", ImaWave(1, 8000, 8, 0, block), 1},
        {"format chunk of 22 bytes", ImaWave(1, 8000, 8, 9, block, 22), 1},
        {"no RIFF", notRiff, XRiffWalker::kChunkNotFound},
        {"no data chunk", noData, XRiffWalker::kChunkNotFound},
        {"empty", std::string(), XRiffWalker::kChunkNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CSimpleAdpcm decoder;
        EXPECT_EQ(Decode(decoder, c.file, nullptr), c.result);
        EXPECT_EQ(decoder.GetOutputImage(), nullptr);
    }
    CSimpleAdpcm decoder;
    const SWaveFormatEx noRate = SWaveFormatEx::Pcm(1, 0, 16);
    EXPECT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, block), &noRate), 1);
    // A damaged rate of 1 Hz would make every frame eleven thousand.
    const SWaveFormatEx usual = SWaveFormatEx::Pcm(1, 11025, 16);
    EXPECT_EQ(Decode(decoder, ImaWave(1, 1, 8, 9, block), &usual), 1);
    EXPECT_EQ(Decode(decoder, ImaWave(1, 1, 8, 9, block), nullptr), 0); // nothing to convert
}

TEST(CSimpleAdpcmTest, TruncatedDataDecodesTheWholeBlocksThatArePresent) {
    std::string file = ImaWave(1, 8000, 8, 9, MonoBlock(7, 0, 8, 0) + MonoBlock(9, 0, 8, 0));
    file.resize(file.size() - 3); // the second block is cut
    CSimpleAdpcm decoder;
    ASSERT_EQ(Decode(decoder, file, nullptr), 0);
    EXPECT_EQ(Samples16(decoder), std::vector<int16_t>(9, 7));
}

TEST(CSimpleAdpcmTest, ConvertsToTheOutputRateChannelsAndWidth) {
    // Two mono blocks: a level of 1000, then 3000.
    const std::string mono =
        ImaWave(1, 11025, 8, 9, MonoBlock(1000, 0, 8, 0) + MonoBlock(3000, 0, 8, 0));
    CSimpleAdpcm decoder;
    const SWaveFormatEx stereo22k = SWaveFormatEx::Pcm(2, 22050, 16);
    ASSERT_EQ(Decode(decoder, mono, &stereo22k), 0);
    EXPECT_EQ(HeaderFormat(decoder), stereo22k);
    const std::vector<int16_t> up = Samples16(decoder);
    // Twice the frames at twice the rate, so the same length in time; both sides alike; the
    // step between the blocks is interpolated.
    ASSERT_EQ(up.size(), 18u * 2 * 2);
    EXPECT_EQ(up[0], 1000);
    EXPECT_EQ(up[1], 1000);
    EXPECT_EQ(up[2 * 16], 1000); // frame 16: the last source frame of the first block
    EXPECT_EQ(up[2 * 17], 2000); // frame 17: halfway to the second block
    EXPECT_EQ(up[2 * 17 + 1], 2000);
    EXPECT_EQ(up[2 * 18], 3000);
    EXPECT_EQ(up.back(), 3000);

    // Stereo to mono takes the mean; 8 bits keep the high byte, offset by 128.
    std::string block;
    Put16(block, 4096);
    block += std::string("\0\0", 2);
    Put16(block, static_cast<uint16_t>(-2048));
    block += std::string("\0\0", 2);
    block.append(8, '\0');
    const SWaveFormatEx mono8 = SWaveFormatEx::Pcm(1, 22050, 8);
    ASSERT_EQ(Decode(decoder, ImaWave(2, 22050, 16, 9, block), &mono8), 0);
    ASSERT_EQ(decoder.GetPcmSize(), 9);
    EXPECT_EQ(decoder.GetPcmData()[0], (1024 >> 8) + 128);
    EXPECT_EQ(HeaderFormat(decoder), mono8);

    // A width other than 8 is decoded to 16 bits, and the header says so, whatever the record
    // asked for.
    SWaveFormatEx wide = SWaveFormatEx::Pcm(1, 22050, 24);
    wide.extraSize = 6;
    ASSERT_EQ(Decode(decoder, ImaWave(2, 22050, 16, 9, block), &wide), 0);
    ASSERT_EQ(decoder.GetPcmSize(), 18);
    EXPECT_EQ(HeaderFormat(decoder), SWaveFormatEx::Pcm(1, 22050, 16));
}

// Full-scale jumps between the blocks at rates far apart, over a sound long enough to be
// converted in several passes, with a damaged block header (silence from there on): every
// interpolated sample is the one the plain formula gives, a + (b - a) x fraction / rate
// truncated toward zero.
TEST(CSimpleAdpcmTest, InterpolatesEverySampleExactlyAtAnyRatePair) {
    const int16_t levels[] = {32767, -32768, 12345, -1, 0, -32768, 32767, 1, -12345, 32767};
    std::string blocks;
    for (int i = 0; i < 1500; ++i) {
        blocks += MonoBlock(levels[i % 10], i == 1300 ? 200 : 0, 8, static_cast<uint8_t>(i * 37));
    }
    const std::pair<uint32_t, uint32_t> rates[] = {
        {11025, 44100}, {22050, 44100}, {44100, 11025}, {48000, 44100},
        {1000, 192000}, {7999, 192000}, {192000, 1000}, {44100, 44100 - 1},
        {11025, 22050}, {16000, 48000}, {22050, 22050}};
    for (const auto &[inRate, outRate] : rates) {
        const std::string file = ImaWave(1, inRate, 8, 9, blocks);
        CSimpleAdpcm decoder;
        ASSERT_EQ(Decode(decoder, file, nullptr), 0);
        const std::vector<int16_t> source = Samples16(decoder);
        const SWaveFormatEx out = SWaveFormatEx::Pcm(2, outRate, 16);
        ASSERT_EQ(Decode(decoder, file, &out), 0);
        const std::vector<int16_t> converted = Samples16(decoder);
        const auto frames = static_cast<int64_t>(source.size()) * outRate / inRate;
        ASSERT_EQ(converted.size(), static_cast<size_t>(frames) * 2) << inRate << " " << outRate;
        for (int64_t f = 0; f < frames; ++f) {
            const int64_t index = f * inRate / outRate;
            const int64_t fraction = f * inRate % outRate;
            const int64_t a = source[static_cast<size_t>(index)];
            const int64_t b =
                source[static_cast<size_t>(std::min<int64_t>(index + 1, source.size() - 1))];
            const int64_t expected = a + (b - a) * fraction / outRate;
            ASSERT_EQ(converted[static_cast<size_t>(f) * 2], expected)
                << inRate << " to " << outRate << ", frame " << f;
            ASSERT_EQ(converted[static_cast<size_t>(f) * 2 + 1], expected);
        }
    }
}

TEST(CSimpleAdpcmTest, TakenImageOutlivesTheDecoder) {
    XMemHandle image;
    {
        CSimpleAdpcm decoder(false);
        ASSERT_EQ(Decode(decoder, ImaWave(1, 8000, 8, 9, MonoBlock(5, 0, 8, 0)), nullptr), 0);
        image = decoder.TakeOutputImage();
        EXPECT_EQ(decoder.GetOutputImage(), nullptr);
    }
    ASSERT_EQ(image.GetSize(), 46 + 18);
    EXPECT_EQ(std::memcmp(image.GetPtr(), "RIFF", 4), 0);
}

} // namespace
