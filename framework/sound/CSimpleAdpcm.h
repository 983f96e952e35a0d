#pragma once
// CSimpleAdpcm: turns a whole RIFF WAVE file of IMA ADPCM (an 'IMA ' sound resource) into a PCM
// RIFF WAVE image in one go, the form in which the sound then stays in memory.
//
// The image is a 46-byte header ("RIFF", size, "WAVE", an 18-byte 'fmt ' record, "data", size)
// and the samples, in the output format asked for: its channels, rate and sample width (8 bits
// for 8, else 16). Where the file's rate or channels differ from the output format, the decoded
// samples are converted (channels duplicated or averaged, the rate by linear interpolation), so
// the sound plays at its own pitch and length whatever the output format. Only whole blocks
// are decoded; a final partial block is dropped.
//
// The image is cleared to silence before decoding, so whatever a damaged file does not fill
// plays as silence.

#include "framework/core/XMemHandle.h"
#include "framework/sound/CAdpcm.h"
#include "framework/sound/SWaveFormatEx.h"

#include <cstdint>

class CSimpleAdpcm : public CAdpcm {
public:
    static constexpr int32_t kHeaderSize = 46;
    // Decode's answer when memory ran out.
    static constexpr int32_t kOutOfMemory = 7;

    // With `ownsOutput` the image goes with the decoder; otherwise the caller takes it over
    // (TakeOutputImage).
    explicit CSimpleAdpcm(bool ownsOutput = true) : ownsOutput_(ownsOutput) {}
    ~CSimpleAdpcm() override;

    // Decodes the file into a new image in `outputFormat`, or, for null, in 16 bits at the
    // file's own rate and channels. 0 on success; XRiffWalker::kChunkNotFound for bytes that
    // are no RIFF WAVE or lack 'fmt ' or 'data'; kOutOfMemory; 1 for any other failure (a
    // 'fmt ' chunk that is not 20 bytes, a format that cannot be decoded, an output format
    // that is not mono or stereo or has no rate, a conversion from or to a rate outside
    // 1000..192000 Hz, an image past 256 MB).
    virtual int32_t Decode(const void *data, int32_t size, const SWaveFormatEx *outputFormat);

    uint8_t *GetOutputImage() const { return image_; }
    int32_t GetOutputSize() const { return imageSize_; }
    uint8_t *GetPcmData() const { return pcm_; }
    int32_t GetPcmSize() const { return pcmSize_; }
    // The 18-byte format record inside the image.
    const uint8_t *GetOutputFormat() const { return format_; }
    // The format of the file last decoded.
    const SImaFormat &GetSourceFormat() const { return sourceFormat_; }

    // A handle that owns the image; the decoder lets go of it. Empty when there is none.
    XMemHandle TakeOutputImage();

private:
    void Reset();
    int32_t DecodeInto(const SWaveFormatEx &out);

    bool ownsOutput_;
    uint8_t *image_ = nullptr;
    int32_t imageSize_ = 0;
    uint8_t *pcm_ = nullptr;
    int32_t pcmSize_ = 0;
    uint8_t *format_ = nullptr;
    SImaFormat sourceFormat_;
};
