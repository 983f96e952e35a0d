#pragma once
// CRsrcSoundRef: the base of the references that serve sound resources from the fetcher chain.
// The whole sound is read into a memory handle, as a RIFF WAVE image, when the reference is
// made, and stays there while the reference lives; every play hands the device a reader over
// those bytes (which the reference keeps, since the playing sound holds a use of it).
//
// Durations come from the image's parsed 'fmt ' and 'data' chunks: data bytes x 1000 / (rate x
// channels x bytes per sample), in whole milliseconds. An image without both chunks, or with a
// zero rate, channel count or width, lasts 0 ms.

#include "framework/core/XMemHandle.h"
#include "framework/sound/XSoundRef.h"

#include <cstddef>
#include <cstdint>

class CRsrcSoundRef : public XSoundRef {
public:
    // Reads the resource; CResourceException when no fetcher has it.
    CRsrcSoundRef(uint32_t type, int32_t id);

    bool CanPurge(void *context) const override;
    // The data's bytes and the reference's own.
    int64_t Purge() override;
    // Plays the image (PlayImageOn): 0 on success; an owned sound is released exactly once.
    int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags) override;

    const XMemHandle &GetDataHandle() const { return data_; }

    // The length in milliseconds of the RIFF WAVE image (see above).
    static int32_t WaveDurationMs(const void *image, size_t size);

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;
    void SetDataHandle(const XMemHandle &data) { data_ = data; }

private:
    XMemHandle data_;
};
