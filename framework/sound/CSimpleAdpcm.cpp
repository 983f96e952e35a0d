#include "framework/sound/CSimpleAdpcm.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XStreamable.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

void FreeImage(uint8_t *image) {
    XMemoryBudget::Global().Free(image);
}

// Converts interleaved 16-bit frames to the output's channels and rate. Mono to stereo copies
// the sample into both; stereo to mono takes their mean; the rate by linear interpolation
// between neighbouring frames.
std::vector<int16_t> Convert(const std::vector<int16_t> &in, int32_t inChannels, uint32_t inRate,
                             int32_t outChannels, uint32_t outRate) {
    const int64_t inFrames = static_cast<int64_t>(in.size()) / inChannels;
    std::vector<int16_t> remixed;
    const std::vector<int16_t> *source = &in;
    if (inChannels != outChannels) {
        remixed.resize(static_cast<size_t>(inFrames * outChannels));
        for (int64_t f = 0; f < inFrames; ++f) {
            if (outChannels == 2) {
                remixed[static_cast<size_t>(2 * f)] = in[static_cast<size_t>(f)];
                remixed[static_cast<size_t>(2 * f + 1)] = in[static_cast<size_t>(f)];
            } else {
                const int32_t sum =
                    in[static_cast<size_t>(2 * f)] + in[static_cast<size_t>(2 * f + 1)];
                remixed[static_cast<size_t>(f)] = static_cast<int16_t>(sum / 2);
            }
        }
        source = &remixed;
    }
    if (inRate == outRate) {
        return remixed.empty() ? in : remixed;
    }
    const int64_t outFrames = inFrames * outRate / inRate;
    std::vector<int16_t> out(static_cast<size_t>(outFrames * outChannels));
    for (int64_t f = 0; f < outFrames; ++f) {
        const int64_t position = f * inRate;
        const int64_t index = position / outRate;
        const int64_t fraction = position % outRate;
        const int64_t next = std::min(index + 1, inFrames - 1);
        for (int32_t c = 0; c < outChannels; ++c) {
            const int64_t a = (*source)[static_cast<size_t>(index * outChannels + c)];
            const int64_t b = (*source)[static_cast<size_t>(next * outChannels + c)];
            out[static_cast<size_t>(f * outChannels + c)] =
                static_cast<int16_t>(a + (b - a) * fraction / outRate);
        }
    }
    return out;
}

} // namespace

CSimpleAdpcm::~CSimpleAdpcm() {
    if (ownsOutput_) {
        FreeImage(image_);
    }
}

void CSimpleAdpcm::Reset() {
    if (ownsOutput_) {
        FreeImage(image_);
    }
    image_ = nullptr;
    imageSize_ = 0;
    pcm_ = nullptr;
    pcmSize_ = 0;
    format_ = nullptr;
}

XMemHandle CSimpleAdpcm::TakeOutputImage() {
    if (image_ == nullptr) {
        return XMemHandle();
    }
    XMemHandle handle(image_, imageSize_, 1);
    image_ = nullptr;
    imageSize_ = 0;
    pcm_ = nullptr;
    pcmSize_ = 0;
    format_ = nullptr;
    return handle;
}

int32_t CSimpleAdpcm::Decode(const void *data, int32_t size, const SWaveFormatEx *outputFormat) {
    Reset();
    XWaveChunks chunks;
    if (const int32_t error =
            FindWaveChunks(data, size > 0 ? static_cast<size_t>(size) : 0, &chunks);
        error != 0) {
        return error;
    }
    if (chunks.format.declaredSize != SImaFormat::kImageSize ||
        chunks.format.dataSize != SImaFormat::kImageSize) {
        return 1;
    }
    const auto *bytes = static_cast<const uint8_t *>(data);
    sourceFormat_ = SImaFormat::FromBytes(bytes + chunks.format.dataOffset);
    if (Init(sourceFormat_, bytes + chunks.data.dataOffset,
             static_cast<int32_t>(chunks.data.dataSize)) == 0) {
        return 1;
    }
    const SWaveFormatEx out =
        outputFormat != nullptr
            ? *outputFormat
            : SWaveFormatEx::Pcm(sourceFormat_.channels, sourceFormat_.samplesPerSec, 16);
    int32_t result = 1;
    try {
        result = DecodeInto(out);
    } catch (const CMemoryException &) {
        result = kOutOfMemory;
    } catch (const std::bad_alloc &) {
        result = kOutOfMemory;
    }
    if (result != 0) {
        FreeImage(image_);
        image_ = nullptr;
        Reset();
    }
    DropSource();
    return result;
}

