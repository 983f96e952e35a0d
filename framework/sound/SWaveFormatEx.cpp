/*
 * Builds PCM format records and converts them field by field to and from their little-endian file
 * image. FromBytes and ToBytes must agree on the offsets; a plain memory copy would not do, as it
 * would depend on the struct's padding and the machine's byte order.
 */
#include "framework/sound/SWaveFormatEx.h"

SWaveFormatEx SWaveFormatEx::Pcm(uint16_t channels, uint32_t samplesPerSec,
                                 uint16_t bitsPerSample) {
    SWaveFormatEx format;
    format.formatTag = kFormatPCM;
    format.channels = channels;
    format.samplesPerSec = samplesPerSec;
    // Bits are rounded up to whole bytes: 12-bit stereo gives 2 x ((12 + 7) / 8) = 4.
    format.blockAlign = static_cast<uint16_t>(channels * ((bitsPerSample + 7) / 8));
    // Needs blockAlign from the line above: 22050 Hz in 16-bit mono gives 22050 x 2 = 44100.
    format.avgBytesPerSec = samplesPerSec * format.blockAlign;
    format.bitsPerSample = bitsPerSample;
    format.extraSize = 0;
    return format;
}

// The caller must provide 18 readable bytes; a 16-byte 'fmt ' record lacks the last two.
SWaveFormatEx SWaveFormatEx::FromBytes(const uint8_t *bytes) {
    SWaveFormatEx format;
    format.formatTag = riff::GetLE16(bytes);
    format.channels = riff::GetLE16(bytes + 2);
    format.samplesPerSec = riff::GetLE32(bytes + 4);
    format.avgBytesPerSec = riff::GetLE32(bytes + 8);
    format.blockAlign = riff::GetLE16(bytes + 12);
    format.bitsPerSample = riff::GetLE16(bytes + 14);
    format.extraSize = riff::GetLE16(bytes + 16);
    return format;
}

std::array<uint8_t, SWaveFormatEx::kImageSize> SWaveFormatEx::ToBytes() const {
    std::array<uint8_t, kImageSize> bytes{};
    riff::PutLE16(bytes.data(), formatTag);
    riff::PutLE16(bytes.data() + 2, channels);
    riff::PutLE32(bytes.data() + 4, samplesPerSec);
    riff::PutLE32(bytes.data() + 8, avgBytesPerSec);
    riff::PutLE16(bytes.data() + 12, blockAlign);
    riff::PutLE16(bytes.data() + 14, bitsPerSample);
    riff::PutLE16(bytes.data() + 16, extraSize);
    return bytes;
}
