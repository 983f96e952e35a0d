/*
 * Converts recorded samples to a lower rate or another width, finds the format and data in a RIFF
 * image, and names mixer lines. ConvertRecordedSound ties the sample helpers together: low-pass
 * filter, then decimation, then change of width, each into a new memory block. The wave readers go
 * through XRiffWalker, answer 0 for success and pass the walker's error codes on to the caller.
 */
#include "framework/sound/WaveConversion.h"

#include "framework/sound/XRiffWalker.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Bigger than any wave file the program reads for its format.
constexpr size_t kMaxWaveFile = size_t{256} << 20;

// c[0] .. c[31] (c[-k] = c[k]). Ten of them are the reference values the filter is known by
// (k = 0-5, 10, 20, 30, 31); the other 22 were chosen by linear programming over a fine
// frequency grid, with those ten held, for the response: within 0.29% of unit gain up to 0.2 of
// the rate, 0.4976 at 0.225, at most -45 dB from 0.25 and -64.3 dB from 0.28. Together they sum
// to unit gain at DC. A windowed sinc through the same ten values stays 0.55% off at 0.2 and
// only 59 dB down from 0.28.
constexpr std::array<double, kFilterHalfLength + 1> kHalfFilter = {
    0.4506096513914003,     0.31407088069043987,     0.048775644717401125,
    -0.09268158409877277,   -0.045102389226830075,   0.042462846967869894,
    0.0396541546126804,     -0.018140007803692678,   -0.032624107314400234,
    0.004203309470357398,   0.024960450535951032,    0.0035467301088553866,
    -0.01784925265760181,   -0.0076197597879275845,  0.011511407419911796,
    0.009018712199041838,   -0.0061161304432771875,  -0.008361757594803136,
    0.0023825372328258564,  0.006851853164172111,    -3.378833049561478e-06,
    -0.005106828524687672,  -0.001419870676114081,   0.003119467873666185,
    0.0017879109709268762,  -0.0015675400478769779,  -0.0014098037774041845,
    0.0007252627695963697,  0.0009509379041237441,   -0.00031914520333511096,
    -0.0008758960018473062, -0.00012948034189958567,
};

// Convolves the samples with the symmetric filter. src and dst must not overlap, because each
// result needs up to 31 samples on both sides in their original state. kBias is the sample value
// of silence, taken off so that the filter works around zero.
template <typename Sample, int32_t kBias, int32_t kMin, int32_t kMax>
void Filter(const Sample *src, Sample *dst, int32_t count) {
    const auto &c = FilterCoefficients();
    // Samples without 31 neighbours on both sides are copied unfiltered. Of 100 samples, 0-30 and
    // 69-99 are copied and 31-68 filtered; 40 samples are copied whole, since edge and tailStart
    // meet at 31; with 20 the first copy takes everything and the tail is empty.
    const int32_t edge = std::min(kFilterHalfLength, count);
    std::copy(src, src + edge, dst);
    const int32_t tailStart = std::max(edge, count - kFilterHalfLength);
    std::copy(src + tailStart, src + count, dst + tailStart);
    for (int32_t i = kFilterHalfLength; i < count - kFilterHalfLength; ++i) {
        double sum = 0.0;
        for (int32_t k = -kFilterHalfLength; k <= kFilterHalfLength; ++k) {
            sum += c[static_cast<size_t>(k + kFilterHalfLength)] *
                   static_cast<double>(static_cast<int32_t>(src[i - k]) - kBias);
        }
        // Silence is put back before the clamp, so that the limits apply in the sample's own
        // range, such as 0 to 255 for bytes.
        sum += kBias;
        // The filter overshoots near full scale: clamp before truncating toward zero.
        sum = std::clamp(sum, static_cast<double>(kMin), static_cast<double>(kMax));
        dst[i] = static_cast<Sample>(static_cast<int32_t>(sum));
    }
}

// Widths other than 16 count as one byte, in step with FilterSamples, which treats them as 8-bit
// too.
int32_t BytesPerSample(int32_t bits) {
    return bits == 16 ? 2 : 1;
}

} // namespace

const std::array<double, kFilterTaps> &FilterCoefficients() {
    static const std::array<double, kFilterTaps> coefficients = [] {
        std::array<double, kFilterTaps> c{};
        // Mirrors the half filter round the centre at index 31: c[31 + k] and c[31 - k] both get
        // kHalfFilter[k], and k = 0 writes the centre twice with the same value.
        for (int32_t k = 0; k <= kFilterHalfLength; ++k) {
            c[static_cast<size_t>(kFilterHalfLength + k)] = kHalfFilter[static_cast<size_t>(k)];
            c[static_cast<size_t>(kFilterHalfLength - k)] = kHalfFilter[static_cast<size_t>(k)];
        }
        return c;
    }();
    return coefficients;
}

