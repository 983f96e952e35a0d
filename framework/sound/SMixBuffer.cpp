/*
 * Plays several sounds as one: MixSounds draws the parts, resets the accumulator, has AddPart sum
 * each part into it, then clamps the sums to 16 bits and hands them to a channel sound. The
 * buffer's samples, count and rate are shared by these steps and mean something only between the
 * reset and the emptying at the end of MixSounds. The first usable part fixes the rate, so the
 * order of the choices matters.
 */
#include "framework/sound/SMixBuffer.h"

#include "framework/core/Random.h"
#include "framework/core/XLockable.h"
#include "framework/sound/CMixedSoundRef.h"
#include "framework/sound/CSoundData.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

SMixBuffer::~SMixBuffer() {
    ClearSoundDataCache();
}

SMixBuffer *GetMixBuffer() {
    static SMixBuffer buffer;
    return &buffer;
}

std::vector<SMixPart> PickMixParts(const std::vector<SMixChoice> &choices) {
    std::vector<SMixPart> parts;
    for (const SMixChoice &choice : choices) {
        const int32_t start = Random(4);
        int32_t id = 0;
        // Searches cyclically from the drawn place, so an id standing after zeros is drawn more
        // often: {5, 7, 0, 0} gives 7 only for start 1 and 5 for starts 0, 2 and 3. Four zeros
        // leave id at 0 and the choice is dropped.
        for (int32_t i = 0; i < 4 && id == 0; ++i) {
            id = choice[static_cast<size_t>((start + i) % 4)];
        }
        if (id == 0) {
            continue;
        }
        auto found = std::find_if(parts.begin(), parts.end(),
                                  [id](const SMixPart &part) { return part.id == id; });
        if (found != parts.end()) {
            // A repeated id raises the weight of its one entry, so its data is read and summed
            // once. A fifth draw changes nothing.
            found->weight = std::min(found->weight + 1, SMixBuffer::kMaxWeight);
        } else {
            parts.push_back(SMixPart{id, 1});
        }
    }
    return parts;
}

bool IsMonoPcmWave(const uint8_t *data, int32_t size) {
    return data != nullptr && size > 0 && SWaveImage(data, static_cast<size_t>(size)).IsMonoPcm();
}

void AddSamples16(SMixBuffer *mixBuffer, const uint8_t *data, int32_t count, int32_t weight) {
    auto *acc = reinterpret_cast<int32_t *>(mixBuffer->samples.GetPtr());
    for (int32_t i = 0; i < count; ++i) {
        // Put together from single bytes, low byte first, so neither the alignment of data nor the
        // machine's byte order matters.
        const auto sample = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i]) |
                                                 (static_cast<uint16_t>(data[2 * i + 1]) << 8));
        // With the weight limited to 4, a part moves a sum by at most 4 x 32768 = 131072, so
        // thousands of parts fit in 32 bits.
        acc[i] += weight * sample;
    }
}

void AddSamples8(SMixBuffer *mixBuffer, const uint8_t *data, int32_t count, int32_t weight) {
    auto *acc = reinterpret_cast<int32_t *>(mixBuffer->samples.GetPtr());
    for (int32_t i = 0; i < count; ++i) {
        // Moves silence from 128 to 0 and scales to the 16-bit range: 0 becomes -32768 and 255
        // becomes 32512, before the weight.
        acc[i] += weight * (static_cast<int32_t>(data[i]) - 128) * 256;
    }
}

XMemHandle ClampMix(const SMixBuffer &mixBuffer) {
    // For a count set by AddPart this product cannot overflow, since count x 4 was checked there
    // to fit in 32 bits.
    XMemHandle out(mixBuffer.count * 2);
    XLocker outLock(out);
    const auto *acc = reinterpret_cast<const int32_t *>(mixBuffer.samples.GetPtr());
    auto *dest = reinterpret_cast<uint8_t *>(out.GetPtr());
    for (int32_t i = 0; i < mixBuffer.count; ++i) {
        // Two parts of 20000 sum to 40000 and come out as 32767; without the clamp the cast would
        // wrap to -25536.
        const auto value =
            static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767)));
        dest[2 * i] = static_cast<uint8_t>(value);
        dest[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    return out;
}

namespace {

// Adds the part into the mix; a part the mixer cannot use adds nothing.
void AddPart(SMixBuffer *mix, const SMixPart &part) {
    CSoundData *data = FindSoundData(part.id);
    const int32_t size = data->GetSize();
    if (size <= 0 || !IsMonoPcmWave(data->GetData(), size)) {
        return;
    }
    XLocker lock(*data);
    const SWaveImage image(data->GetData(), static_cast<size_t>(size));
    const auto rate = static_cast<int32_t>(std::min<uint32_t>(
        image.SamplesPerSec(), static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
    const int32_t bits = image.BitsPerSample();
    // Never more samples than the data chunk holds at this width.
    int64_t count = image.SampleCount();
    // Guards against a block align smaller than the sample: 100 bytes of 16-bit data with an align
    // of 1 count as 100 samples and are cut to 50 here.
    if (bits == 8 || bits == 16) {
        count = std::min<int64_t>(count, image.DataSize() / (bits / 8));
    }
    if (count * 4 > std::numeric_limits<int32_t>::max()) {
        return;
    }
    const auto samples = static_cast<int32_t>(count);
    if (mix->samples.GetSize() < samples * 4) {
        mix->samples.SetSize(samples * 4, 1);
    }
    // Length and rate are taken before the width is looked at, so a part that is neither 8 nor 16
    // bits still counts for both, though none of its samples are added.
    mix->count = std::max(mix->count, samples);
    if (mix->rate == 0) {
        mix->rate = rate;
    }
    if (rate != mix->rate) {
        return;
    }
    // Without a data chunk the offset is 0, but so is the sample count, and nothing is read.
    const uint8_t *bytes = data->GetData() + image.DataOffset();
    XLocker accLock(mix->samples);
    if (bits == 16) {
        AddSamples16(mix, bytes, samples, part.weight);
    } else if (bits == 8) {
        AddSamples8(mix, bytes, samples, part.weight);
    }
}

} // namespace

int32_t MixSounds(SMixBuffer *mixBuffer, const std::vector<SMixChoice> &choices) {
    if (mixBuffer == nullptr || choices.empty()) {
        return 0;
    }
    try {
        const std::vector<SMixPart> parts = PickMixParts(choices);
        mixBuffer->samples.SetSize(SMixBuffer::kStartBytes, 1);
        // The buffer still holds the last mix's values; a rate of 0 tells AddPart that no part has
        // set it yet.
        mixBuffer->count = 0;
        mixBuffer->rate = 0;
        for (const SMixPart &part : parts) {
            AddPart(mixBuffer, part);
        }
        XMemHandle mixed = ClampMix(*mixBuffer);
        auto *ref = new CMixedSoundRef(mixed, mixBuffer->count, mixBuffer->rate);
        ref->AddRef();
        mixed = XMemHandle();
        PlayChannelSoundObject(new XSound(ref));
    } catch (const CException &) {
        // Memory or a resource failed: no sound this time.
    }
    // Also reached after a CException, so a failed mix does not keep its memory either.
    mixBuffer->samples.SetSize(0);
    return 0;
}
