/*
 * Checks the low-pass filter and the sample conversions applied to recorded sound, and the readers
 * that find the format and the samples in a RIFF WAVE image. The filter is tested both by its
 * coefficients and by what it does to whole buffers. The conversion tests build on it, since a
 * rate is lowered by filtering and then keeping every step-th sample. The reader tests make small
 * images and damage them in chosen ways to fix the result codes and the state of the outputs.
 */
#include "framework/sound/WaveConversion.h"
#include "framework/sound/SWaveFormatBuffer.h"
#include "framework/sound/XRiffWalker.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/support/TempDir.h"

#include <cstring>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

using channeltest::Chunk;
using channeltest::Wave;

namespace {

// Gain at a frequency given as a fraction of the sample rate, so 0.5 is the highest that counts.
// Only cosines are summed: the taps are symmetric, so the sine terms cancel in pairs.
double Response(double frequency) {
    const auto &c = FilterCoefficients();
    double sum = 0.0;
    for (int32_t k = -kFilterHalfLength; k <= kFilterHalfLength; ++k) {
        sum += c[static_cast<size_t>(k + kFilterHalfLength)] *
               std::cos(2.0 * std::numbers::pi * frequency * k);
    }
    return sum;
}

TEST(WaveFilterTest, CoefficientsAreSymmetricWithUnitDcGain) {
    const auto &c = FilterCoefficients();
    double sum = 0.0;
    for (int32_t k = 0; k < kFilterTaps; ++k) {
        sum += c[static_cast<size_t>(k)];
        EXPECT_DOUBLE_EQ(c[static_cast<size_t>(k)], c[static_cast<size_t>(kFilterTaps - 1 - k)]);
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

// Flat within 0.3% up to a fifth of the rate, half at 0.225, at least 43 dB down from a
// quarter and about 65 dB down from 0.28, measured on a fine grid.
TEST(WaveFilterTest, ResponsePassesBelowAFifthAndStopsFromAQuarterOfTheRate) {
    for (double f = 0.0; f <= 0.2; f += 0.0001) {
        ASSERT_NEAR(Response(f), 1.0, 0.003) << f;
    }
    EXPECT_NEAR(Response(0.225), 0.5, 0.01);
    for (double f = 0.25; f <= 0.5; f += 0.0001) {
        // -43 dB is a gain of about 0.007. The absolute value is needed because a negative sum has
        // no logarithm.
        ASSERT_LT(20 * std::log10(std::fabs(Response(f))), -43.0) << f;
    }
    for (double f = 0.28; f <= 0.5; f += 0.0001) {
        ASSERT_LT(20 * std::log10(std::fabs(Response(f))), -64.0) << f;
    }
}

TEST(WaveFilterTest, CoefficientsHoldTheReferenceValues) {
    const std::pair<int32_t, double> reference[] = {
        {0, 0.4506096513914003},      {1, 0.31407088069043987},       {2, 0.048775644717401125},
        {3, -0.09268158409877277},    {4, -0.045102389226830075},     {5, 0.042462846967869894},
        {10, 0.024960450535951032},   {20, -0.000003378833049561478}, {30, -0.0008758960018473062},
        {31, -0.00012948034189958567}};
    const auto &c = FilterCoefficients();
    for (const auto &[k, value] : reference) {
        // Tap k and tap -k are both compared, so a table shifted by one place fails.
        EXPECT_DOUBLE_EQ(c[static_cast<size_t>(k + kFilterHalfLength)], value) << k;
        EXPECT_DOUBLE_EQ(c[static_cast<size_t>(kFilterHalfLength - k)], value) << -k;
    }
}

TEST(WaveFilterTest, ConstantsPassUnchangedEdgesAreCopiedAndPeaksAreClamped) {
    std::vector<int16_t> flat(200, 1000);
    std::vector<int16_t> out(200);
    EXPECT_EQ(FilterSamples(flat.data(), out.data(), 200, 16), 200);
    for (int16_t s : out) {
        EXPECT_NEAR(s, 1000, 1);
    }
    std::vector<uint8_t> bytes(100, 200);
    std::vector<uint8_t> byteOut(100);
    FilterSamples(bytes.data(), byteOut.data(), 100, 8);
    for (uint8_t b : byteOut) {
        EXPECT_NEAR(b, 200, 1);
    }
    // A full-scale square wave overshoots: the results stay in range, edges are copied.
    std::vector<int16_t> square(200);
    for (size_t i = 0; i < square.size(); ++i) {
        // The sign flips every 5 samples, a tone at a tenth of the rate. The filter passes it and
        // stops its overtones at 0.3 and 0.5, which leaves a sine peaking near 42400, more than an
        // int16_t holds.
        square[i] = (i / 5) % 2 == 0 ? 32767 : -32768;
    }
    FilterSamples(square.data(), out.data(), 200, 16);
    // out still holds about 1000 from the flat run, so a match shows that the 31 samples at either
    // end were written, not skipped.
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(out[static_cast<size_t>(i)], square[static_cast<size_t>(i)]);
        EXPECT_EQ(out[static_cast<size_t>(199 - i)], square[static_cast<size_t>(199 - i)]);
    }
    // Fewer samples than the two edges: everything is copied.
    std::vector<int16_t> shortIn = {1, 2, 3};
    std::vector<int16_t> shortOut(3);
    FilterSamples(shortIn.data(), shortOut.data(), 3, 16);
    EXPECT_EQ(shortOut, shortIn);
}

// Bytes have their silence at 128, words at 0. A byte becomes (b - 128) * 256, so 255 gives 127 *
// 256 = 32512, not 32767.
TEST(WaveConversionTest, SampleSizesConvert) {
    const uint8_t bytes[] = {0, 128, 255};
    int16_t words[3];
    Samples8To16(bytes, words, 3);
    EXPECT_EQ(words[0], -32768);
    EXPECT_EQ(words[1], 0);
    EXPECT_EQ(words[2], 32512);
    const int16_t in[] = {-32768, 0, 32767};
    uint8_t out[3];
    EXPECT_EQ(Samples16To8(in, out, 3), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 128);
    EXPECT_EQ(out[2], 255);
}

TEST(WaveConversionTest, RecordedTakesConvertToTheWantedRateAndWidth) {
    struct Case {
        int32_t count, rate, bits, wantRate, wantBits;
        int32_t outRate, outBits, outCount;
    };
    // The step is the recorded rate over the wanted one, rounded down: 44100 / 11025 = 4 keeps
    // 1000 of 4000 samples, while 22050 / 16000 = 1 keeps all 900. A wanted rate or width of 0
    // leaves that value alone. In the first row the odd last sample is dropped.
    const Case cases[] = {
        {22051, 22050, 16, 11025, 8, 11025, 8, 11025}, // filtered, halved, to bytes
        {1000, 11025, 8, 11025, 8, 11025, 8, 1000},    // unchanged copy
        {800, 8000, 16, 11025, 0, 8000, 16, 800},      // never raised
        {4000, 44100, 16, 11025, 16, 11025, 16, 1000}, // filtered once, step 4
        {900, 22050, 16, 16000, 0, 16000, 16, 900},    // step 1: relabelled only
        {600, 22050, 8, 0, 16, 22050, 16, 600},        // width only
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> src(static_cast<size_t>(c.count * c.bits / 8));
        for (size_t i = 0; i < src.size(); ++i) {
            src[i] = static_cast<uint8_t>(i * 7);
        }
        // Both are passed by reference and come back as the format of the result.
        int32_t rate = c.rate;
        int32_t bits = c.bits;
        XMemHandle out =
            ConvertRecordedSound(src.data(), c.count, rate, bits, c.wantRate, c.wantBits);
        EXPECT_EQ(rate, c.outRate) << c.rate << "->" << c.wantRate;
        EXPECT_EQ(bits, c.outBits) << c.rate << "->" << c.wantRate;
        EXPECT_EQ(out.GetSize(), c.outCount * c.outBits / 8) << c.rate << "->" << c.wantRate;
        // This holds for the second and third rows, which must come back byte for byte, without
        // filtering.
        if (c.rate == c.outRate && c.bits == c.outBits) {
            EXPECT_EQ(std::memcmp(out.GetPtr(), src.data(), src.size()), 0);
        }
    }
}

TEST(WaveConversionTest, HalvingKeepsEveryOtherFilteredSample) {
    std::vector<int16_t> src(400);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
    }
    std::vector<int16_t> filtered(400);
    FilterSamples(src.data(), filtered.data(), 400, 16);
    int32_t rate = 22050;
    int32_t bits = 16;
    XMemHandle out = ConvertRecordedSound(src.data(), 400, rate, bits, 11025, 0);
    const auto *halved = reinterpret_cast<const int16_t *>(out.GetPtr());
    for (int i = 0; i < 200; ++i) {
        // Output i must be filtered sample 2i, from 0 up to 398; a conversion that started at
        // sample 1 would fail.
        EXPECT_EQ(halved[i], filtered[static_cast<size_t>(2 * i)]);
    }
}

TEST(WaveReaderTest, FormatAndDataAreFoundPastOddSizedChunks) {
    const std::string list = Chunk("LIST", "INFOabc"); // 7 bytes and a pad byte
    const std::string image = Wave(2, 22050, 16, 101, list) + Chunk("junk", "x");
    SWaveFormatBuffer buffer;
    EXPECT_EQ(buffer.status, 1);
    ASSERT_EQ(buffer.Read(image.data(), image.size()), 0);
    EXPECT_EQ(buffer.status, 0);
    EXPECT_EQ(buffer.Format()[2], 2); // channels
    EXPECT_EQ(riff::GetLE32(buffer.Format() + 4), 22050u);
    const uint8_t *data = nullptr;
    size_t size = 0;
    ASSERT_EQ(FindWaveData(image.data(), image.size(), &data, &size), 0);
    EXPECT_EQ(size, 101u);
    EXPECT_EQ(data[0], 0x40);
    // 12 bytes of RIFF header, 16 of LIST chunk with its pad, 24 of 'fmt ' and 8 of data header
    // put the samples at byte 60. A walk that ignored the pad byte would miss the chunk behind it.
    EXPECT_EQ(data - reinterpret_cast<const uint8_t *>(image.data()),
              static_cast<ptrdiff_t>(12 + list.size() + 8 + 16 + 8));
}

TEST(WaveReaderTest, FailuresAnswerTheirCodesAndLeaveTheOutputs) {
    const std::string noData =
        Chunk("RIFF", "WAVE" + Chunk("fmt ", channeltest::FormatBody(1, 11025, 8)));
    const uint8_t *data = nullptr;
    size_t size = 0;
    EXPECT_NE(FindWaveData(noData.data(), noData.size(), &data, &size), 0);
    // Without a data chunk the outputs are set to the whole image, replacing the null and 0 they
    // began with, so only the result code tells this from a find.
    EXPECT_EQ(data, reinterpret_cast<const uint8_t *>(noData.data()));
    EXPECT_EQ(size, noData.size());

    uint8_t format[32];
    // The fill shows which bytes a read has written; it must survive both the short and the cut
    // chunk.
    std::memset(format, 0xEE, sizeof format);
    // A 'fmt ' chunk under 16 bytes is not copied, and that is no failure.
    const std::string tiny = Chunk("RIFF", "WAVE" + Chunk("fmt ", "abcd"));
    EXPECT_EQ(ReadWaveFormatFromMemory(format, sizeof format, tiny.data(), tiny.size()), 0);
    EXPECT_EQ(format[0], 0xEE);
    // A 'fmt ' chunk cut off by the end of the image is a failed read.
    std::string cut = Wave(1, 11025, 8, 10);
    cut.resize(12 + 8 + 10);
    EXPECT_EQ(ReadWaveFormatFromMemory(format, sizeof format, cut.data(), cut.size()),
              kWaveCannotRead);
    EXPECT_EQ(format[0], 0xEE);
    // Capacity limits the copy.
    const std::string good = Wave(1, 11025, 8, 10);
    EXPECT_EQ(ReadWaveFormatFromMemory(format, 4, good.data(), good.size()), 0);
    EXPECT_EQ(format[0], 1);
    EXPECT_EQ(format[4], 0xEE);
    EXPECT_EQ(ReadWaveFormatFromMemory(format, sizeof format, "RIFX", 4),
              XRiffWalker::kChunkNotFound);
    EXPECT_EQ(ReadWaveFormatFromMemory(format, sizeof format, nullptr, 0), 1);
}

TEST(WaveReaderTest, FilesAreReadByName) {
    testsupport::TempDir dir;
    const std::string path = dir.Path().string() + "/take.wav";
    const std::string image = Wave(1, 8000, 16, 20);
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read.
    std::ofstream(path, std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    uint8_t format[18] = {};
    EXPECT_EQ(ReadWaveFormatFromFile(format, sizeof format, path), 0);
    EXPECT_EQ(riff::GetLE32(format + 4), 8000u);
    EXPECT_EQ(ReadWaveFormatFromFile(format, sizeof format, path + ".missing"), 1);
}

// The first argument picks the range of types. With 0x80000000 the types 0x1003 and 0x100A have
// names and 0x100B is past the end; with 0 the named types are small numbers. A type from the
// other range is not valid.
TEST(WaveReaderTest, MixerLinesAreNamedByTheirRange) {
    EXPECT_STREQ(MixerLineTypeName(0, 7), "Wave Input");
    EXPECT_STREQ(MixerLineTypeName(0x80000000u, 0x1003), "Microphone");
    EXPECT_STREQ(MixerLineTypeName(0x80000000u, 0x100A), "Analog");
    EXPECT_STREQ(MixerLineTypeName(0x80000000u, 0x100B), "NOT VALID");
    EXPECT_STREQ(MixerLineTypeName(0x80000000u, 3), "NOT VALID");
    EXPECT_STREQ(MixerLineTypeName(0, 0x1003), "NOT VALID");
    std::string name;
    EXPECT_EQ(GetMixerLineTypeName(0, 8, name), 1);
    EXPECT_EQ(name, "Voice Recognition");
}

} // namespace
