#pragma once
// The wave format record the sound device is opened with and that heads every PCM image the
// sound code builds: format tag, channels, rate, average bytes per second, block align, bits
// per sample and the size of extra format bytes. In a file it is 18 bytes, little-endian.
//
// A format tag of 0 means "not set".

#include "framework/sound/XRiffWalker.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct SWaveFormatEx {
    static constexpr uint16_t kFormatPCM = 1;
    static constexpr uint16_t kFormatImaAdpcm = 17;
    static constexpr size_t kImageSize = 18;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;

    // PCM: block align channels x bits / 8, average bytes rate x block align, no extra bytes.
    static SWaveFormatEx Pcm(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
    // The record from its 18-byte file image.
    static SWaveFormatEx FromBytes(const uint8_t *bytes);
    std::array<uint8_t, kImageSize> ToBytes() const;

    bool IsSet() const { return formatTag != 0; }
    bool operator==(const SWaveFormatEx &) const = default;
};

// Reads the 18-byte file image into the fields every wave format record starts with; longer
// records (the IMA format's) read their own fields after it.
template <class Format> void ReadWaveFormatHead(const uint8_t *bytes, Format &format) {
    format.formatTag = riff::GetLE16(bytes);
    format.channels = riff::GetLE16(bytes + 2);
    format.samplesPerSec = riff::GetLE32(bytes + 4);
    format.avgBytesPerSec = riff::GetLE32(bytes + 8);
    format.blockAlign = riff::GetLE16(bytes + 12);
    format.bitsPerSample = riff::GetLE16(bytes + 14);
    format.extraSize = riff::GetLE16(bytes + 16);
}