int32_t FilterSamples(const void *src, void *dst, int32_t count, int32_t bits) {
    if (count <= 0) {
        return 0;
    }
    // count is in samples, not bytes. The width selects the silence value and the range: 0 for 16
    // bits, 128 for bytes.
    if (bits == 16) {
        Filter<int16_t, 0, -32768, 32767>(static_cast<const int16_t *>(src),
                                          static_cast<int16_t *>(dst), count);
    } else {
        Filter<uint8_t, 128, 0, 255>(static_cast<const uint8_t *>(src), static_cast<uint8_t *>(dst),
                                     count);
    }
    return count;
}

void DecimateSamples(const void *src, void *dst, int32_t count, int32_t bits, int32_t step) {
    if (step <= 0 || count <= 0) {
        return;
    }
    const size_t width = static_cast<size_t>(BytesPerSample(bits));
    const auto *from = static_cast<const uint8_t *>(src);
    auto *to = static_cast<uint8_t *>(dst);
    // Keeps samples 0, step, 2 x step and so on, dropping an incomplete last group: 10 samples at
    // step 4 keep 10 / 4 = 2, numbers 0 and 4. dst needs room for that many. No smoothing is done
    // here, so frequencies too high for the new rate must be filtered out beforehand.
    const int32_t kept = count / step;
    for (int32_t i = 0; i < kept; ++i) {
        std::memcpy(to + static_cast<size_t>(i) * width,
                    from + static_cast<size_t>(i) * static_cast<size_t>(step) * width, width);
    }
}

int32_t Samples16To8(const int16_t *src, uint8_t *dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // The offset makes the value non-negative before the shift: -32768 gives 0, 0 gives 128
        // and 32767 gives 255. The low byte is cut off, not rounded.
        dst[i] = static_cast<uint8_t>((static_cast<int32_t>(src[i]) + 32768) >> 8);
    }
    return count;
}

void Samples8To16(const uint8_t *src, int16_t *dst, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // 255 becomes 127 x 256 = 32512, and Samples16To8 turns that back into 255.
        dst[i] = static_cast<int16_t>((static_cast<int32_t>(src[i]) - 128) * 256);
    }
}

// rate and bits go in as the recorded format and come out as the format of the result, so the
// caller must describe the returned samples with the new values. The count is not returned; it
// follows from the result's size.
XMemHandle ConvertRecordedSound(const void *src, int32_t count, int32_t &rate, int32_t &bits,
                                int32_t wantRate, int32_t wantBits) {
    count = std::max(count, 0);
    const int32_t width = BytesPerSample(bits);
    const int32_t byteSize = count * width;
    XMemHandle result;
    // A wanted rate of 0 keeps the recorded one and also keeps the division below from dividing by
    // zero. A rate is never raised.
    if (wantRate != 0 && rate > wantRate) {
        XMemHandle filtered(byteSize);
        // The filter blocks from 0.25 of the source rate upward, which is just what halving the
        // rate can no longer carry, as from 22050 to 11025. Other target rates are decimated
        // without it.
        if (wantRate == 11025) {
            FilterSamples(src, filtered.GetPtr(), count, bits);
        } else if (byteSize > 0) {
            std::memcpy(filtered.GetPtr(), src, static_cast<size_t>(byteSize));
        }
        // 22050 to 11025 gives a step of 2, so 1000 samples become 500.
        const int32_t step = rate / wantRate;
        const int32_t kept = count / step;
        result = XMemHandle(kept * width);
        DecimateSamples(filtered.GetPtr(), result.GetPtr(), count, bits, step);
        // The width change below works on the shortened result and must use its count.
        count = kept;
        rate = wantRate;
    } else {
        result = XMemHandle(byteSize);
        if (byteSize > 0) {
            std::memcpy(result.GetPtr(), src, static_cast<size_t>(byteSize));
        }
    }
    // Done last, so that the filter works at the recorded width and only the samples kept are
    // converted. Wanted widths other than 8 and 16 leave the samples alone.
    if (wantBits == 8 && bits == 16) {
        XMemHandle bytes(count);
        Samples16To8(reinterpret_cast<const int16_t *>(result.GetPtr()),
                     reinterpret_cast<uint8_t *>(bytes.GetPtr()), count);
        result = bytes;
        bits = 8;
    } else if (wantBits == 16 && bits == 8) {
        XMemHandle words(count * 2);
        Samples8To16(reinterpret_cast<const uint8_t *>(result.GetPtr()),
                     reinterpret_cast<int16_t *>(words.GetPtr()), count);
        result = words;
        bits = 16;
    }
    return result;
}

