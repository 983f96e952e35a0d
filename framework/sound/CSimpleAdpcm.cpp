#include "framework/sound/CSimpleAdpcm.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XStreamable.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <numeric>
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

// The `count` (at most Ratio) output frames from source frame `index` towards `next`: frame j
// lies j Ratio-ths of the way, so the general formula's fraction over the output rate is
// j / Ratio and the division by a constant needs no per-sample work.
template <int32_t InChannels, int32_t OutChannels, int32_t OutBits, int32_t Ratio>
inline void PutStep(const int16_t *samples, int64_t index, int64_t next, int32_t count,
                    uint8_t *&pcm) {
    constexpr int32_t kValues = InChannels == 1 ? 1 : OutChannels;
    std::array<int32_t, kValues> from{};
    std::array<int32_t, kValues> rise{};
    for (int32_t c = 0; c < kValues; ++c) {
        from[c] = static_cast<int32_t>(SampleAt<InChannels, OutChannels>(samples, index, c));
        rise[c] =
            static_cast<int32_t>(SampleAt<InChannels, OutChannels>(samples, next, c)) - from[c];
    }
    for (int32_t j = 0; j < count; ++j) {
        for (int32_t c = 0; c < kValues; ++c) {
            // Truncated toward zero, as the general path divides.
            const int32_t value = from[c] + rise[c] * j / Ratio;
            for (int32_t copy = 0; copy < OutChannels / kValues; ++copy) {
                Put<OutBits>(pcm, value);
            }
        }
    }
}

// Four lanes of 32 bits: the compiler's generic vectors, which every target lowers to its own
// instructions (two SSE2 registers' worth on x86-64, none of them AVX).
using FourLanes = int32_t __attribute__((vector_size(16)));

// Mono to 16-bit stereo, four source frames at a time (those from `index`, each with the one
// after it): the Ratio interpolated values of each, as 32-bit stereo frames (both halves alike),
// in output order. `samples` holds the frame after the four. Answers the bytes written.
template <int32_t Ratio>
inline size_t PutFourMonoToStereo(const int16_t *samples, int64_t index, uint8_t *pcm) {
    const int16_t *s = samples + index;
    const FourLanes from = {s[0], s[1], s[2], s[3]};
    const FourLanes rise = FourLanes{s[1], s[2], s[3], s[4]} - from;
    std::array<FourLanes, Ratio> frames;
    for (int32_t j = 0; j < Ratio; ++j) {
        // Truncated toward zero, as the general path divides.
        const FourLanes value = from + rise * j / Ratio;
        frames[j] = (value & 0xFFFF) | (value << 16);
    }
    std::array<FourLanes, Ratio> out;
    if constexpr (Ratio == 1) {
        out = frames;
    } else if constexpr (Ratio == 2) {
        out[0] = __builtin_shufflevector(frames[0], frames[1], 0, 4, 1, 5);
        out[1] = __builtin_shufflevector(frames[0], frames[1], 2, 6, 3, 7);
    } else {
        static_assert(Ratio == 4);
        const FourLanes evenLow = __builtin_shufflevector(frames[0], frames[2], 0, 4, 1, 5);
        const FourLanes oddLow = __builtin_shufflevector(frames[1], frames[3], 0, 4, 1, 5);
        const FourLanes evenHigh = __builtin_shufflevector(frames[0], frames[2], 2, 6, 3, 7);
        const FourLanes oddHigh = __builtin_shufflevector(frames[1], frames[3], 2, 6, 3, 7);
        out[0] = __builtin_shufflevector(evenLow, oddLow, 0, 4, 1, 5);
        out[1] = __builtin_shufflevector(evenLow, oddLow, 2, 6, 3, 7);
        out[2] = __builtin_shufflevector(evenHigh, oddHigh, 0, 4, 1, 5);
        out[3] = __builtin_shufflevector(evenHigh, oddHigh, 2, 6, 3, 7);
    }
    std::memcpy(pcm, out.data(), sizeof out);
    return sizeof out;
}

