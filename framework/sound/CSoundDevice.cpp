/*
 * Holds the part of sound output that does not depend on the hardware: channel numbering, event
 * callbacks, the common play and stop steps, and the process-wide device, activity and format
 * settings. A play runs through ResolveChannel to the reader's PlayOnDevice, and events about the
 * reader go out through Notify. Creation and destruction turn a CException into a result code. The
 * channel layer's function should be set before a device is made current, since
 * SetCurrentSoundDevice passes it on only at that moment.
 */
#include "framework/sound/CSoundDevice.h"

#include "framework/sound/CNoSound.h"
#include "framework/sound/SoundVolume.h"
#include "framework/sound/XSoundEndNotice.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace {

CSoundDevice *gCurrentDevice = nullptr;
SoundNotifyFn gChannelNotify = nullptr;
const CSoundDeviceClass *gDefaultClass = nullptr;
bool gActive = false;
SWaveFormatEx gOutputFormat;

} // namespace

const CSoundDeviceClass CSoundDevice::kClass = {"CSoundDevice", nullptr};

int32_t CSoundDevice::GetCaps() {
    return WaveVolumeSupported() != 0 ? kSoundCapsVolume : 0;
}

int32_t CSoundDevice::Notify(CSoundReader *reader, int32_t channel, int32_t code) {
    int32_t result = 1;
    // A callback may register another; index so that growing the list is safe.
    for (size_t i = 0; i < callbacks_.size(); ++i) {
        result = callbacks_[i](reader, channel, code);
    }
    // The end notice follows the loop, so every callback has already heard that the reader is
    // done.
    if (code == kSoundDone) {
        XSoundEndNotice::SoundEnded();
    }
    return result;
}

// The base device refuses, which makes SetChannelCount fail on any device that does not override
// this.
int32_t CSoundDevice::GetMaxChannels(int32_t *count) {
    *count = 0;
    return kSoundNotSupported;
}

int32_t CSoundDevice::Service() {
    lastServiceTime_ = platform::TickCount();
    return Idle();
}

int32_t CSoundDevice::Play(CSoundReader *reader, int32_t channel, uint32_t flags) {
    // Pending notifications go out first, so sounds that have already ended can be dealt with
    // before a channel is picked.
    Idle();
    int32_t result = ResolveChannel(&channel);
    if (result == kSoundOk) {
        result =
            reader == nullptr ? kSoundBadArgument : reader->PlayOnDevice(*this, channel, flags);
    }
    // This covers a bad channel as well as a failed PlayOnDevice. PlayOnDevice must therefore
    // leave the reader undeleted when it answers an error, or it would be deleted twice.
    if (result != kSoundOk && reader != nullptr) {
        Notify(reader, channel, kSoundDone);
        delete reader;
    }
    return result;
}

// The base version only checks the number and runs Idle; silencing the channel is up to the
// derived device.
int32_t CSoundDevice::Stop(int32_t channel) {
    const int32_t result = CheckChannel(&channel, kAllChannels);
    return result != kSoundOk ? result : Idle();
}

int32_t CSoundDevice::Startup() {
    int32_t result = Open();
    // The application may have become active before this device existed, so the device catches up
    // with the flag here.
    if (result == kSoundOk && gActive) {
        result = Activate(1);
    }
    return result;
}

int32_t CSoundDevice::Shutdown() {
    // Sounds are stopped before the hardware is given up and the device closed.
    Stop(kAllChannels);
    if (gActive) {
        Activate(0);
    }
    return Close();
}

void CSoundDevice::AddNotifyCallback(SoundNotifyFn fn) {
    // Both SetCurrentSoundDevice and SetSoundChannelCount may register the same function; without
    // this test it would hear each event twice.
    if (fn != nullptr && std::find(callbacks_.begin(), callbacks_.end(), fn) == callbacks_.end()) {
        callbacks_.push_back(fn);
    }
}

int32_t CSoundDevice::SetChannelCount(int32_t count) {
    if (count < 0) {
        return kSoundBadArgument;
    }
    int32_t maximum = 0;
    if (const int32_t error = GetMaxChannels(&maximum); error != kSoundOk) {
        return error;
    }
    int32_t deviceCount = count;
    // With a maximum of 8 and a count of 16, the device is given 8 but channelCount_ becomes 16.
    // CheckChannel then wraps at 16, so channels 8 to 15 reach the device unchanged.
    if (maximum < count) {
        if (!wrap_) {
            return kSoundBadArgument;
        }
        deviceCount = maximum;
    }
    const int32_t result = SetDeviceChannels(deviceCount);
    if (result == kSoundOk) {
        channelCount_ = count;
    }
    return result;
}

// Only the one negative number the caller means is let through: any other would reach the
// device as an index into its channels.
int32_t CSoundDevice::CheckChannel(int32_t *channel, int32_t allowedNegative) const {
    if (*channel < 0 && *channel != allowedNegative) {
        return kSoundBadArgument;
    }
    // With no channels, only a stop of all channels passes. This also keeps the modulo below from
    // dividing by zero.
    if (channelCount_ == 0) {
        return *channel == kAllChannels ? kSoundOk : kSoundBadArgument;
    }
    // With a count of 4 and wrapping on, channel 6 becomes 2; with wrapping off it is refused.
    if (*channel >= channelCount_) {
        if (!wrap_) {
            return kSoundBadArgument;
        }
        *channel %= channelCount_;
    }
    return kSoundOk;
}

