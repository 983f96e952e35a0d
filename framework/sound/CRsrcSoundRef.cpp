#include "framework/sound/CRsrcSoundRef.h"

#include "framework/core/XLockable.h"
#include "framework/media/ResourceChain.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CSoundMemReader.h"
#include "framework/sound/XRiffWalker.h"
#include "framework/sound/XSound.h"
#include "platform/Exceptions.h"

#include <cstdint>

CRsrcSoundRef::CRsrcSoundRef(uint32_t type, int32_t id) : XSoundRef(id) {
    const int32_t size = GetResourceSizeInChain(type, id);
    XMemHandle data(size);
    {
        XLocker lock(data);
        if (size > 0) {
            LoadResourceInChain(type, id, data.GetPtr());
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
    CSoundMemReader *reader = nullptr;
    try {
        if (channel == nullptr) {
            throw CResourceException("A sound was played on no channel.");
        }
        const uint8_t *bytes = nullptr;
        int32_t size = 0;
        {
            XLocker lock(data_);
            bytes = reinterpret_cast<const uint8_t *>(data_.GetPtr());
            size = data_.GetSize();
        }
        reader = new CSoundMemReader(bytes, size, false, sound);
    } catch (const CException &) {
        delete reader;
        if (owned != 0) {
            delete sound;
        }
        MarkLoaded();
        return 1;
    }
    const uint32_t word = (owned != 0 ? kPlayOwned : 0u) | (flags != 0 ? kPlayLoop : 0u);
    // From here the reader is the device's, and a failed play has already released the sound.
    const int32_t result = channel->PlayReader(reader, word);
    MarkLoaded();
    return result;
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
    const uint64_t bytesPerSecond = rate * channels * ((bits + 7) / 8);
    if (bytesPerSecond == 0) {
        return 0;
    }
    const uint64_t ms = static_cast<uint64_t>(chunks.data.dataSize) * 1000 / bytesPerSecond;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}
