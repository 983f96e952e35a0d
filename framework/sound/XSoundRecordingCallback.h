#pragma once
// XSoundRecordingCallback: what the voice recorder posts when a take is saved. Its user derives
// from it; Execute (on the main thread) calls LoadTake, which reads the saved take back and
// converts it to the rate and sample size asked for (0: keep), and then takes the memory sound.

#include "framework/core/XPostedCallback.h"
#include "framework/sound/XMemorySound.h"

#include <cstdint>
#include <memory>

class XSoundRecordingCallback : public XPostedCallback {
public:
    XSoundRecordingCallback() = default;

    void SetWantedFormat(int32_t rate, int32_t bits) {
        wantRate_ = rate;
        wantBits_ = bits;
    }
    int32_t GetWantedRate() const { return wantRate_; }
    int32_t GetWantedBits() const { return wantBits_; }

    // Reads the take the recorder saved last ("%d.wav" in the take folder) into a memory sound,
    // converted when the wanted rate or bits differ from the file's; the file's own data
    // otherwise. CResourceException when the take cannot be read or is no wave.
    void LoadTake();
    XMemorySound *GetTake() const { return take_.get(); }
    std::unique_ptr<XMemorySound> ReleaseTake() { return std::move(take_); }

private:
    std::unique_ptr<XMemorySound> take_;
    int32_t wantRate_ = 0;
    int32_t wantBits_ = 0;
};
