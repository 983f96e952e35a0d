/*
 * Synthesizes one short melody and checks it first as plain samples, then through the encoders.
 * The IMA blocks are decoded by the game's own CAdpcm, and the complete IMA file by CSimpleAdpcm,
 * so writer and reader are held to the same format. IMA is lossy, so most decoded samples are
 * compared within a tolerance, while the PCM wave is compared byte by byte.
 */
#include "tools/soundlib/SoundWriter.h"
#include "framework/sound/CAdpcm.h"
#include "framework/sound/CSimpleAdpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace soundwriter;

// The top byte is widened before its shift because a byte of 0x80 or more, shifted by 24 as an
// int, would reach the sign bit. Indexing is unchecked, so at + 3 must lie inside the bytes.
uint32_t U32At(const std::vector<uint8_t> &bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The fourth value of a step is its length in milliseconds. The tests rely on this order: the rest
// must directly follow the 120 ms tone.
std::vector<int16_t> Melody() {
    using K = ToneStep::Kind;
    return Synthesize({{K::kTone, 440, 0, 120, 80},
                       {K::kRest, 0, 0, 30, 0},
                       {K::kSweep, 200, 1800, 150, 90},
                       {K::kNoise, 0, 0, 60, 40},
                       {K::kTone, 3000, 0, 40, 100}});
}

// At 22050 Hz the 30 ms rest is 661.5 samples and becomes 661, and the sweep's 3307.5 becomes
// 3307. The total is 8819, where rounding the full 400 ms at once would give 8820.
TEST(SoundWriterTest, TheSynthesizerMakesTheAskedLengthAndLoudness) {
    const std::vector<int16_t> samples = Melody();
    // Each step rounds its own length down.
    EXPECT_EQ(samples.size(), 2646u + 661u + 3307u + 1323u + 882u);
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    EXPECT_GT(peak, 32767 * 85 / 100);
    EXPECT_EQ(samples.front(), 0); // faded in
    // The rest is silent.
    for (size_t i = 22050 * 120 / 1000 + 2; i < 22050 * 150 / 1000 - 2; ++i) {
        ASSERT_EQ(samples[i], 0) << i;
    }
}

TEST(SoundWriterTest, ImaBlocksDecodeWithTheGamesDecoderCloseToTheInput) {
    const std::vector<int16_t> samples = Melody();
    const std::vector<uint8_t> data = EncodeImaBlocks(samples);
    const int32_t perBlock = ImaSamplesPerBlock();
    // Rounds up, so a last block that is only partly filled still counts.
    const size_t blocks = (samples.size() + perBlock - 1) / perBlock;
    ASSERT_EQ(data.size(), blocks * kImaBlockAlign);

    SImaFormat format;
    format.formatTag = 0x11;
    format.channels = 1;
    format.samplesPerSec = 22050;
    format.blockAlign = kImaBlockAlign;
    format.bitsPerSample = 4;
    format.extraSize = 2;
    format.samplesPerBlock = static_cast<uint16_t>(perBlock);
    CAdpcm decoder;
    // Success is 1 here, but 0 for CSimpleAdpcm::Decode below.
    ASSERT_EQ(decoder.Init(format, data.data(), static_cast<int32_t>(data.size())), 1);
    std::vector<int16_t> decoded(blocks * perBlock);
    const int32_t bytes = decoder.DecodeBlocks(0, static_cast<int32_t>(blocks),
                                               reinterpret_cast<uint8_t *>(decoded.data()),
                                               static_cast<int32_t>(decoded.size() * 2), 16);
    ASSERT_EQ(bytes, static_cast<int32_t>(decoded.size() * 2));
    EXPECT_FALSE(decoder.StoppedOnBadBlock());

    double error = 0;
    double signal = 0;
    // Runs over the input's length and not the decoded one, which leaves the last block's padding
    // out of the error.
    for (size_t i = 0; i < samples.size(); ++i) {
        error += std::pow(decoded[i] - samples[i], 2.0);
        signal += std::pow(static_cast<double>(samples[i]), 2.0);
    }
    // Each block starts on its exact sample; the whole (a loud high tone and noise included)
    // stays within 6% of the signal, where a wrong nibble order or step would be far off.
    for (size_t b = 0; b < blocks; ++b) {
        EXPECT_EQ(decoded[b * perBlock], samples[b * perBlock]);
    }
    EXPECT_LT(std::sqrt(error / signal), 0.06);
    // The padding repeats the last sample.
    EXPECT_NEAR(decoded.back(), samples.back(), 200);
}

TEST(SoundWriterTest, TheImaFileIsAWaveTheGameTurnsIntoPcm) {
    const std::vector<int16_t> samples = Melody();
    const std::vector<uint8_t> file = WriteIma(samples, 22050);
    ASSERT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    // A RIFF size does not count the 4-byte "RIFF" mark and the size field itself.
    EXPECT_EQ(U32At(file, 4), file.size() - 8);
    CSimpleAdpcm decoder;
    ASSERT_EQ(decoder.Decode(file.data(), static_cast<int32_t>(file.size()), nullptr), 0);
    const int32_t perBlock = ImaSamplesPerBlock();
    const size_t blocks = (samples.size() + perBlock - 1) / perBlock;
    // The decoder puts out whole blocks, so the padding of the last one is part of this size.
    EXPECT_EQ(decoder.GetOutputSize(),
              static_cast<int32_t>(CSimpleAdpcm::kHeaderSize + blocks * perBlock * 2));
    const auto *pcm = reinterpret_cast<const int16_t *>(decoder.GetPcmData());
    EXPECT_EQ(pcm[0], samples[0]);
    EXPECT_NEAR(pcm[1000], samples[1000], 600);

    // An empty sound still makes one decodable block.
    const std::vector<uint8_t> empty = WriteIma({}, 22050);
    CSimpleAdpcm emptyDecoder;
    EXPECT_EQ(emptyDecoder.Decode(empty.data(), static_cast<int32_t>(empty.size()), nullptr), 0);
}

TEST(SoundWriterTest, TheWaveFileHoldsTheSamplesAsTheyAre) {
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768};
    const std::vector<uint8_t> file = WriteWave(samples, 11025);
    ASSERT_EQ(file.size(), 44u + 10u);
    EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32At(file, 24), 11025u);
    EXPECT_EQ(U32At(file, 40), 10u);
    // The fourth sample, 32767 or 0x7FFF, starts 6 bytes into the data with its low byte first.
    // The loudest values must pass through unscaled.
    EXPECT_EQ(file[44 + 6], 0xFF);
    EXPECT_EQ(file[44 + 7], 0x7F);
}

} // namespace