int32_t CSimpleAdpcm::DecodeInto(const SWaveFormatEx &out) {
    if ((out.channels != 1 && out.channels != 2) || out.samplesPerSec == 0 ||
        sourceFormat_.samplesPerSec == 0) {
        return 1;
    }
    const int32_t outBits = out.bitsPerSample == 8 ? 8 : 16;
    const int32_t sampleBytes = outBits / 8;
    int32_t whole = 0;
    int32_t remaining = 0;
    GetBlocks(&whole, &remaining);
    const int32_t inChannels = sourceFormat_.channels;
    const int64_t inFrames = int64_t{whole} * GetFramesPerBlock();
    const bool direct =
        inChannels == out.channels && sourceFormat_.samplesPerSec == out.samplesPerSec;
    const int64_t outFrames =
        direct ? inFrames : inFrames * out.samplesPerSec / sourceFormat_.samplesPerSec;
    const int64_t pcmSize = outFrames * out.channels * sampleBytes;
    if (pcmSize > std::numeric_limits<int32_t>::max() - kHeaderSize) {
        return 1;
    }
    const int32_t imageSize = static_cast<int32_t>(pcmSize) + kHeaderSize;
    image_ =
        static_cast<uint8_t *>(XMemoryBudget::Global().Allocate(static_cast<size_t>(imageSize)));
    imageSize_ = imageSize;
    pcm_ = image_ + kHeaderSize;
    pcmSize_ = static_cast<int32_t>(pcmSize);
    format_ = image_ + 20;
    // Silence: 0 for signed 16-bit samples, 128 for unsigned 8-bit ones.
    std::memset(pcm_, outBits == 8 ? 0x80 : 0, static_cast<size_t>(pcmSize_));

    riff::PutId(image_, MakeClassCode("RIFF"));
    riff::PutLE32(image_ + 4, static_cast<uint32_t>(imageSize - 8));
    riff::PutId(image_ + 8, MakeClassCode("WAVE"));
    riff::PutId(image_ + 12, MakeClassCode("fmt "));
    riff::PutLE32(image_ + 16, SWaveFormatEx::kImageSize);
    const auto record = out.ToBytes();
    std::memcpy(format_, record.data(), record.size());
    riff::PutId(image_ + 38, MakeClassCode("data"));
    riff::PutLE32(image_ + 42, static_cast<uint32_t>(pcmSize_));

    if (direct) {
        DecodeBlocks(0, whole, pcm_, pcmSize_, outBits);
        return 0;
    }
    std::vector<int16_t> decoded(static_cast<size_t>(inFrames * inChannels));
    DecodeBlocks(0, whole, reinterpret_cast<uint8_t *>(decoded.data()),
                 static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(decoded.size()) * 2,
                                                        std::numeric_limits<int32_t>::max())),
                 16);
    const std::vector<int16_t> converted =
        Convert(decoded, inChannels, sourceFormat_.samplesPerSec, out.channels, out.samplesPerSec);
    const size_t count = std::min(converted.size(), static_cast<size_t>(outFrames * out.channels));
    if (outBits == 16) {
        std::memcpy(pcm_, converted.data(), count * 2);
    } else {
        for (size_t i = 0; i < count; ++i) {
            pcm_[i] = static_cast<uint8_t>((converted[i] >> 8) + 128);
        }
    }
    return 0;
}