// The output rate a whole `Ratio` times the input's (11025 or 22050 Hz to 44100 Hz).
template <int32_t InChannels, int32_t OutChannels, int32_t OutBits, int32_t Ratio>
int64_t ConvertWholeRatio(const int16_t *samples, int64_t inFrames, uint8_t *pcm,
                          int64_t outFrames) {
    constexpr size_t kStepBytes = size_t{Ratio} * OutChannels * OutBits / 8;
    // Every source frame but the last has a next one, and most have room for all their output
    // frames: those go out without a check, each step built in registers and stored at once,
    // four at a time for the game's own case (mono sounds played in 16-bit stereo).
    const int64_t plain = std::max<int64_t>(0, std::min(inFrames - 1, outFrames / Ratio));
    int64_t index = 0;
    if constexpr (InChannels == 1 && OutChannels == 2 && OutBits == 16) {
        for (; index + 4 <= plain; index += 4) {
            pcm += PutFourMonoToStereo<Ratio>(samples, index, pcm);
        }
    }
    for (; index < plain; ++index) {
        std::array<uint8_t, kStepBytes> step;
        uint8_t *at = step.data();
        PutStep<InChannels, OutChannels, OutBits, Ratio>(samples, index, index + 1, Ratio, at);
        std::memcpy(pcm, step.data(), kStepBytes);
        pcm += kStepBytes;
    }
    int64_t f = plain * Ratio;
    for (; index < inFrames && f < outFrames; ++index) {
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(Ratio, outFrames - f));
        PutStep<InChannels, OutChannels, OutBits, Ratio>(
            samples, index, std::min(index + 1, inFrames - 1), count, pcm);
        f += count;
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

// Converts `inFrames` interleaved 16-bit frames to the output's channels, rate and width,
// writing at most `outFrames` frames. Mono to stereo copies the sample into both; stereo to
// mono takes their mean; the rate by linear interpolation between neighbouring frames. One
// loop for each pair of channel counts and width, so the loop itself holds no choice. Answers
// the frames written.
int64_t Convert(const int16_t *samples, int64_t inFrames, int32_t inChannels, uint32_t inRate,
                int32_t outChannels, uint32_t outRate, int32_t outBits, uint8_t *pcm,
                int64_t outFrames) {
    if (inFrames == 0) {
        return 0;
    }
    if (inChannels == 1) {
        return (outChannels == 1 ? &ConvertTo<1, 1> : &ConvertTo<1, 2>)(outBits, samples, inFrames,
                                                                        inRate, outRate, pcm,
                                                                        outFrames);
    }
    return (outChannels == 1 ? &ConvertTo<2, 1> : &ConvertTo<2, 2>)(outBits, samples, inFrames,
                                                                    inRate, outRate, pcm,
                                                                    outFrames);
}

// The decoded frames a conversion pass reads, decoded block by block as the passes move on:
// only a pass's worth of the sound is ever held decoded. Frames a block does not fill, and
// every block from one with a bad header on, are silence, as when the whole sound is decoded
// at once.
class DecodedWindow {
public:
    DecodedWindow(CAdpcm &decoder, int32_t channels, int32_t blocks)
        : decoder_(decoder), channels_(channels), blocks_(blocks),
          blockSamples_(static_cast<size_t>(decoder.GetFramesPerBlock()) *
                        static_cast<size_t>(channels)) {}

    // Frames [from, to) of the sound; `from` lies between the last call's `from` and `to`.
    const int16_t *Frames(int64_t from, int64_t to) {
        samples_.erase(samples_.begin(), samples_.begin() + (from - start_) * channels_);
        start_ = from;
        while (start_ + static_cast<int64_t>(samples_.size() / channels_) < to && next_ < blocks_) {
            const size_t at = samples_.size();
            samples_.resize(at + blockSamples_);
            if (!stopped_) {
                const auto bytes = static_cast<int32_t>(blockSamples_ * sizeof(int16_t));
                stopped_ = decoder_.DecodeBlocks(next_, 1,
                                                 reinterpret_cast<uint8_t *>(samples_.data() + at),
                                                 bytes, 16) == 0 &&
                           decoder_.StoppedOnBadBlock();
            }
            ++next_;
        }
        return samples_.data();
    }

private:
    CAdpcm &decoder_;
    int32_t channels_;
    int32_t blocks_;
    size_t blockSamples_;
    std::vector<int16_t> samples_; // frames from start_ on
    int64_t start_ = 0;
    int32_t next_ = 0; // the next block to decode
    bool stopped_ = false;
};

// About this many source frames a pass: a few blocks, which stay in the cache.
constexpr int64_t kPassFrames = 4096;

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
    // The conversion runs in passes of whole periods of the two rates (the output frames in
    // which both come back to a common tick): each pass begins exactly on a source frame, so it
    // converts from there as a pass over the whole sound would, and it needs only the frames
    // up to the one after its last.
    const uint32_t inRate = sourceFormat_.samplesPerSec;
    const int64_t common = std::gcd(inRate, out.samplesPerSec);
    const int64_t periodIn = inRate / common;
    const int64_t periodOut = out.samplesPerSec / common;
    const int64_t periods = std::max<int64_t>(1, kPassFrames / periodIn);
    const int64_t frameBytes = int64_t{out.channels} * sampleBytes;
    DecodedWindow window(*this, inChannels, whole);
    int64_t written = 0;
    while (written < outFrames) {
        const int64_t count = std::min(periods * periodOut, outFrames - written);
        const int64_t from = written / periodOut * periodIn;
        const int64_t to = std::min(from + periods * periodIn + 1, inFrames);
        const int64_t made =
            Convert(window.Frames(from, to), to - from, inChannels, inRate, out.channels,
                    out.samplesPerSec, outBits, pcm_ + written * frameBytes, count);
        written += made;
        if (made < count) {
            break;
        }
    }
    // The decoded samples are silence wherever the file failed; only what the conversion does
    // not reach is cleared.
    const int64_t writtenBytes = written * out.channels * sampleBytes;
    std::memset(pcm_ + writtenBytes, silence, static_cast<size_t>(pcmSize_ - writtenBytes));
    return 0;
}