int32_t ReadWaveFormatFromMemory(void *dest, size_t capacity, const void *image, size_t size) {
    if (image == nullptr) {
        return 1;
    }
    XRiffWalker walker(image, size);
    XRiffChunk riffChunk;
    int32_t error = walker.FindRiff(MakeFourCharCode("WAVE"), &riffChunk);
    if (error != 0) {
        return error;
    }
    XRiffChunk format;
    error = walker.FindChunk(riffChunk, MakeFourCharCode("fmt "), &format);
    if (error != 0) {
        return error;
    }
    // A record shorter than the 16 basic bytes is answered with 0 but nothing is copied, so dest
    // keeps what the caller put there.
    if (format.declaredSize < 16) {
        return 0;
    }
    // A declared size of 18 with room for 128 copies 18 bytes; a declared 200 is cut to 128 and
    // still counts as success.
    const size_t wanted = std::min<size_t>(format.declaredSize, capacity);
    if (format.dataSize < wanted) {
        // The image ends inside the chunk: a short read is a failure, and dest is left alone.
        return kWaveCannotRead;
    }
    std::memcpy(dest, walker.GetData(format), wanted);
    return 0;
}

int32_t ReadWaveFormatFromFile(void *dest, size_t capacity, const std::string &fileName) {
    std::string bytes;
    // A failed read answers 1, the same as a null image does.
    if (platform::ReadWholeFile(fileName, kMaxWaveFile, bytes) != platform::ReadStatus::ok) {
        return 1;
    }
    return ReadWaveFormatFromMemory(dest, capacity, bytes.data(), bytes.size());
}

// The outputs start as the whole image and are narrowed to the 'data' payload only on success.
// After an error they still cover all the bytes, header included, so the result must be checked
// before they are taken for samples.
int32_t FindWaveData(const void *image, size_t size, const uint8_t **data, size_t *dataSize) {
    *data = static_cast<const uint8_t *>(image);
    *dataSize = size;
    if (image == nullptr) {
        return 1;
    }
    XRiffWalker walker(image, size);
    XRiffChunk riffChunk;
    int32_t error = walker.FindRiff(MakeFourCharCode("WAVE"), &riffChunk);
    XRiffChunk chunk;
    // Skipped when no WAVE form was found, so the first error is the one returned.
    if (error == 0) {
        error = walker.FindChunk(riffChunk, MakeFourCharCode("data"), &chunk);
    }
    if (error == 0) {
        *data = walker.GetData(chunk);
        // Cut to what the image holds, so no caller reads past it.
        *dataSize = chunk.dataSize;
    }
    return error;
}

const char *MixerLineTypeName(uint32_t lineFlags, uint32_t componentType) {
    static const char *const kSources[] = {
        "Undefined", "Digital",    "Line Level", "Microphone", "Synthesizer", "Compact Disc",
        "Telephone", "PC Speaker", "Wave Out",   "Auxiliary",  "Analog"};
    static const char *const kDestinations[] = {"Undefined", "Digital",    "Line Level",
                                                "Monitor",   "Speakers",   "Headphones",
                                                "Telephone", "Wave Input", "Voice Recognition"};
    constexpr uint32_t kSourceFlag = 0x80000000u;
    constexpr uint32_t kSourceFirst = 0x1000;
    if ((lineFlags & kSourceFlag) != 0) {
        // Below 0x1000 this unsigned subtraction wraps round, which is why the next line also
        // tests componentType itself. For a source, 0x1003 gives index 3, "Microphone"; for a
        // destination, 4 is used directly and gives "Speakers".
        const uint32_t index = componentType - kSourceFirst;
        return componentType >= kSourceFirst && index < std::size(kSources) ? kSources[index]
                                                                            : "NOT VALID";
    }
    return componentType < std::size(kDestinations) ? kDestinations[componentType] : "NOT VALID";
}

int32_t GetMixerLineTypeName(uint32_t lineFlags, uint32_t componentType, std::string &name) {
    name = MixerLineTypeName(lineFlags, componentType);
    // The answer is 1 even when the name is "NOT VALID", so an unknown type shows only in the
    // text.
    return 1;
}
