#pragma once
// Wave files for the decoder tests: PCM written here, IMA ADPCM made from it by the ffmpeg or
// the sox program, and the samples sox decodes from it, which serve as the outside reference
// for our decoder. (sox decodes nibbles with the IMA standard's shift-and-add steps, as we do;
// libavcodec rounds each step differently, ((2 x magnitude + 1) x step) >> 3, so its samples
// drift from the standard's by a few units.)

#include "tests/support/ByteWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace wavetest {

using testsupport::Put16;
using testsupport::Put32;

// A 16-bit PCM RIFF WAVE of interleaved samples.
inline std::string PcmWave(const std::vector<int16_t> &samples, uint16_t channels, uint32_t rate) {
    std::string out = "RIFF";
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, channels * 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (int16_t s : samples) {
        Put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

// A sweep with noise and a loud burst, so that the step index climbs and falls over its range.
inline std::vector<int16_t> TestSignal(int32_t frames, uint16_t channels, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-2000, 2000);
    std::vector<int16_t> samples;
    for (int32_t f = 0; f < frames; ++f) {
        for (uint16_t c = 0; c < channels; ++c) {
            const double t = static_cast<double>(f) / frames;
            const double loud = (f / 3000) % 3 == 1 ? 30000.0 : 6000.0;
            double v = loud * std::sin(2 * M_PI * (200 + 3000 * t) * f / 22050.0 + c);
            v += noise(random);
            samples.push_back(static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    return samples;
}

// Empty while the file is not there: tests poll a file the disk driver may not have made yet.
inline std::string ReadFile(const std::string &path) {
    return std::filesystem::exists(path) ? testsupport::ReadFileText(path) : std::string();
}

inline void WriteFile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Encodes pcm.wav in `dir` to IMA ADPCM with the block size; the file's bytes, empty on failure.
inline std::string EncodeIma(const std::string &dir, int32_t blockSize, const std::string &name) {
    const auto outcome = testsupport::RunProgram(
        "ffmpeg",
        {"-v", "error", "-y", "-i", "pcm.wav", "-c:a", "adpcm_ima_wav", "-block_size",
         std::to_string(blockSize), "-fflags", "+bitexact", "-flags", "+bitexact", name},
        dir);
    return outcome.status == 0 ? ReadFile(dir + "/" + name) : std::string();
}

// Encodes pcm.wav in `dir` to IMA ADPCM with sox's own block size.
inline std::string EncodeImaWithSox(const std::string &dir, const std::string &name) {
    const auto outcome = testsupport::RunProgram("sox", {"pcm.wav", "-e", "ima-adpcm", name}, dir);
    return outcome.status == 0 ? ReadFile(dir + "/" + name) : std::string();
}

// sox's decoding of the IMA file as interleaved 16-bit little-endian samples.
inline std::vector<int16_t> DecodeWithSox(const std::string &dir, const std::string &name) {
    const auto outcome = testsupport::RunProgram(
        "sox", {name, "-t", "s16", "-e", "signed", "-b", "16", "-L", name + ".raw"}, dir);
    std::vector<int16_t> samples;
    if (outcome.status != 0) {
        return samples;
    }
    const std::string raw = ReadFile(dir + "/" + name + ".raw");
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                               (static_cast<uint8_t>(raw[i + 1]) << 8)));
    }
    return samples;
}

} // namespace wavetest
