#pragma once
// CAdpcm: decodes 4-bit IMA ADPCM in the block layout of the IMA ADPCM WAVE format.
//
// A block (block align bytes) begins with one 4-byte header per channel: the first sample
// (16-bit little-endian), the step index (0..88) and a reserved byte. The header's sample is
// the block's first output sample. Mono: each following byte holds two samples, low nibble
// first. Stereo: groups of 8 bytes, 4 bytes (8 samples) of the left channel then 4 of the
// right. Each nibble moves the sample by the step table's step, and the step index by the
// index table, as the IMA standard says.
//
// Input is never trusted: a format that cannot be decoded (not mono or stereo, a block too
// small for its headers, no samples per block) is refused by Init; a block decodes at most the
// frames its samples-per-block field says and at most those its bytes hold; a header with a bad
// step index stops the decoding; nothing is read or written outside the buffers given.

#include "framework/sound/SWaveFormatEx.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The 'fmt ' chunk of an IMA ADPCM wave, 20 bytes in a file: the wave format record and the
// samples per block.
struct SImaFormat : SWaveFormatEx {
    static constexpr size_t kImageSize = 20;

    uint16_t samplesPerBlock = 0;

    static SImaFormat FromBytes(const uint8_t *bytes);
};

class CAdpcm {
public:
    struct Source {
        int32_t totalFrames = 0; // whole blocks x samples per block
        const uint8_t *data = nullptr;
        int32_t dataSize = 0;
        SImaFormat format;
    };

    CAdpcm() = default;
    virtual ~CAdpcm() = default;
    CAdpcm(const CAdpcm &) = delete;
    CAdpcm &operator=(const CAdpcm &) = delete;

    // Describes the source (the data is not copied and must outlive the decoding); 1, or 0
    // when the format cannot be decoded or memory ran out.
    virtual int32_t Init(const SImaFormat &format, const uint8_t *data, int32_t dataSize);

    // The whole blocks of the data and the bytes after them.
    void GetBlocks(int32_t *whole, int32_t *remaining) const;
    // The frames one block decodes into: its samples per block.
    int32_t GetFramesPerBlock() const;
    // The frames a block's bytes hold.
    int32_t GetFramesHeldPerBlock() const;

    // Decodes whole blocks from `first` into interleaved samples at `output` (`outputSize`
    // bytes): unsigned 8-bit for bits 8, else signed 16-bit in the machine's order. Each block
    // fills samples-per-block frames; frames its bytes do not hold are left as they are. Answers
    // the bytes written, or 0 when a block's header was bad (decoding stops there).
    int32_t DecodeBlocks(int32_t first, int32_t count, uint8_t *output, int32_t outputSize,
                         int32_t bits);
    // Whether the last DecodeBlocks stopped at a bad block header.
    bool StoppedOnBadBlock() const { return stoppedOnBadBlock_; }

    const Source *GetSource() const { return source_.get(); }

protected:
    void DropSource() { source_.reset(); }

private:
    std::unique_ptr<Source> source_;
    bool stoppedOnBadBlock_ = false;
};
