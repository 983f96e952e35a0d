#pragma once
// SWaveImage: a view over a RIFF WAVE image in memory, little-endian, read in place. The
// format fields are read at the offsets they have when 'fmt ' is the first chunk (tag at 20,
// channels 22, rate 24, bytes per second 28, block align 32, bits 34); only the 'data' and
// 'fact' chunks are searched for. Every read stays inside the image: a field or chunk that
// does not fit reads as absent (0), and a data payload longer than the image is cut to it.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kPcmWaveHeaderBytes = 44;

struct SWaveImage {
    // The chunk walk looks at no more chunks than this.
    static constexpr int32_t kMaxChunks = 4;
    // A chunk passed over whose payload size + 4 is above this (or negative) ends the walk.
    static constexpr int32_t kMaxSkippedPayload = 64;

    // Only FixByteOrder writes through the view.
    SWaveImage(const void *image, size_t length)
        : bytes(static_cast<uint8_t *>(const_cast<void *>(image))), size(length) {}

    // The header of the first chunk with the id (a four-character code), or null. The walk
    // starts at 12 and steps 8 plus the payload size, with no pad byte.
    uint8_t *FindChunk(uint32_t id) const;
    uint8_t *DataChunk() const;
    uint8_t *FactChunk() const;
    // Offset of the data payload from the start; 0 without a data chunk.
    uint32_t DataOffset() const;
    // The data payload's bytes that the image holds; 0 without a data chunk.
    uint32_t DataSize() const;
    // Data bytes / block align; 0 without a data chunk or a block align.
    uint32_t SampleCount() const;

    uint16_t FormatTag() const { return Get16(20); }
    uint16_t Channels() const { return Get16(22); }
    uint32_t SamplesPerSec() const { return Get32(24); }
    uint16_t BlockAlign() const { return Get16(32); }
    uint16_t BitsPerSample() const { return Get16(34); }
    // Starts with 'RIFF', PCM (tag 1), one channel.
    bool IsMonoPcm() const;

    // Repairs an image written in the other byte order (form type reading "EVAW"): the sizes
    // of its 'fmt ', 'fact' and 'data' chunks, the format fields, the 'fact' word and, with
    // `swapSamples` and more than 8 bits, the samples. Any other image is left alone.
    void FixByteOrder(bool swapSamples);

    // The two 'fmt ' records a PCM header may carry: the 16 bytes wave files hold, or the full
    // 18-byte SWaveFormatEx (extra size 0) that the decoded images keep.
    enum class FormatRecord { kPcm, kFull };
    // Writes the header of a PCM wave of `channels`, `rate` and `bits` with `dataBytes` bytes of
    // samples at `dest`, and answers its size: kPcmWaveHeaderBytes, or 2 more for kFull. The
    // format fields are SWaveFormatEx::Pcm's.
    static int32_t WritePcmHeader(uint8_t *dest, uint16_t channels, uint32_t rate, uint16_t bits,
                                  uint32_t dataBytes, FormatRecord record = FormatRecord::kPcm);

    uint8_t *bytes;
    size_t size;

private:
    uint16_t Get16(size_t offset) const;
    uint32_t Get32(size_t offset) const;
};
