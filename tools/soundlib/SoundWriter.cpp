#include "tools/soundlib/SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundwriter {

namespace {

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

class Out {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<uint8_t>(tag[i]));
        }
    }
    void Append(const std::vector<uint8_t> &more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    std::vector<uint8_t> bytes;
};

// The encoder's half of the IMA state: the predictor the decoder will hold and the step index.
struct ImaState {
    int predictor = 0;
    int index = 0;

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
        index = std::clamp(index + kIndexTable[code], 0, 88);
        return code;
    }
};

} // namespace

std::vector<int16_t> Synthesize(const std::vector<ToneStep> &steps, uint32_t rate) {
    std::vector<int16_t> samples;
    uint32_t noise = 0x1234567u;
    const double fade = rate * 0.005;
    for (const ToneStep &step : steps) {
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
    return (kImaBlockAlign - 4) * 2 + 1;
}

std::vector<uint8_t> EncodeImaBlocks(const std::vector<int16_t> &samples) {
    const auto perBlock = static_cast<size_t>(ImaSamplesPerBlock());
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
    out.U32(rate * kImaBlockAlign / perBlock);
    out.U16(kImaBlockAlign);
    out.U16(4);
    out.U16(2);
    out.U16(static_cast<uint16_t>(perBlock));
    out.Tag("fact");
    out.U32(4);
    out.U32(static_cast<uint32_t>(samples.size()));
    out.Tag("data");
    out.U32(static_cast<uint32_t>(data.size()));
    out.Append(data);
    return out.bytes;
}

} // namespace soundwriter