int32_t CSoundDevice::ResolveChannel(int32_t *channel) {
    // The check comes first, so PickChannel is asked only when there is at least one channel. The
    // base choice is then the last one, 3 for a count of 4.
    const int32_t result = CheckChannel(channel, kPickChannel);
    if (result == kSoundOk && *channel == kPickChannel) {
        *channel = PickChannel();
    }
    return result;
}

// With no channels, kAllChannels gives the range 0 to -1, so a loop from first to last does
// nothing.
void CSoundDevice::ChannelRange(int32_t channel, int32_t *first, int32_t *last) const {
    if (channel == kAllChannels) {
        *first = 0;
        *last = channelCount_ - 1;
    } else {
        *first = channel;
        *last = channel;
    }
}

// ---- process-wide state -----------------------------------------------------------------------

CSoundDevice *GetCurrentSoundDevice() {
    return gCurrentDevice;
}

void SetCurrentSoundDevice(CSoundDevice *device) {
    gCurrentDevice = device;
    if (device != nullptr) {
        device->AddNotifyCallback(gChannelNotify);
    }
}

void SetChannelNotifyFunction(SoundNotifyFn fn) {
    gChannelNotify = fn;
}

int32_t CreateSoundDevice(const CSoundDeviceClass *deviceClass, CSoundDevice **device) {
    *device = nullptr;
    if (deviceClass == nullptr) {
        deviceClass = DefaultSoundDeviceClass();
    }
    CSoundDevice *made = nullptr;
    try {
        // A class without a create function, such as CSoundDevice::kClass, counts as having made
        // no device.
        made = deviceClass->create != nullptr ? deviceClass->create() : nullptr;
    } catch (const CException &) {
        made = nullptr;
    }
    if (made == nullptr) {
        return kSoundNoDevice;
    }
    int32_t result = kSoundFailed;
    try {
        result = made->Startup();
    } catch (const CException &) {
        result = kSoundFailed;
    }
    if (result != kSoundOk) {
        // Shutdown also runs after a failed start, to release what Open may have acquired. Its own
        // exception is swallowed so that the device is still deleted and the caller gets the
        // start's error.
        try {
            made->Shutdown();
        } catch (const CException &) {
        }
        delete made;
        return result;
    }
    *device = made;
    return kSoundOk;
}

int32_t DestroySoundDevice(CSoundDevice **device) {
    CSoundDevice *gone = *device;
    *device = nullptr;
    if (gone == nullptr) {
        return kSoundOk;
    }
    // The current device is cleared before Shutdown, so callbacks that run during it find no
    // current device and cannot start a play on one that is closing.
    if (gCurrentDevice == gone) {
        gCurrentDevice = nullptr;
    }
    int32_t result = kSoundFailed;
    try {
        result = gone->Shutdown();
    } catch (const CException &) {
        result = kSoundFailed;
    }
    delete gone;
    return result;
}

const CSoundDeviceClass *NoSoundDeviceClass() {
    return &CNoSound::kClass;
}

const CSoundDeviceClass *DefaultSoundDeviceClass() {
    return gDefaultClass != nullptr ? gDefaultClass : NoSoundDeviceClass();
}

const CSoundDeviceClass *SetDefaultSoundDeviceClass(const CSoundDeviceClass *deviceClass) {
    const CSoundDeviceClass *previous = gDefaultClass;
    gDefaultClass = deviceClass;
    return previous;
}

const CSoundDeviceClass *SoundDeviceClassForSetting(int32_t soundSal) {
    return soundSal == 0 ? NoSoundDeviceClass() : DefaultSoundDeviceClass();
}

int32_t SetSoundActive(CSoundDevice *device, int32_t active) {
    const bool on = active != 0;
    if (on == gActive) {
        return kSoundOk;
    }
    // The flag changes before the device is asked and stays changed if Activate fails, so a second
    // call with the same value does not try again.
    gActive = on;
    ApplyOwnVolume(on ? 1 : 0);
    return device != nullptr ? device->Activate(on ? 1 : 0) : kSoundOk;
}

bool IsSoundActive() {
    return gActive;
}

int32_t SetSoundOutputFormat(CSoundDevice *device, const SWaveFormatEx &format) {
    // Without a device there is nothing to accept or reject the format, so it is stored as given.
    if (device == nullptr) {
        gOutputFormat = format;
        return kSoundOk;
    }
    if (format == gOutputFormat) {
        return kSoundOk;
    }
    const SWaveFormatEx previous = gOutputFormat;
    // ApplyOutputFormat takes no argument, so the new format must be in the global before the call
    // for the device to read it.
    gOutputFormat = format;
    const int32_t result = device->ApplyOutputFormat();
    if (result != kSoundOk) {
        gOutputFormat = previous;
        device->ApplyOutputFormat();
    }
    return result;
}

int32_t SetSoundOutputFormat(CSoundDevice *device, uint16_t channels, uint32_t samplesPerSec,
                             uint16_t bitsPerSample) {
    return SetSoundOutputFormat(device, SWaveFormatEx::Pcm(channels, samplesPerSec, bitsPerSample));
}

int32_t GetSoundOutputFormat(CSoundDevice *device, SWaveFormatEx *out) {
    // The default goes through SetSoundOutputFormat, so a device is told of it like any other
    // change.
    if (!gOutputFormat.IsSet()) {
        SetSoundOutputFormat(device, 1, 22050, 16);
    }
    *out = gOutputFormat;
    return kSoundOk;
}
