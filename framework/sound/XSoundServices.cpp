#include "framework/sound/XSoundServices.h"

#include "framework/sound/CSoundDevice.h"
#include "platform/Exceptions.h"

#include <string>

void XSoundServices::SetDeviceChannelCount(int32_t count) {
    CSoundDevice *device = GetCurrentSoundDevice();
    if (device == nullptr) {
        throw CUserException("There is no sound device to give channels to.");
    }
    int32_t maximum = 0;
    int32_t result = device->GetMaxChannels(&maximum);
    if (result == kSoundOk) {
        result = device->SetChannelCount(count);
    }
    if (result != kSoundOk) {
        throw CUserException("The sound device refused " + std::to_string(count) +
                             " channels (error " + std::to_string(result) + ").");
    }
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
