/*
 * Turns blocks of 4-bit IMA ADPCM into 8-bit unsigned or 16-bit signed PCM. Init checks the format
 * and records where the data lies, and the other methods answer zero until it has succeeded.
 * DecodeBlocks then picks one of four template instances by channel count and sample width and
 * runs it on each block. Every block restarts its predictor and step index from its own headers,
 * so decoding can begin at any block without the ones before it.
 */
#include "framework/sound/CAdpcm.h"

#include "framework/sound/ImaAdpcmTables.h"
#include "framework/sound/SWaveFormatEx.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using imaadpcm::kIndexTable;
using imaadpcm::kMaxStepIndex;
using imaadpcm::kStepTable;

struct ChannelState {
    int32_t predictor;
    int32_t index;

    // Adds up fractions of the step with shifts alone: an eighth always, then the whole, half and
    // quarter for bits 4, 2 and 1, with bit 8 as the sign. With a step of 16, nibble 5 gives 2 +
    // 16 + 4 = 22 and nibble 13 gives -22.
    int16_t Expand(uint32_t nibble) {
        const int32_t step = kStepTable[index];
        int32_t diff = step >> 3;
        if (nibble & 4) {
            diff += step;
        }
        if (nibble & 2) {
            diff += step >> 1;
        }
        if (nibble & 1) {
            diff += step >> 2;
        }
        predictor += (nibble & 8) ? -diff : diff;
        predictor = std::clamp(predictor, -32768, 32767);
        // Moved only after the step was used, so the change counts from the next nibble; the clamp
        // keeps the next table lookup in range.
        index = std::clamp(index + kIndexTable[nibble], 0, kMaxStepIndex);
        return static_cast<int16_t>(predictor);
    }
};

// Reads a channel's block header; false for a bad step index.
bool ReadHeader(const uint8_t *header, ChannelState &state) {
    state.predictor = static_cast<int16_t>(riff::GetLE16(header));
    state.index = header[2];
    return state.index <= kMaxStepIndex;
}

struct Sample16 {
    using Type = int16_t;
    static Type From(int16_t sample) { return sample; }
};

struct Sample8 {
    using Type = uint8_t;
    // The shift takes -32768..32767 to -128..127, and adding 128 makes that 0..255, with silence
    // at 128.
    static Type From(int16_t sample) { return static_cast<uint8_t>((sample >> 8) + 128); }
};

// Decodes one mono block into `frames` samples; false for a bad header.
template <class S>
bool DecodeMono(const uint8_t *block, int32_t blockAlign, int32_t frames, typename S::Type *out) {
    ChannelState state;
    if (!ReadHeader(block, state)) {
        return false;
    }
    // Written without a check, so `frames` must be at least 1; Init's limits on block align and
    // samples per block ensure that.
    out[0] = S::From(static_cast<int16_t>(state.predictor));
    int32_t n = 1;
    for (int32_t i = 4; i < blockAlign && n < frames; ++i) {
        const uint32_t byte = block[i];
        out[n++] = S::From(state.Expand(byte & 0x0F));
        // The high nibble is dropped when `frames` is reached in the middle of a byte.
        if (n < frames) {
            out[n++] = S::From(state.Expand(byte >> 4));
        }
    }
    return true;
}

// Decodes one stereo block into `frames` interleaved pairs; false for a bad header.
template <class S>
bool DecodeStereo(const uint8_t *block, int32_t blockAlign, int32_t frames, typename S::Type *out) {
    ChannelState states[2];
    if (!ReadHeader(block, states[0]) || !ReadHeader(block + 4, states[1])) {
        return false;
    }
    out[0] = S::From(static_cast<int16_t>(states[0].predictor));
    out[1] = S::From(static_cast<int16_t>(states[1].predictor));
    int32_t n = 1;
    for (int32_t at = 8; at + 8 <= blockAlign && n < frames; at += 8) {
        const int32_t count = std::min(8, frames - n);
        for (int32_t channel = 0; channel < 2; ++channel) {
            const uint8_t *bytes = block + at + 4 * channel;
            // Each channel fills every second sample. In the first group n is 1, so the right
            // channel starts at out[3] and goes on to out[5], out[7] and so forth.
            typename S::Type *dest = out + 2 * n + channel;
            for (int32_t k = 0; k < count; ++k) {
                const uint32_t byte = bytes[k >> 1];
                dest[2 * k] = S::From(states[channel].Expand((k & 1) ? byte >> 4 : byte & 0x0F));
            }
        }
        n += count;
    }
    return true;
}

} // namespace

SImaFormat SImaFormat::FromBytes(const uint8_t *bytes) {
    SImaFormat format;
    static_cast<SWaveFormatEx &>(format) = SWaveFormatEx::FromBytes(bytes);
    format.samplesPerBlock = riff::GetLE16(bytes + 18);
    return format;
}

