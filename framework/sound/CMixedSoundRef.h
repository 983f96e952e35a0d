#pragma once
// CMixedSoundRef: the reference of a mix: 16-bit mono samples with the rate they were mixed at.
// It keeps them as a RIFF WAVE image (a 44-byte header and the samples), so the device plays
// the mix at its own rate whatever the output's. Ids run from 'MixS' up, one per mix, and the
// reference deletes itself at its last Release.

#include "framework/sound/XHeldSoundRef.h"

#include <cstdint>

inline constexpr int32_t kFirstMixedSoundId = 0x4D697853; // 'MixS'
// What a mixed reference accounts for beyond its base and its samples when purged.
inline constexpr int64_t kMixedRefPurgeBytes = 12;

class CMixedSoundRef : public XHeldSoundRef {
public:
    // `count` 16-bit samples of `samples` at `rate` (0: the program's output rate); the
    // samples are copied behind a header, and `count` is cut to what the handle holds.
    CMixedSoundRef(const XMemHandle &samples, int32_t count, int32_t rate);
    ~CMixedSoundRef() override;

    bool CanPurge(void *context) const override;
    int64_t Purge() override;
    int32_t GetDuration() override { return 0; }

    const XMemHandle &GetImage() const { return data_; }
    int32_t GetSampleCount() const { return count_; }
    int32_t GetRate() const { return rate_; }

    // The id the next mix will take (tests).
    static int32_t PeekNextId();

private:
    int32_t count_ = 0;
    int32_t rate_ = 0;
};
