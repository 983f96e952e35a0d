/*
 * Loads a sound resource whole and checks its chunks before the reference can be used, so a
 * damaged one ends in an exception from the constructor. Locking, purging and playing then all
 * work on that one handle, with the base class keeping its own share of the state. The duration
 * function is separate and needs only the bytes it is given.
 */
#include "framework/sound/CRsrcSoundRef.h"

#include "framework/core/XLockable.h"
#include "framework/media/ResourceChain.h"
#include "framework/sound/XRiffWalker.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <string>

CRsrcSoundRef::CRsrcSoundRef(uint32_t type, int32_t id) : XSoundRef(id) {
    const int32_t size = GetResourceSizeInChain(type, id);
    XMemHandle data(size);
    {
        XLocker lock(data);
        if (size > 0) {
            LoadResourceInChain(type, id, data.GetPtr());
        }
        // A sound the device could not read is reported now, once, rather than failing
        // silently at every play.
        XWaveChunks chunks;
        // The clamp keeps a negative size from turning into a huge size_t. The first 16 format
        // bytes must be there because WaveDurationMs reads up to the two at offset 14.
        if (FindWaveChunks(data.GetPtr(), static_cast<size_t>(std::max(size, 0)), &chunks) != 0 ||
            chunks.format.dataSize < 16) {
            const std::string why = "it is no RIFF WAVE image with a format and a data chunk";
            ReportDamagedResource(type, id, why.c_str());
            throw CResourceException(why);
        }
    }
    data_ = data;
}

bool CRsrcSoundRef::CanPurge(void *context) const {
    return XSoundRef::CanPurge(context) && data_.IsPurgeable();
}

int64_t CRsrcSoundRef::Purge() {
    return data_.GetPurgeSize() + XSoundRef::Purge();
}

void CRsrcSoundRef::DoLock(void *context) {
    data_.Lock(context);
    MarkLoaded();
}

void CRsrcSoundRef::DoUnlock() {
    data_.Unlock();
    XSoundRef::DoUnlock();
}

int32_t CRsrcSoundRef::PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned,
                              uint32_t flags) {
    return PlayImageOn(data_, channel, sound, owned, flags);
}

int32_t CRsrcSoundRef::WaveDurationMs(const void *image, size_t size) {
    XWaveChunks chunks;
    if (FindWaveChunks(image, size, &chunks) != 0 || chunks.format.dataSize < 16) {
        return 0;
    }
    const uint8_t *format = static_cast<const uint8_t *>(image) + chunks.format.dataOffset;
    const uint64_t channels = riff::GetLE16(format + 2);
    const uint64_t rate = riff::GetLE32(format + 4);
    const uint64_t bits = riff::GetLE16(format + 14);
    // Widths round up to whole bytes, so 12 bits count as 2.
    const uint64_t bytesPerSecond = rate * channels * ((bits + 7) / 8);
    if (bytesPerSecond == 0) {
        return 0;
    }
    // 66150 bytes at 22050 Hz, mono, 16 bits are 44100 bytes a second, hence 1500 ms. The product
    // is taken in 64 bits, and a longer result is capped at INT32_MAX.
    const uint64_t ms = static_cast<uint64_t>(chunks.data.dataSize) * 1000 / bytesPerSecond;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}
