#include "framework/sound/CSimpleAdpcm.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XStreamable.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {

// Rates a conversion accepts, so that a damaged rate cannot blow one sound up a thousandfold.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 192000;
// The largest image made: 25 minutes of 44.1 kHz stereo, far beyond any sound of the game.
constexpr int64_t kMaxImageSize = int64_t{256} << 20;

bool IsConvertibleRate(uint32_t rate) {
    return rate >= kLowestRate && rate <= kHighestRate;
}

void FreeImage(uint8_t *image) {
    XMemoryBudget::Global().Free(image);
}

// n / d truncated toward zero, as C++ divides, for |n| < 2^35 and 1 <= d < 2^18, by one
// multiplication with d's rounded-up reciprocal: with 53 bits of fraction the product's error
// stays below one unit of the quotient for every such n.
class ExactDivider {
public:
    explicit ExactDivider(uint32_t d)
        : reciprocal_(static_cast<uint64_t>(((Wide{1} << kShift) + d - 1) / d)) {}
    int64_t Divide(int64_t n) const {
        // Without a branch: the signs of the samples' differences follow no pattern.
        const int64_t sign = n >> 63;
        const auto magnitude = static_cast<uint64_t>((n ^ sign) - sign);
        const auto quotient = static_cast<int64_t>((Wide{magnitude} * reciprocal_) >> kShift);
        return (quotient ^ sign) - sign;
    }

private:
    using Wide = unsigned __int128;
    static constexpr int kShift = 53;
    uint64_t reciprocal_;
};

// One output sample of `channel` from a source frame: copied, the mono one repeated, or the
// mean of a stereo pair.
template <int32_t InChannels, int32_t OutChannels>
inline int64_t SampleAt(const int16_t *samples, int64_t frame, int32_t channel) {
    if constexpr (InChannels == OutChannels) {
        return samples[frame * InChannels + channel];
    } else if constexpr (InChannels == 1) {
        return samples[frame];
    } else {
        return (samples[2 * frame] + samples[2 * frame + 1]) / 2;
    }
}

template <int32_t OutBits> inline void Put(uint8_t *&out, int32_t value) {
    if constexpr (OutBits == 16) {
        const auto sample = static_cast<int16_t>(value);
        std::memcpy(out, &sample, sizeof sample);
        out += 2;
    } else {
        *out++ = static_cast<uint8_t>((value >> 8) + 128);
    }
}

// The output rate a whole `Ratio` times the input's (11025 or 22050 Hz to 44100 Hz): frame f
// lies f % Ratio Ratio-ths of the way from source frame f / Ratio to the next, so the general
// formula's fraction over the output rate is j / Ratio, and the division by a constant needs
// no per-sample work.
template <int32_t InChannels, int32_t OutChannels, int32_t OutBits, int32_t Ratio>
int64_t ConvertWholeRatio(const int16_t *samples, int64_t inFrames, uint8_t *pcm,
                          int64_t outFrames) {
    constexpr int32_t kValues = InChannels == 1 ? 1 : OutChannels;
    int64_t f = 0;
    for (int64_t index = 0; index < inFrames && f < outFrames; ++index) {
        const int64_t next = std::min(index + 1, inFrames - 1);
        std::array<int32_t, kValues> from{};
        std::array<int32_t, kValues> rise{};
        for (int32_t c = 0; c < kValues; ++c) {
            from[c] = static_cast<int32_t>(SampleAt<InChannels, OutChannels>(samples, index, c));
            rise[c] =
                static_cast<int32_t>(SampleAt<InChannels, OutChannels>(samples, next, c)) - from[c];
        }
        for (int32_t j = 0; j < Ratio && f < outFrames; ++j, ++f) {
            for (int32_t c = 0; c < kValues; ++c) {
                // Truncated toward zero, as the general path divides.
                const int32_t value = from[c] + rise[c] * j / Ratio;
                for (int32_t copy = 0; copy < OutChannels / kValues; ++copy) {
                    Put<OutBits>(pcm, value);
                }
            }
        }
    }
    return f;
}

