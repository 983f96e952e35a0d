#pragma once
// Mixing several 'WAVE' sounds into one 16-bit sound played once on the shared channels.
//
// The caller gives a list of choices, each four alternative sound ids (0: none). For each
// choice one id is drawn (Random(4), then the next non-zero place cyclically); the same id
// drawn again weighs more, up to 4. The parts are read from the sound-data cache (CSoundData)
// and added, weight times each sample, into one accumulator of 32-bit values: 8-bit samples as
// (byte - 128) x 256. The first valid part sets the rate; a part of another rate is not heard
// but still lengthens the mix. Stereo, compressed and non-RIFF parts are skipped. The sum is
// clamped to 16 bits (no division by weights or parts) and played as a CMixedSoundRef.
//
// The accumulator is one buffer reused by every mix: 64 KB at the start of a mix, grown for a
// longer part, emptied after. Main thread only.

#include "framework/core/XMemHandle.h"

#include <array>
#include <cstdint>
#include <vector>

// One chosen part: a sound id and its weight (1 to 4).
struct SMixPart {
    int32_t id = 0;
    int32_t weight = 1;
};

// Four alternative ids, 0 meaning none.
using SMixChoice = std::array<int32_t, 4>;

struct SMixBuffer {
    static constexpr int32_t kStartBytes = 0x10000;
    static constexpr int32_t kMaxWeight = 4;

    SMixBuffer() = default;
    // Clears the sound-data cache, then frees the accumulator.
    ~SMixBuffer();
    SMixBuffer(const SMixBuffer &) = delete;
    SMixBuffer &operator=(const SMixBuffer &) = delete;

    // 32-bit signed accumulators.
    XMemHandle samples;
    int32_t count = 0;
    int32_t rate = 0;
};

// The one accumulator, made at its first use.
SMixBuffer *GetMixBuffer();
// Draws the parts of the choices (see above).
std::vector<SMixPart> PickMixParts(const std::vector<SMixChoice> &choices);
// Mixes the choices and plays the result once; nothing for an empty list. Always 0: a failure
// (memory, resources) ends the mix without a sound.
int32_t MixSounds(SMixBuffer *mixBuffer, const std::vector<SMixChoice> &choices);
// Starts with 'RIFF', PCM and one channel.
bool IsMonoPcmWave(const uint8_t *data, int32_t size);
// Adds `count` samples, `weight` times each, into the accumulators (which must hold them).
void AddSamples16(SMixBuffer *mixBuffer, const uint8_t *data, int32_t count, int32_t weight);
void AddSamples8(SMixBuffer *mixBuffer, const uint8_t *data, int32_t count, int32_t weight);
// The accumulators clamped to 16 bits: the mix's samples (what MixSounds plays).
XMemHandle ClampMix(const SMixBuffer &mixBuffer);