int32_t CAdpcm::Init(const SImaFormat &format, const uint8_t *data, int32_t dataSize) {
    // Dropped before the checks, so a refused Init leaves no source rather than the previous one.
    source_.reset();
    const bool decodable = (format.channels == 1 || format.channels == 2) &&
                           format.blockAlign >= 4 * format.channels && format.samplesPerBlock > 0 &&
                           data != nullptr && dataSize >= 0;
    if (!decodable) {
        return 0;
    }
    try {
        source_ = std::make_unique<Source>();
    } catch (const std::bad_alloc &) {
        return 0;
    } catch (const CMemoryException &) {
        return 0;
    }
    source_->format = format;
    source_->data = data;
    source_->dataSize = dataSize;
    // The division comes first so that a partial block at the end adds nothing: 1000 bytes in
    // blocks of 256 with 505 samples each make 3 * 505 = 1515 frames.
    source_->totalFrames = dataSize / format.blockAlign * format.samplesPerBlock;
    return 1;
}

void CAdpcm::GetBlocks(int32_t *whole, int32_t *remaining) const {
    if (source_ == nullptr) {
        *whole = 0;
        *remaining = 0;
        return;
    }
    *whole = source_->dataSize / source_->format.blockAlign;
    *remaining = source_->dataSize % source_->format.blockAlign;
}

int32_t CAdpcm::GetFramesPerBlock() const {
    return source_ != nullptr ? source_->format.samplesPerBlock : 0;
}

int32_t CAdpcm::GetFramesHeldPerBlock() const {
    if (source_ == nullptr) {
        return 0;
    }
    const int32_t blockAlign = source_->format.blockAlign;
    // The 1 is the header's own sample. A mono block of 256 bytes holds 1 + 2 * 252 = 505 frames;
    // a stereo block of 512 holds 1 + 8 * 63 = 505, and bytes short of a full 8-byte group don't
    // count.
    return source_->format.channels == 1 ? 1 + 2 * (blockAlign - 4)
                                         : 1 + 8 * ((blockAlign - 8) / 8);
}

int32_t CAdpcm::DecodeBlocks(int32_t first, int32_t count, uint8_t *output, int32_t outputSize,
                             int32_t bits) {
    // Cleared before the early return, so the flag always speaks of the latest call.
    stoppedOnBadBlock_ = false;
    if (source_ == nullptr || output == nullptr || first < 0 || count <= 0) {
        return 0;
    }
    int32_t whole = 0;
    int32_t remaining = 0;
    GetBlocks(&whole, &remaining);
    // Summed in 64 bits, so a huge `count` means "to the end" instead of overflowing.
    const int32_t last = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + count, whole));
    const SImaFormat &format = source_->format;
    const int32_t channels = format.channels;
    const int32_t sampleBytes = bits == 8 ? 1 : 2;
    const int32_t framesPerBlock = format.samplesPerBlock;
    const int32_t frames = std::min(framesPerBlock, GetFramesHeldPerBlock());
    // Output advances by the declared frames even when fewer are decoded, which keeps block k at k
    // * blockBytes.
    const int64_t blockBytes = int64_t{framesPerBlock} * channels * sampleBytes;
    int64_t written = 0;
    for (int32_t block = first; block < last; ++block) {
        // Only entire blocks are written: with 2020 bytes per block, a 5000-byte output takes two
        // and the call answers 4040.
        if (written + blockBytes > outputSize) {
            break;
        }
        const uint8_t *in = source_->data + int64_t{block} * format.blockAlign;
        uint8_t *out = output + written;
        bool ok;
        if (sampleBytes == 1) {
            ok = channels == 1 ? DecodeMono<Sample8>(in, format.blockAlign, frames, out)
                               : DecodeStereo<Sample8>(in, format.blockAlign, frames, out);
        } else {
            // The output may be at any byte offset; decode through an aligned view only when
            // it is aligned, else through a block-sized scratch buffer.
            auto *aligned = reinterpret_cast<int16_t *>(out);
            if (reinterpret_cast<uintptr_t>(out) % alignof(int16_t) == 0) {
                ok = channels == 1 ? DecodeMono<Sample16>(in, format.blockAlign, frames, aligned)
                                   : DecodeStereo<Sample16>(in, format.blockAlign, frames, aligned);
            } else {
                std::unique_ptr<int16_t[]> scratch(
                    new int16_t[static_cast<size_t>(frames) * static_cast<size_t>(channels)]);
                ok = channels == 1
                         ? DecodeMono<Sample16>(in, format.blockAlign, frames, scratch.get())
                         : DecodeStereo<Sample16>(in, format.blockAlign, frames, scratch.get());
                std::memcpy(out, scratch.get(),
                            static_cast<size_t>(frames) * static_cast<size_t>(channels) * 2);
            }
        }
        if (!ok) {
            stoppedOnBadBlock_ = true;
            // Blocks decoded before the bad one stay in `output`, though the answer is 0;
            // StoppedOnBadBlock tells this zero from the others.
            return 0;
        }
        written += blockBytes;
    }
    return static_cast<int32_t>(written);
}
