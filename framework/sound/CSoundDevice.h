#pragma once
// CSoundDevice: the sound output device, one object through which every sound is played. The
// audible device and the silent device (CNoSound) derive from it; the application makes one
// from a device class (CreateSoundDevice), makes it current (SetCurrentSoundDevice), services
// it every idle interval (Service), switches it with the application's activation
// (SetSoundActive) and destroys it at exit (DestroySoundDevice).
//
// Device operations answer result codes, never throw: 0 success, 1 failure, 5 device not
// active, 7 no device made, 8 not supported by this device, 11 bad channel or argument.
//
// Channels. The device counts logical channels (SetChannelCount). While the wrap flag is set
// (the default), a count above the device's maximum is accepted (the device itself is given the
// maximum) and a channel at or above the count plays on channel modulo count. Channel -1 asks
// the device to pick one (PickChannel); -2 means every channel, for Stop.
//
// A play hands a reader (CSoundReader) to the device, which from then on owns it. The device
// tells the registered callbacks about the reader: 0 started, 1 ended, 2 done (the reader and
// its user object are no longer needed). A sound that plays to its end sends 0, 1 and 2; a play
// that fails sends 2 only, and the reader is deleted either way.
//
// Process-wide state that goes with the device (all main-thread plain globals): the current
// device, the active flag, the output format every sound is converted to, and the program's
// own volume (SoundVolume.h).

#include "framework/sound/CSoundReader.h"
#include "framework/sound/SWaveFormatEx.h"

#include <cstdint>
#include <vector>

class CSoundDevice;
class XBufferFilledFunctor;
class XStreamBuffer;

enum : int32_t {
    kSoundOk = 0,
    kSoundFailed = 1,
    kSoundNotActive = 5,
    kSoundNoDevice = 7,
    kSoundNotSupported = 8,
    kSoundBadArgument = 11,
};

// What a reader's callbacks are told.
enum : int32_t { kSoundStarted = 0, kSoundEnded = 1, kSoundDone = 2 };

inline constexpr int32_t kPickChannel = -1;
inline constexpr int32_t kAllChannels = -2;

// Play flags: bit 0 is set by every sound reference, bit 1 loops without end.
inline constexpr uint32_t kPlayOwned = 1;
inline constexpr uint32_t kPlayLoop = 2;

// Capability flags of GetCaps.
inline constexpr int32_t kSoundCapsVolume = 0x20;
inline constexpr int32_t kSoundCapsSilent = 0x1000;

using SoundNotifyFn = int32_t (*)(CSoundReader *reader, int32_t channel, int32_t code);

// A device class: its name and how to make a device of it.
struct CSoundDeviceClass {
    const char *name;
    CSoundDevice *(*create)();
};

class CSoundDevice {
public:
    static const CSoundDeviceClass kClass;

    CSoundDevice() = default;
    virtual ~CSoundDevice() = default;
    CSoundDevice(const CSoundDevice &) = delete;
    CSoundDevice &operator=(const CSoundDevice &) = delete;

    virtual const CSoundDeviceClass *GetRuntimeClass() const { return &kClass; }
    virtual int32_t Open() { return kSoundOk; }
    virtual int32_t Close() { return kSoundOk; }
    // kSoundCapsVolume: the program's volume applies to this device's output.
    virtual int32_t GetCaps();
    // Calls every callback in registration order; the last one's answer, 1 when there is none.
    virtual int32_t Notify(CSoundReader *reader, int32_t channel, int32_t code);
    // The output format changed; 0 when the device takes it.
    virtual int32_t ApplyOutputFormat() { return kSoundOk; }
    virtual int32_t GetMaxChannels(int32_t *count);
    virtual int32_t SetDeviceChannels(int32_t) { return kSoundNotSupported; }
    virtual int32_t PickChannel() { return channelCount_ - 1; }
    // Takes (1) or gives up (0) the sound hardware.
    virtual int32_t Activate(int32_t) { return kSoundOk; }
    virtual int32_t ReleaseDevice() { return kSoundOk; }
    virtual int32_t ReacquireDevice() { return kSoundOk; }
    // Stamps the service time, then Idle.
    virtual int32_t Service();
    // Where a device sends its pending notifications and feeds its streams.
    virtual int32_t Idle() { return kSoundOk; }
    // 1 while the device wants Service though no channel plays (its output running down to
    // rest); the loop keeps servicing it until it answers 0.
    virtual int32_t IsWindingDown() { return 0; }
    // Plays the reader on the channel (see the class comment); the device owns the reader.
    virtual int32_t Play(CSoundReader *reader, int32_t channel, uint32_t flags);
    virtual int32_t Stop(int32_t channel);
    virtual int32_t StopStreams(int32_t) { return kSoundOk; }
    virtual int32_t HasStreams() { return 0; }
    // Bit 0: the channel is playing.
    virtual int32_t GetChannelStatus(int32_t) { return 0; }
    virtual int32_t PlayStream(XBufferFilledFunctor *, XStreamBuffer *, int32_t,
                               const SWaveFormatEx &) {
        return kSoundNotSupported;
    }
    virtual int32_t PlayFileReader(CSoundReader *, int32_t, uint32_t) { return kSoundNotSupported; }
    virtual int32_t PlayResourceReader(CSoundReader *, int32_t, uint32_t) {
        return kSoundNotSupported;
    }
    virtual int32_t PlayMemory(CSoundReader *, int32_t, uint32_t) { return kSoundNotSupported; }
    virtual int32_t SetPan(int32_t, int32_t) { return kSoundNotSupported; }
    virtual int32_t SetVolume(int32_t, int32_t) { return kSoundNotSupported; }
    // Open, then Activate(1) while the application is active.
    virtual int32_t Startup();
    // Stop(-2), Activate(0) while the application is active, then Close; Close's answer.
    virtual int32_t Shutdown();

