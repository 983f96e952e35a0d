#pragma once
// Helpers over mono PCM sample buffers and RIFF WAVE images: the low-pass filter that prepares
// a recorded take for a lower rate, decimation, 8/16-bit conversion, the conversion of a take
// to the rate and width its user asked for, the readers of a wave's format and data, and the
// names of mixer line types.
//
// 16-bit samples are signed little-endian words; 8-bit samples are unsigned bytes with 128 as
// silence. Counts are samples, not bytes.
//
// The readers answer the codes of multimedia file I/O: 0 success, else the error of the first
// step that failed (kChunkNotFound, kWaveCannotRead), and 1 when nothing could be opened.

#include "framework/core/XMemHandle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int32_t kFilterHalfLength = 31;
inline constexpr int32_t kFilterTaps = 2 * kFilterHalfLength + 1;
// A chunk declares more bytes than the image holds.
inline constexpr int32_t kWaveCannotRead = 259;

// The filter's coefficients c[-31..31] (index k + 31): a 63-tap symmetric low-pass with unit
// gain at DC, flat within 0.3% up to 0.2 of the sampling rate, 0.5 (-6 dB) at 0.225, at least
// 43 dB down from 0.25 and about 65 dB down from 0.28, so that halving the rate folds nothing
// audible back.
const std::array<double, kFilterTaps> &FilterCoefficients();

// Low-pass filters `count` samples of `src` into `dst` (distinct buffers of the same size).
// The first and last 31 samples are copied as they are; results are clamped to the sample
// range and truncated toward zero. `bits` 16 means 16-bit samples, any other value 8-bit.
int32_t FilterSamples(const void *src, void *dst, int32_t count, int32_t bits);
// Copies samples 0, step, 2 x step ... of `count` into consecutive places of `dst`, which
// receives count / step samples.
void DecimateSamples(const void *src, void *dst, int32_t count, int32_t bits, int32_t step);
// 16 -> 8 bits: the high byte plus 128.
int32_t Samples16To8(const int16_t *src, uint8_t *dst, int32_t count);
// 8 -> 16 bits: (byte - 128) x 256.
void Samples8To16(const uint8_t *src, int16_t *dst, int32_t count);

// A new handle with the take converted towards `wantRate` and `wantBits` (0: keep); `rate` and
// `bits` describe the result on return. A higher rate is brought down by an integer step
// (rate / wantRate), through the filter when the wanted rate is 11025; a lower rate is never
// raised. Throws what memory handles throw when memory runs out.
XMemHandle ConvertRecordedSound(const void *src, int32_t count, int32_t &rate, int32_t &bits,
                                int32_t wantRate, int32_t wantBits);

// Copies the start of the image's 'fmt ' chunk (as much as it holds, at most `capacity`) into
// `dest` when it holds at least 16 bytes; a shorter chunk leaves `dest` alone and still
// answers 0.
int32_t ReadWaveFormatFromMemory(void *dest, size_t capacity, const void *image, size_t size);
// The same from a file; 1 when the file cannot be read.
int32_t ReadWaveFormatFromFile(void *dest, size_t capacity, const std::string &fileName);
// The address and byte size of the 'data' payload inside the image (cut to the bytes the image
// holds). On failure they stay the whole image.
int32_t FindWaveData(const void *image, size_t size, const uint8_t **data, size_t *dataSize);

// The name of a mixer line's component type: source types (0x1000..0x100A) when the line flags
// carry the source bit (0x80000000), else destination types (0..8); "NOT VALID" outside them.
const char *MixerLineTypeName(uint32_t lineFlags, uint32_t componentType);
// Writes that name into `name`; 1.
int32_t GetMixerLineTypeName(uint32_t lineFlags, uint32_t componentType, std::string &name);
