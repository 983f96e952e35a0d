#pragma once
// CSoundData: the cached RIFF WAVE image of one 'WAVE' resource id, for the mixer. It starts
// purged and loads from the resource chain at its first lock or accessor call; the purge (level
// 5) may throw the image away while it is unlocked, and the next use loads it again. An image
// written in the other byte order is repaired as it loads.
//
// The cache (an XIdRegistry): one entry per id, made at its first request and kept until
// ClearSoundDataCache deletes it.
// Main thread only.

#include "framework/core/XMemHandle.h"
#include "framework/core/XPurgeable.h"

#include <cstdint>

inline constexpr int16_t kSoundDataPurgeLevel = 5;

class CSoundData : public XPurgeable {
public:
    explicit CSoundData(int32_t id);
    ~CSoundData() override;
    CSoundData(const CSoundData &) = delete;
    CSoundData &operator=(const CSoundData &) = delete;

    // The image is unlocked and holds bytes.
    bool CanPurge(void *context) const override;
    int64_t Purge() override;
    // Frees the image.
    void MarkPurged() override;
    // Loads the image when it is empty and the chain has a 'WAVE' resource of the id.
    void MarkLoaded() override;

    // Each loads the image when it is purged; GetWave otherwise stamps the last use.
    int32_t GetSize();
    const uint8_t *GetData();
    const uint8_t *GetWave();
    int32_t GetId() const { return id_; }

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

private:
    XMemHandle data_;
    int32_t id_;
};

// The cached entry of the id, made (unloaded) when there is none.
CSoundData *FindSoundData(int32_t id);
// Deletes every cached entry.
void ClearSoundDataCache();
int32_t GetSoundDataCacheSize();
