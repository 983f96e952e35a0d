#pragma once
// CNoSound: the silent device, used when the settings ask for no sound or no audible device can
// be opened (no sound card, tests). Every sound "plays" at once: its reader is told started,
// done and ended, and released. It takes any number of channels.

#include "framework/sound/CSoundDevice.h"

class CNoSound : public CSoundDevice {
public:
    static const CSoundDeviceClass kClass;

    const CSoundDeviceClass *GetRuntimeClass() const override { return &kClass; }
    int32_t GetCaps() override { return kSoundCapsSilent; }
    int32_t GetMaxChannels(int32_t *count) override;
    int32_t SetDeviceChannels(int32_t) override { return kSoundOk; }
    int32_t Play(CSoundReader *reader, int32_t channel, uint32_t flags) override;
};
