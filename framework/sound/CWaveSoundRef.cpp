/*
 * Gets a wave's duration from its stored bytes and supplies the function that creates such
 * references.
 */
#include "framework/sound/CWaveSoundRef.h"

#include "framework/core/XLockable.h"

int32_t CWaveSoundRef::GetDuration() {
    const XMemHandle &data = GetDataHandle();
    return WaveDurationMs(data.GetPtr(), static_cast<size_t>(data.GetSize()));
}

XSoundRef *CreateWaveSoundRef(uint32_t type, int32_t id) {
    return new CWaveSoundRef(type, id);
}
