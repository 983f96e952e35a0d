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

    // PCM: block align channels x the sample's whole bytes (12-bit samples take two), average
    // bytes rate x block align, no extra bytes.
    static SWaveFormatEx Pcm(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);
    // The record from its 18-byte file image.
    static SWaveFormatEx FromBytes(const uint8_t *bytes);
    std::array<uint8_t, kImageSize> ToBytes() const;

    bool IsSet() const { return formatTag != 0; }
    bool operator==(const SWaveFormatEx &) const = default;
};