    // A null function, or one already registered, is ignored.
    void AddNotifyCallback(SoundNotifyFn fn);
    int32_t SetChannelCount(int32_t count);
    int32_t GetChannelCount() const { return channelCount_; }
    bool AllowsWrap() const { return wrap_; }
    void SetAllowsWrap(bool wrap) { wrap_ = wrap; }
    uint32_t GetLastServiceTime() const { return lastServiceTime_; }

    // Checks a channel number: 11 for a channel the device cannot play on; with the wrap flag
    // a channel at or above the count becomes channel modulo count. `allowedNegative` is the
    // one negative number the caller accepts (kPickChannel for a play, kAllChannels for a stop).
    int32_t CheckChannel(int32_t *channel, int32_t allowedNegative) const;
    // CheckChannel for a play, then -1 becomes PickChannel's choice.
    int32_t ResolveChannel(int32_t *channel);
    // The channels a request covers: every one for -2, else the channel itself.
    void ChannelRange(int32_t channel, int32_t *first, int32_t *last) const;

private:
    std::vector<SoundNotifyFn> callbacks_;
    int32_t channelCount_ = 0;
    bool wrap_ = true;
    uint32_t lastServiceTime_ = 0;
};

CSoundDevice *GetCurrentSoundDevice();
// Makes the device current; a device that is not null gets the channel layer's notification
// function (SetChannelNotifyFunction) as a callback.
void SetCurrentSoundDevice(CSoundDevice *device);
// The function through which the channel layer hears about its readers.
void SetChannelNotifyFunction(SoundNotifyFn fn);

// Makes a device of the class (null: DefaultSoundDeviceClass) and starts it. A device that fails
// to start, or throws while starting (result 1), is shut down and deleted. *device receives the
// working device or null. 7 when the class made no device.
int32_t CreateSoundDevice(const CSoundDeviceClass *deviceClass, CSoundDevice **device);
// Nulls the variable, shuts the device down and deletes it; Shutdown's answer (1 when it
// threw), 0 for no device. A device that was current stops being current.
int32_t DestroySoundDevice(CSoundDevice **device);

// The silent device's class.
const CSoundDeviceClass *NoSoundDeviceClass();
// The audible device's class once one is installed, else the silent device's.
const CSoundDeviceClass *DefaultSoundDeviceClass();
// Installs the audible device's class (null: none); returns the previous one.
const CSoundDeviceClass *SetDefaultSoundDeviceClass(const CSoundDeviceClass *deviceClass);
// The class the "Sound SAL" setting asks for: 0 the silent device, any other value the default.
const CSoundDeviceClass *SoundDeviceClassForSetting(int32_t soundSal);

// The activation hook: nothing when `active` equals the active flag; otherwise the flag takes
// it, the program's volume is put in place (or taken away) and the device, when there is one,
// gets Activate(active), whose answer is returned.
int32_t SetSoundActive(CSoundDevice *device, int32_t active);
bool IsSoundActive();

// Stores the format; with a device that rejects it (ApplyOutputFormat) the old one is put back
// and applied again, and the first failure returned. The same format again does nothing.
int32_t SetSoundOutputFormat(CSoundDevice *device, const SWaveFormatEx &format);
// A PCM format of the channels, rate and bits.
int32_t SetSoundOutputFormat(CSoundDevice *device, uint16_t channels, uint32_t samplesPerSec,
                             uint16_t bitsPerSample);
// The output format; before any is set, mono 22050 Hz 16 bits is set first.
int32_t GetSoundOutputFormat(CSoundDevice *device, SWaveFormatEx *out);
