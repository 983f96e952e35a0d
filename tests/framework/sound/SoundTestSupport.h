#pragma once
// Readers and devices that record what the sound device does with them.

#include "framework/sound/CSoundDevice.h"
#include "framework/sound/CSoundMemReader.h"

#include <string>
#include <utility>
#include <vector>

namespace soundtest {

// Each notification as (reader, channel, code), in order.
struct NotifyLog {
    std::vector<std::pair<int32_t, int32_t>> events; // (channel, code)
    std::vector<CSoundReader *> readers;
};

inline NotifyLog *gLog = nullptr;

inline int32_t Record(CSoundReader *reader, int32_t channel, int32_t code) {
    if (gLog != nullptr) {
        gLog->events.emplace_back(channel, code);
        gLog->readers.push_back(reader);
    }
    return 0;
}

// A reader of `wave`'s bytes, which must outlive the play.
inline CSoundMemReader *MemReader(const std::string &wave) {
    return new CSoundMemReader(reinterpret_cast<const uint8_t *>(wave.data()),
                               static_cast<int32_t>(wave.size()), false, nullptr);
}

// A reader that plays through PlayMemory and reports its deletion.
class FakeReader : public CSoundReader {
public:
    explicit FakeReader(bool *deleted) : deleted_(deleted) {}
    ~FakeReader() override {
        if (deleted_ != nullptr) {
            *deleted_ = true;
        }
    }
    bool HasData() const override { return true; }
    void ReleaseData() override {}
    int32_t PlayOnDevice(CSoundDevice &device, int32_t channel, uint32_t flags) override {
        return device.PlayMemory(this, channel, flags);
    }

private:
    bool *deleted_;
};

// Leaves the process-wide sound state as a fresh program has it.
inline void ResetSoundState() {
    SetCurrentSoundDevice(nullptr);
    SetSoundActive(nullptr, 0);
    SetSoundOutputFormat(nullptr, SWaveFormatEx{});
    SetDefaultSoundDeviceClass(nullptr);
}

} // namespace soundtest
