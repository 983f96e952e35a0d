/*
 * Passes bytes in memory to the device to be played. Owned bytes go back to the memory budget once
 * the use count has dropped to zero.
 */
#include "framework/sound/CSoundMemReader.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/sound/CSoundDevice.h"

CSoundMemReader::CSoundMemReader(const uint8_t *data, int32_t size, bool ownsData,
                                 MSoundUserObject *user)
    : CSoundReader(ownsData, user), data_(data), size_(size) {}

CSoundMemReader::~CSoundMemReader() {
    ReleaseData();
}

void CSoundMemReader::ReleaseData() {
    if (OwnsData() && !IsInUse() && data_ != nullptr) {
        XMemoryBudget::Global().Free(const_cast<uint8_t *>(data_));
        // Cleared so that a later call, such as the destructor's, frees nothing twice.
        data_ = nullptr;
    }
}

int32_t CSoundMemReader::PlayOnDevice(CSoundDevice &device, int32_t channel, uint32_t flags) {
    return device.PlayMemory(this, channel, flags);
}
