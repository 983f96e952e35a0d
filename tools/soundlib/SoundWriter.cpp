/*
 * Makes 16-bit mono sound from a list of tone steps and packs it as a RIFF WAVE file. Synthesize
 * renders the samples; WriteWave stores them as they are, while WriteIma first has EncodeImaBlocks
 * turn them into 4-bit codes. Both collect the file in an Out. ImaState changes with each encoded
 * sample, so samples must be encoded in playing order.
 */
#include "tools/soundlib/SoundWriter.h"

#include "framework/sound/ImaAdpcmTables.h"
#include "tools/orblib/ByteOut.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundwriter {

namespace {

using imaadpcm::kIndexTable;
using imaadpcm::kMaxStepIndex;
using imaadpcm::kStepTable;

// Sounds are little-endian RIFF data. The bytes come first, so they exist before the writer.
struct OutBytes {
    std::vector<uint8_t> bytes;
};
class Out : public OutBytes, public orb::ByteOut {
public:
    Out() : ByteOut(bytes) {}
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<uint8_t>(tag[i]));
        }
    }
};

// The encoder's half of the IMA state: the predictor the decoder will hold and the step index.
struct ImaState {
    int predictor = 0;
    int index = 0;

    // Measures the distance to the predictor in a whole, a half and a quarter step; 8 is the sign.
    // With step 16, predictor 0 and sample 20, the whole step sets 4, the remaining 4 is below 8,
    // and the quarter sets 1. The code is 5 and the predictor moves by 2 + 16 + 4 to 22.
    uint8_t Encode(int sample) {
        const int step = kStepTable[index];
        int diff = sample - predictor;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        if (diff >= step) {
            code |= 4;
            diff -= step;
        }
        if (diff >= step / 2) {
            code |= 2;
            diff -= step / 2;
        }
        if (diff >= step / 4) {
            code |= 1;
        }
        // Move exactly as the decoder will.
        int delta = step >> 3;
        if ((code & 4) != 0) {
            delta += step;
        }
        if ((code & 2) != 0) {
            delta += step >> 1;
        }
        if ((code & 1) != 0) {
            delta += step >> 2;
        }
        predictor += (code & 8) != 0 ? -delta : delta;
        predictor = std::clamp(predictor, -32768, 32767);
        // The clamp keeps the next kStepTable lookup in range.
        index = std::clamp(index + kIndexTable[code], 0, kMaxStepIndex);
        return code;
    }
};

} // namespace

std::vector<int16_t> Synthesize(const std::vector<ToneStep> &steps, uint32_t rate) {
    std::vector<int16_t> samples;
    // The fixed seed gives the same samples on each run. It lives outside the loop, so a second
    // noise step continues the sequence instead of repeating it.
    uint32_t noise = 0x1234567u;
    const double fade = rate * 0.005;
    for (const ToneStep &step : steps) {
        // Widened to 64 bits because 200000 ms at a rate of 22050 already overflows 32.
        const auto count = static_cast<size_t>(static_cast<uint64_t>(step.ms) * rate / 1000);
        const double amplitude = 32767.0 * std::clamp(step.volumePercent, 0, 100) / 100.0;
        double phase = 0;
        for (size_t i = 0; i < count; ++i) {
            double value = 0;
            const double t =
                static_cast<double>(i) / static_cast<double>(std::max<size_t>(count, 1));
            switch (step.kind) {
            case ToneStep::Kind::kTone:
            case ToneStep::Kind::kSweep: {
                const double hz = step.kind == ToneStep::Kind::kTone
                                      ? step.fromHz
                                      : step.fromHz + (step.toHz - step.fromHz) * t;
                value = std::sin(phase);
                // Adding up the phase keeps the wave free of jumps while a sweep changes hz.
                phase += 2 * std::numbers::pi * hz / rate;
                break;
            }
            case ToneStep::Kind::kNoise:
                noise = noise * 1664525u + 1013904223u;
                value = static_cast<double>(noise >> 16) / 32768.0 - 1.0;
                break;
            case ToneStep::Kind::kRest:
                break;
            }
            // At a rate of 22050 the fade is 110.25 samples, so the first and the last sample are
            // scaled by 1 / 110.25. A step shorter than 10 ms never reaches full volume.
            const double edge = std::min({1.0, (i + 1) / fade, (count - i) / fade});
            samples.push_back(static_cast<int16_t>(std::lround(value * amplitude * edge)));
        }
    }
    return samples;
}

