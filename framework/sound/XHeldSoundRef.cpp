/*
 * Passes plays, locks and uses of a sound reference on to the memory image it holds.
 */
#include "framework/sound/XHeldSoundRef.h"

XHeldSoundRef::XHeldSoundRef(int32_t id, const XMemHandle &image) : XSoundRef(id), data_(image) {}

int32_t XHeldSoundRef::PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned,
                              uint32_t flags) {
    return PlayImageOn(data_, channel, sound, owned, flags);
}

void XHeldSoundRef::Release() {
    XSoundRef::Release();
    // The base has already given up the use here; after the delete no member may be touched.
    if (GetUseCount() <= 0) {
        delete this;
    }
}

void XHeldSoundRef::DoLock(void *context) {
    data_.Lock(context);
    MarkLoaded();
}

void XHeldSoundRef::DoUnlock() {
    data_.Unlock();
    XSoundRef::DoUnlock();
}
