#pragma once
// The 'fmt ' chunk of a RIFF WAVE image: the one-channel PCM format record and the chunk header
// around it, as the sound code writes them in front of samples it holds in memory.
//
// The record's file image is 24 bytes, every field little-endian (the byte order of RIFF). The
// chunk id is kept as the framework's four-character code 'fmt ' with its bytes reversed, so that
// its little-endian image spells "fmt " in order; GetBytes() gives the image on any machine.
// Write puts the chunk on a stream field by field in the machine's own order, which on this
// little-endian platform is the same 24 bytes; the sound code writes it on a raw stream between
// the 'RIFF' form header and the 'data' chunk.

#include <array>
#include <cstddef>
#include <cstdint>

class XOutStream;

// The PCM wave format: one channel, the given rate and sample width.
struct SWaveFormat {
    static constexpr uint16_t kFormatPCM = 1;

    SWaveFormat(uint32_t sampleRate, uint16_t sampleBits);

    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

struct SWaveFormatChunk {
    static constexpr size_t kImageSize = 24;
    static constexpr uint32_t kFormatSize = 16;

    SWaveFormatChunk(uint32_t samplesPerSec, uint16_t bitsPerSample);

    // The 24 bytes that go into the file: id, size, then the format's fields in order.
    std::array<uint8_t, kImageSize> GetBytes() const;
    // Writes the id, the size and the format's fields, in the order of the image.
    void Write(XOutStream &stream) const;

    uint32_t chunkId;
    uint32_t chunkSize;
    SWaveFormat format;
};
