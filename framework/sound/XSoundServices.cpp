/*
 * Passes channel set-up and servicing requests on to the sound layer's free functions and the
 * current device, which is looked up afresh on each call and may be absent.
 */
#include "framework/sound/XSoundServices.h"

#include "framework/media/XAnimSetRef.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XChannelSound.h"

XSoundServices::XSoundServices() : previousStore_(XSoundSetRef::SetMemberStore(&members_)) {
    SetChannelNotifyFunction(&ChannelNotify);
    if (CSoundDevice *device = GetCurrentSoundDevice()) {
        device->AddNotifyCallback(&ChannelNotify);
    }
}

XSoundServices::~XSoundServices() {
    // The table goes first, while this object's member store is still installed. The members_
    // field is destroyed only after this body, when the previous store is back in place.
    FreeChannelTable();
    XSoundSetRef::SetMemberStore(previousStore_);
}

void XSoundServices::SetDeviceChannelCount(int32_t count) {
    SetSoundChannelCount(count);
}

void XSoundServices::SetSoundChannelTableSize(int32_t count) {
    SetChannelTableSize(count);
}

void XSoundServices::FreeSoundChannelTable() {
    FreeChannelTable();
}

uint32_t XSoundServices::LastServiceTime() const {
    const CSoundDevice *device = GetCurrentSoundDevice();
    return device != nullptr ? device->GetLastServiceTime() : 0;
}

void XSoundServices::Service() {
    if (CSoundDevice *device = GetCurrentSoundDevice()) {
        device->Service();
    }
}
