/*
 * Loads wave images on demand, lets the purge drop them, and keeps one object per id in a shared
 * registry. DoLock and the data accessors check IsPurged first and reload through MarkLoaded, so
 * callers need not know whether the bytes were thrown away. A pointer from GetData or GetWave
 * holds only while the image stays in memory, so keep the object locked while using it.
 */
#include "framework/sound/CSoundData.h"

#include "framework/core/XIdRegistry.h"
#include "framework/core/XLockable.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/SWaveImage.h"

namespace {

XIdRegistry<int32_t, CSoundData> &Cache() {
    return XIdRegistry<int32_t, CSoundData>::Shared();
}

} // namespace

CSoundData::CSoundData(int32_t id) : XPurgeable(true), id_(id) {
    SetPurgeLevel(kSoundDataPurgeLevel);
}

CSoundData::~CSoundData() {
    Cache().Leave(id_, this);
}

bool CSoundData::CanPurge(void *context) const {
    return XPurgeable::CanPurge(context) && data_.IsPurgeable() && data_.GetSize() > 0;
}

int64_t CSoundData::Purge() {
    return data_.GetPurgeSize() + XPurgeable::Purge();
}

void CSoundData::MarkPurged() {
    XPurgeable::MarkPurged();
    data_.SetSize(0);
}

void CSoundData::MarkLoaded() {
    // Without a resource, or with an empty one, the object is still marked loaded below and simply
    // holds no bytes.
    if (data_.GetSize() == 0 && FindResourceInChain(kWaveSoundType, id_) != 0) {
        const int32_t size = GetResourceSizeInChain(kWaveSoundType, id_);
        if (size > 0) {
            XMemHandle image(size);
            XLocker lock(image);
            LoadResourceInChain(kWaveSoundType, id_, image.GetPtr());
            SWaveImage(image.GetPtr(), static_cast<size_t>(size)).FixByteOrder(true);
            // The image is handed over only after it is read and its byte order repaired, so an
            // exception on the way leaves data_ empty.
            data_ = image;
        }
    }
    XPurgeable::MarkLoaded();
}

void CSoundData::DoLock(void *context) {
    // Loading replaces data_, so it must come before the lock; otherwise the lock would be taken
    // on the empty handle.
    if (IsPurged()) {
        MarkLoaded();
    }
    data_.Lock(context);
}

void CSoundData::DoUnlock() {
    data_.Unlock();
    XPurgeable::DoUnlock();
}

int32_t CSoundData::GetSize() {
    if (IsPurged()) {
        MarkLoaded();
    }
    return data_.GetSize();
}

const uint8_t *CSoundData::GetData() {
    if (IsPurged()) {
        MarkLoaded();
    }
    return reinterpret_cast<const uint8_t *>(data_.GetPtr());
}

const uint8_t *CSoundData::GetWave() {
    if (IsPurged()) {
        MarkLoaded();
    } else {
        Touch();
    }
    return reinterpret_cast<const uint8_t *>(data_.GetPtr());
}

CSoundData *FindSoundData(int32_t id) {
    if (CSoundData *found = Cache().Find(id)) {
        return found;
    }
    auto *data = new CSoundData(id);
    Cache().Enter(id, data);
    return data;
}

void ClearSoundDataCache() {
    // Every pointer that FindSoundData gave out is invalid after this.
    Cache().Sweep([](const CSoundData &) { return true; }, [](CSoundData *data) { delete data; });
}

int32_t GetSoundDataCacheSize() {
    return Cache().GetCount();
}