std::vector<uint8_t> WriteWave(const std::vector<int16_t> &samples, uint32_t rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    Out out;
    out.Tag("RIFF");
    // Counts what follows this field: "WAVE", the 'fmt ' chunk and the 'data' chunk with their
    // 8-byte headers, 36 + dataBytes in all.
    out.U32(4 + 8 + 16 + 8 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(1); // PCM
    out.U16(1);
    out.U32(rate);
    out.U32(rate * 2);
    out.U16(2);
    out.U16(16);
    out.Tag("data");
    out.U32(dataBytes);
    for (int16_t s : samples) {
        out.U16(static_cast<uint16_t>(s));
    }
    return out.bytes;
}

int32_t ImaSamplesPerBlock() {
    // The 4 header bytes hold one whole sample and the other 508 hold two codes each: 508 * 2 + 1
    // = 1017.
    return (kImaBlockAlign - 4) * 2 + 1;
}

std::vector<uint8_t> EncodeImaBlocks(const std::vector<int16_t> &samples) {
    const auto perBlock = static_cast<size_t>(ImaSamplesPerBlock());
    // Rounds up, so 1018 samples take two blocks; an empty input still gives one block of silence.
    const size_t blocks = std::max<size_t>(1, (samples.size() + perBlock - 1) / perBlock);
    const int16_t last = samples.empty() ? 0 : samples.back();
    const auto sampleAt = [&](size_t i) { return i < samples.size() ? samples[i] : last; };
    Out out;
    ImaState state;
    for (size_t block = 0; block < blocks; ++block) {
        const size_t first = block * perBlock;
        // The header's sample is the block's first sample, exactly.
        state.predictor = sampleAt(first);
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(state.predictor)));
        out.U8(static_cast<uint8_t>(state.index));
        out.U8(0);
        for (size_t i = first + 1; i < first + perBlock; i += 2) {
            // Two statements fix the order, as each call moves the state; the earlier sample takes
            // the low four bits. The header leaves an even number of samples, so i + 1 stays in
            // the block.
            const uint8_t low = state.Encode(sampleAt(i));
            const uint8_t high = state.Encode(sampleAt(i + 1));
            out.U8(static_cast<uint8_t>(low | high << 4));
        }
    }
    return out.bytes;
}

std::vector<uint8_t> WriteIma(const std::vector<int16_t> &samples, uint32_t rate) {
    const std::vector<uint8_t> data = EncodeImaBlocks(samples);
    const auto perBlock = static_cast<uint32_t>(ImaSamplesPerBlock());
    Out out;
    out.Tag("RIFF");
    out.U32(static_cast<uint32_t>(4 + 8 + 20 + 8 + 4 + 8 + data.size()));
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(20);
    out.U16(0x11); // IMA ADPCM
    out.U16(1);
    out.U32(rate);
    // For a rate of 22050 this is 22050 * 512 / 1017, rounded down to 11100 bytes a second.
    out.U32(rate * kImaBlockAlign / perBlock);
    out.U16(kImaBlockAlign);
    out.U16(4);
    out.U16(2);
    out.U16(static_cast<uint16_t>(perBlock));
    out.Tag("fact");
    out.U32(4);
    // The true count, without the samples that fill up the last block.
    out.U32(static_cast<uint32_t>(samples.size()));
    out.Tag("data");
    out.U32(static_cast<uint32_t>(data.size()));
    out.Append(data);
    return out.bytes;
}

} // namespace soundwriter
