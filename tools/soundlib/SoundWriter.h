#pragma once
// Sounds for the sample data: 16-bit mono samples made from a list of tones, written either as
// a PCM RIFF WAVE file (a 'WAVE' resource) or, by our own IMA ADPCM encoder, as an IMA ADPCM
// RIFF WAVE file (an 'IMA ' resource).
//
// The encoder follows the IMA standard step by step and tracks the decoder's own predictor, so
// what the game decodes stays within one step of the input. Blocks are 512 bytes (1017 samples
// each, mono); the last block is filled up with the last sample, as a decoder drops a partial
// block.

#include <cstdint>
#include <string>
#include <vector>

namespace soundwriter {

struct ToneStep {
    enum class Kind { kTone, kSweep, kNoise, kRest };

    Kind kind = Kind::kRest;
    double fromHz = 0;
    double toHz = 0; // the sweep's end; a tone keeps fromHz
    int32_t ms = 0;
    int32_t volumePercent = 60;
};

inline constexpr uint32_t kDefaultRate = 22050;
inline constexpr uint16_t kImaBlockAlign = 512;

// The samples of the steps one after another; each sounding step fades in and out over 5 ms.
std::vector<int16_t> Synthesize(const std::vector<ToneStep> &steps, uint32_t rate = kDefaultRate);

// A PCM RIFF WAVE file of the samples, mono, 16 bits.
std::vector<uint8_t> WriteWave(const std::vector<int16_t> &samples, uint32_t rate);

// The IMA ADPCM data blocks of the samples (mono, kImaBlockAlign bytes each).
std::vector<uint8_t> EncodeImaBlocks(const std::vector<int16_t> &samples);
int32_t ImaSamplesPerBlock();
// An IMA ADPCM RIFF WAVE file of the samples, mono, 4 bits: 'fmt ' (20 bytes), 'fact', 'data'.
std::vector<uint8_t> WriteIma(const std::vector<int16_t> &samples, uint32_t rate);

} // namespace soundwriter
