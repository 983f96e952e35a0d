/*
 * Fills in a one-channel PCM wave header and gives it out as a byte array or as a run of stream
 * writes. The format constructor derives the frame size and byte rate, and the chunk constructor
 * puts the id and size in front. GetBytes and Write each list the fields themselves, so a change
 * to one has to be made in the other.
 */
#include "framework/media/SWaveFormatChunk.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XOutStream.h"

namespace {

constexpr uint32_t kFmtCode = MakeFourCharCode("fmt ");

constexpr uint32_t SwapBytes(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

} // namespace

SWaveFormat::SWaveFormat(uint32_t sampleRate, uint16_t sampleBits)
    : formatTag(kFormatPCM), channels(1), samplesPerSec(sampleRate), avgBytesPerSec(0),
      blockAlign(0), bitsPerSample(sampleBits) {
    // Whole bytes, rounded up. The byte rate is worked in 64 bits: a high rate times a wide
    // sample would wrap in 32 before the division brings it back into range.
    const uint32_t bitsPerFrame = uint32_t{channels} * bitsPerSample;
    blockAlign = static_cast<uint16_t>((bitsPerFrame + 7) / 8);
    // 16 bits at 22050 Hz give (352800 + 7) / 8 = 44100 bytes a second, with a blockAlign of 2.
    avgBytesPerSec = static_cast<uint32_t>((uint64_t{bitsPerFrame} * samplesPerSec + 7) / 8);
}

SWaveFormatChunk::SWaveFormatChunk(uint32_t samplesPerSec, uint16_t bitsPerSample)
    : chunkId(SwapBytes(kFmtCode)), chunkSize(kFormatSize), format(samplesPerSec, bitsPerSample) {}

std::array<uint8_t, SWaveFormatChunk::kImageSize> SWaveFormatChunk::GetBytes() const {
    std::array<uint8_t, kImageSize> image{};
    size_t at = 0;
    // Puts the lowest byte first, so a chunkSize of 16 becomes 16, 0, 0, 0. The widths passed
    // below must add up to kImageSize, as `at` is not checked.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            image[at++] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    put(chunkId, 4);
    put(chunkSize, 4);
    put(format.formatTag, 2);
    put(format.channels, 2);
    put(format.samplesPerSec, 4);
    put(format.avgBytesPerSec, 4);
    put(format.blockAlign, 2);
    put(format.bitsPerSample, 2);
    return image;
}

void SWaveFormatChunk::Write(XOutStream &stream) const {
    stream.WriteULong(chunkId);
    stream.WriteULong(chunkSize);
    stream.WriteUShort(format.formatTag);
    stream.WriteUShort(format.channels);
    stream.WriteULong(format.samplesPerSec);
    stream.WriteULong(format.avgBytesPerSec);
    stream.WriteUShort(format.blockAlign);
    stream.WriteUShort(format.bitsPerSample);
}
