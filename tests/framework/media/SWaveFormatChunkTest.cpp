/*
 * Pins down the bytes of the one-channel format chunk that SWaveFormatChunk derives from a sample
 * rate and a bit depth. One test compares the whole image with fixed byte lists, once from
 * GetBytes and once as written to streams, while the others check computed fields and the chunk id
 * by value. ImageOf copies the bytes into a vector so that they compare directly with what BytesOf
 * reads back from a stream handle.
 */
#include "framework/media/SWaveFormatChunk.h"

#include "framework/core/XOutHandleStream.h"
#include "tests/framework/core/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> ImageOf(uint32_t rate, uint16_t bits) {
    const auto bytes = SWaveFormatChunk(rate, bits).GetBytes();
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(SWaveFormatChunkTest, ImagesOfTheCommonFormats) {
    struct Case {
        uint32_t rate;
        uint16_t bits;
        std::vector<uint8_t> image;
    };
    // Fields are little-endian. In the 11025 Hz, 16-bit row the rate 0x2B11 is stored as 11 2B 00
    // 00, and the byte rate 11025 * 2 = 22050 = 0x5622 as 22 56 00 00.
    const Case cases[] = {
        {22050, 8, {0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                    0x22, 0x56, 0x00, 0x00, 0x22, 0x56, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00}},
        {11025, 16, {0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                     0x11, 0x2B, 0x00, 0x00, 0x22, 0x56, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00}},
        {22050, 16, {0x66, 0x6D, 0x74, 0x20, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                     0x22, 0x56, 0x00, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x02, 0x00, 0x10, 0x00}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ImageOf(c.rate, c.bits), c.image) << c.rate << " Hz, " << c.bits << " bits";

        // Written to a raw stream, as the sound code writes a WAVE header, the chunk is its image.
        XOutHandleStream raw(true);
        SWaveFormatChunk(c.rate, c.bits).Write(raw);
        EXPECT_EQ(BytesOf(raw.GetHandle()), c.image) << c.rate << " Hz, " << c.bits << " bits";
    }

    // On a stream with a header the image follows the header.
    XOutHandleStream headed;
    SWaveFormatChunk(22050, 8).Write(headed);
    // What a default-constructed stream holds ahead of the chunk; the stream made with true above
    // starts with nothing.
    std::vector<uint8_t> expected{0x00, 0x01, 0x02, 0x00};
    const std::vector<uint8_t> image = ImageOf(22050, 8);
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(BytesOf(headed.GetHandle()), expected);
}

TEST(SWaveFormatChunkTest, FieldsRoundUpToWholeBytes) {
    struct Case {
        uint32_t rate;
        uint16_t bits;
        uint16_t blockAlign;
        uint32_t avgBytes;
    };
    // The byte rate comes from the bits, not from the block size: 8000 * 12 / 8 is 12000, where
    // 8000 * 2 would give 16000. In the last row 200000000 * 32 is 6400000000, past the 32-bit
    // limit of 4294967295.
    const Case cases[] = {
        {11025, 4, 1, 5513},  // 5512.5 bytes a second, rounded up
        {8000, 12, 2, 12000}, // 12-bit samples take two bytes
        {44100, 24, 3, 132300},        {0, 8, 1, 0},
        {200000000, 32, 4, 800000000}, // the bit rate alone would wrap 32 bits
    };
    for (const Case &c : cases) {
        const SWaveFormatChunk chunk(c.rate, c.bits);
        EXPECT_EQ(chunk.chunkSize, 16u);
        EXPECT_EQ(chunk.format.formatTag, 1);
        EXPECT_EQ(chunk.format.channels, 1);
        EXPECT_EQ(chunk.format.samplesPerSec, c.rate);
        EXPECT_EQ(chunk.format.bitsPerSample, c.bits);
        EXPECT_EQ(chunk.format.blockAlign, c.blockAlign) << c.rate << "/" << c.bits;
        EXPECT_EQ(chunk.format.avgBytesPerSec, c.avgBytes) << c.rate << "/" << c.bits;
    }
}

TEST(SWaveFormatChunkTest, ChunkIdIsTheReversedFourCharacterCode) {
    // The bytes 66 6D 74 20 read as a little-endian word.
    EXPECT_EQ(SWaveFormatChunk(22050, 8).chunkId, 0x20746D66u);
}
