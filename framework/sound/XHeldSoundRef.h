#pragma once
// XHeldSoundRef: a sound reference whose whole RIFF WAVE image is held in memory and exists
// nowhere else (memory sounds, mixes). Nothing could load the image again, so the reference
// deletes itself at its last Release; locking it locks the image.

#include "framework/core/XMemHandle.h"
#include "framework/sound/XSoundRef.h"

#include <cstdint>

class XHeldSoundRef : public XSoundRef {
public:
    explicit XHeldSoundRef(int32_t id, const XMemHandle &image = XMemHandle());

    // Plays the whole image (PlayImageOn); never throws. 0 on success, else the device's code
    // (1 when the reader could not be made); a failed play releases the sound.
    int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned, uint32_t flags) override;
    // Deletes the reference with its last use.
    void Release() override;

protected:
    void DoLock(void *context) override;
    void DoUnlock() override;

    XMemHandle data_;
};