template <int32_t InChannels, int32_t OutChannels, int32_t OutBits>
int64_t ConvertFrames(const int16_t *samples, int64_t inFrames, uint32_t inRate, uint32_t outRate,
                      uint8_t *pcm, int64_t outFrames) {
    if (outRate % inRate == 0) {
        switch (outRate / inRate) {
        case 1:
            return ConvertWholeRatio<InChannels, OutChannels, OutBits, 1>(samples, inFrames, pcm,
                                                                          outFrames);
        case 2:
            return ConvertWholeRatio<InChannels, OutChannels, OutBits, 2>(samples, inFrames, pcm,
                                                                          outFrames);
        case 4:
            return ConvertWholeRatio<InChannels, OutChannels, OutBits, 4>(samples, inFrames, pcm,
                                                                          outFrames);
        default:
            break;
        }
    }
    // The source position f x inRate / outRate, kept as a whole index and a fraction of
    // outRate, stepped without dividing.
    const int64_t wholeStep = inRate / outRate;
    const int64_t fractionStep = inRate % outRate;
    const ExactDivider divider(outRate);
    int64_t index = 0;
    int64_t fraction = 0;
    auto *out16 = reinterpret_cast<int16_t *>(pcm);
    uint8_t *out8 = pcm;
    int64_t f = 0;
    for (; f < outFrames && index < inFrames; ++f) {
        const int64_t next = std::min(index + 1, inFrames - 1);
        // A mono source's one value goes to both sides of a stereo output.
        constexpr int32_t kValues = InChannels == 1 ? 1 : OutChannels;
        for (int32_t c = 0; c < kValues; ++c) {
            const int64_t a = SampleAt<InChannels, OutChannels>(samples, index, c);
            const int64_t b = SampleAt<InChannels, OutChannels>(samples, next, c);
            const int64_t value = a + divider.Divide((b - a) * fraction);
            for (int32_t copy = 0; copy < OutChannels / kValues; ++copy) {
                if constexpr (OutBits == 16) {
                    *out16++ = static_cast<int16_t>(value);
                } else {
                    *out8++ = static_cast<uint8_t>((value >> 8) + 128);
                }
            }
        }
        index += wholeStep;
        fraction += fractionStep;
        if (fraction >= outRate) {
            fraction -= outRate;
            ++index;
        }
    }
    return f;
}

template <int32_t InChannels, int32_t OutChannels>
int64_t ConvertTo(int32_t outBits, const int16_t *samples, int64_t inFrames, uint32_t inRate,
                  uint32_t outRate, uint8_t *pcm, int64_t outFrames) {
    if (outBits == 16) {
        return ConvertFrames<InChannels, OutChannels, 16>(samples, inFrames, inRate, outRate, pcm,
                                                          outFrames);
    }
    return ConvertFrames<InChannels, OutChannels, 8>(samples, inFrames, inRate, outRate, pcm,
                                                     outFrames);
}

// Converts interleaved 16-bit frames to the output's channels, rate and width, writing at most
// `outFrames` frames. Mono to stereo copies the sample into both; stereo to mono takes their
// mean; the rate by linear interpolation between neighbouring frames. One loop for each pair
// of channel counts and width, so the loop itself holds no choice. Answers the frames written.
int64_t Convert(const std::vector<int16_t> &in, int32_t inChannels, uint32_t inRate,
                int32_t outChannels, uint32_t outRate, int32_t outBits, uint8_t *pcm,
                int64_t outFrames) {
    const int64_t inFrames = static_cast<int64_t>(in.size()) / inChannels;
    if (inFrames == 0) {
        return 0;
    }
    const int16_t *samples = in.data();
    if (inChannels == 1) {
        return (outChannels == 1 ? &ConvertTo<1, 1> : &ConvertTo<1, 2>)(outBits, samples, inFrames,
                                                                        inRate, outRate, pcm,
                                                                        outFrames);
    }
    return (outChannels == 1 ? &ConvertTo<2, 1> : &ConvertTo<2, 2>)(outBits, samples, inFrames,
                                                                    inRate, outRate, pcm,
                                                                    outFrames);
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
    if (!direct && (!IsConvertibleRate(sourceFormat_.samplesPerSec) ||
                    !IsConvertibleRate(out.samplesPerSec))) {
        return 1;
    }
    const int64_t outFrames =
        direct ? inFrames : inFrames * out.samplesPerSec / sourceFormat_.samplesPerSec;
    const int64_t pcmSize = outFrames * out.channels * sampleBytes;
    if (pcmSize > kMaxImageSize - kHeaderSize) {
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
    const int silence = outBits == 8 ? 0x80 : 0;

    SWaveImage::WritePcmHeader(image_, out.channels, out.samplesPerSec, outBits,
                               static_cast<uint32_t>(pcmSize_), SWaveImage::FormatRecord::kFull);

    if (direct) {
        std::memset(pcm_, silence, static_cast<size_t>(pcmSize_));
        DecodeBlocks(0, whole, pcm_, pcmSize_, outBits);
        return 0;
    }
    std::vector<int16_t> decoded(static_cast<size_t>(inFrames * inChannels));
    DecodeBlocks(0, whole, reinterpret_cast<uint8_t *>(decoded.data()),
                 static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(decoded.size()) * 2,
                                                        std::numeric_limits<int32_t>::max())),
                 16);
    // The decoded samples are silence wherever the file failed; only what the conversion does
    // not reach is cleared.
    const int64_t written = Convert(decoded, inChannels, sourceFormat_.samplesPerSec, out.channels,
                                    out.samplesPerSec, outBits, pcm_, outFrames);
    const int64_t writtenBytes = written * out.channels * sampleBytes;
    std::memset(pcm_ + writtenBytes, silence, static_cast<size_t>(pcmSize_ - writtenBytes));
    return 0;
}
