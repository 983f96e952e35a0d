/*
 * Builds one memory image from a mix at construction, header first and samples after, and later
 * answers purge queries from that image's state and size.
 */
#include "framework/sound/CMixedSoundRef.h"

#include "framework/core/XLockable.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/SWaveImage.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t gNextMixedId = kFirstMixedSoundId;

// A zero or negative rate falls back to the program's output rate.
int32_t MixRate(int32_t rate) {
    if (rate > 0) {
        return rate;
    }
    SWaveFormatEx output;
    GetSoundOutputFormat(nullptr, &output);
    return static_cast<int32_t>(output.samplesPerSec);
}

} // namespace

// The clamp works in whole samples, so a negative count becomes 0 and a 7-byte handle yields at
// most 3.
CMixedSoundRef::CMixedSoundRef(const XMemHandle &samples, int32_t count, int32_t rate)
    : XHeldSoundRef(gNextMixedId++), count_(std::clamp(count, 0, samples.GetSize() / 2)),
      rate_(MixRate(rate)) {
    const int32_t bytes = count_ * 2;
    XMemHandle image(kPcmWaveHeaderBytes + bytes);
    XLocker lock(image);
    auto *dest = reinterpret_cast<uint8_t *>(image.GetPtr());
    SWaveImage::WritePcmHeader(dest, 1, static_cast<uint32_t>(rate_), 16,
                               static_cast<uint32_t>(bytes));
    // An empty mix skips the copy and leaves an image holding just the header.
    if (bytes > 0) {
        std::memcpy(dest + kPcmWaveHeaderBytes, samples.GetPtr(), static_cast<size_t>(bytes));
    }
    data_ = image;
}

CMixedSoundRef::~CMixedSoundRef() = default;

int32_t CMixedSoundRef::PeekNextId() {
    return gNextMixedId;
}

bool CMixedSoundRef::CanPurge(void *context) const {
    return XSoundRef::CanPurge(context) && data_.IsPurgeable() && data_.GetSize() > 0;
}

int64_t CMixedSoundRef::Purge() {
    return XSoundRef::Purge() + data_.GetSize() + kMixedRefPurgeBytes;
}
