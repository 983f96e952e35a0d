// The SDL2 backend of platform/Audio.h; built only when SDL2 is found.
#ifdef HARROW_HAVE_SDL2

#include "platform/Audio.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

// SDL's audio subsystem is reference counted by SDL itself; only audio is ever initialised.
std::mutex gSdlMutex;

std::atomic<int32_t> gSdlStarts{0};

// Called with gSdlMutex held. SDL would otherwise take over Ctrl+C and termination and turn them
// into events nothing reads: a program with sound could not be stopped from its terminal.
bool InitSdlAudio() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool wasStarted = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    if (!wasStarted) {
        gSdlStarts.fetch_add(1);
    }
    return true;
}

// The start-up's hold on the audio subsystem (BeginSdlAudioStartup), taken on its worker.
struct StartupHold {
    ~StartupHold() {
        if (worker.joinable()) {
            worker.join();
        }
    }

    std::mutex mutex;
    std::thread worker;
    bool held = false;
};

StartupHold &Startup() {
    static StartupHold hold;
    return hold;
}

// Called with the hold's mutex held.
void JoinStartupWorker(StartupHold &startup) {
    if (startup.worker.joinable()) {
        startup.worker.join();
    }
}

// The library's users wait for the start-up's worker: starting the library beside it would
// start it twice.
void AwaitStartup() {
    StartupHold &startup = Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    JoinStartupWorker(startup);
}

// Both directions take mono or stereo, 8 or 16 bits, at a positive rate.
bool IsOpenableFormat(const AudioFormat &format) {
    return format.rate > 0 && (format.channels == 1 || format.channels == 2) &&
           (format.bits == 8 || format.bits == 16);
}

SDL_AudioSpec WantedSpec(const AudioFormat &format, SDL_AudioCallback callback, void *userdata) {
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = format.rate;
    want.format = format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = static_cast<Uint16>(format.blockFrames > 0 ? format.blockFrames : 1024);
    want.callback = callback;
    want.userdata = userdata;
    return want;
}

// The capture's SDL device: the callback runs while the device is open and not paused.
class SdlCaptureDevice : public AudioCapture {
public:
    bool IsOpen() const override { return device_ != 0; }

    void SetPaused(bool paused) override {
        if (device_ != 0) {
            SDL_PauseAudioDevice(device_, paused ? 1 : 0);
        }
    }

protected:
    SDL_AudioDeviceID device_ = 0;
};

// The output. SDL keeps a paused device's thread running, writing silence a block at a time,
// so a paused output here has no SDL device at all: pausing hands the device to a closing
// thread (SDL's close waits for its audio thread's current block, up to a block's time, which
// the caller should not wait for), and starting opens a new one with what Open was given.
// The library stays started throughout, so a start costs no search for the sound card.
//
// A device being closed may call back once more; its callback then only writes silence (each
// device has a switch of its own, turned off before the device is handed over), so no block of
// a sound started meanwhile is pulled into a device nobody hears.
class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override { Close(); }

    bool Open(const AudioFormat &format, AudioPullFn pull, void *user) override {
        Close();
        if (!IsOpenableFormat(format) || pull == nullptr) {
            return false;
        }
        AwaitStartup();
        {
            std::lock_guard<std::mutex> lock(gSdlMutex);
            if (!InitSdlAudio()) {
                return false;
            }
        }
        pull_ = pull;
        user_ = user;
        format_ = format;
        // A forced output is opened by its name; one that is gone leaves the choice to SDL.
        const int32_t forced = GetForcedAudioOutput();
        {
            std::lock_guard<std::mutex> lock(gSdlMutex);
            const char *name = forced >= 0 && forced < SDL_GetNumAudioDevices(0)
                                   ? SDL_GetAudioDeviceName(forced, 0)
                                   : nullptr;
            hasName_ = name != nullptr;
            name_ = hasName_ ? name : "";
        }
        if (!OpenDevice()) {
            std::lock_guard<std::mutex> lock(gSdlMutex);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        return true;
    }

    void Close() override {
        JoinCloser();
        if (!open_) {
            return;
        }
        CloseDevice(std::move(live_));
        open_ = false;
        std::lock_guard<std::mutex> lock(gSdlMutex);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const override { return open_; }

    bool SetPaused(bool paused) override {
        if (!open_) {
            return false;
        }
        if (paused) {
            if (live_ != nullptr) {
                // Silent from now on, whatever the closing thread still pulls.
                live_->on.store(false);
                JoinCloser();
                closer_ = std::thread([device = std::move(live_)]() mutable {
                    CloseDevice(std::move(device));
                    SDL_TLSCleanup();
                });
            }
            return true;
        }
        if (live_ == nullptr && !OpenDevice()) {
            return false;
        }
        live_->on.store(true);
        std::lock_guard<std::mutex> lock(gSdlMutex);
        SDL_PauseAudioDevice(live_->id, 0);
        return true;
    }

private:
    // One SDL device: what its callback is handed.
    struct Device {
        SdlAudioOutput *owner = nullptr;
        SDL_AudioDeviceID id = 0;
        // Pulls from the owner while set; silence otherwise.
        std::atomic<bool> on{false};
        uint8_t silence = 0;
    };

    // Opens a device, paused, as the one live device. False, with none, when SDL refuses.
    bool OpenDevice() {
        JoinCloser();
        auto device = std::make_unique<Device>();
        device->owner = this;
        const SDL_AudioSpec want = WantedSpec(format_, &SdlAudioOutput::Callback, device.get());
        SDL_AudioSpec have;
        std::lock_guard<std::mutex> lock(gSdlMutex);
        // No changes allowed: SDL converts to what the hardware takes.
        device->id = SDL_OpenAudioDevice(hasName_ ? name_.c_str() : nullptr, 0, &want, &have, 0);
        if (device->id == 0) {
            return false;
        }
        device->silence = have.silence;
        live_ = std::move(device);
        return true;
    }

    // Waits for its audio thread to finish, then frees what the callback was handed.
    static void CloseDevice(std::unique_ptr<Device> device) {
        if (device != nullptr) {
            std::lock_guard<std::mutex> lock(gSdlMutex);
            SDL_CloseAudioDevice(device->id);
        }
    }

    void JoinCloser() {
        if (closer_.joinable()) {
            closer_.join();
        }
    }

    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *device = static_cast<Device *>(userdata);
        if (!device->on.load()) {
            std::memset(stream, device->silence, static_cast<size_t>(len));
            return;
        }
        device->owner->pull_(device->owner->user_, stream, len);
    }

    AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
    AudioFormat format_;
    bool hasName_ = false;
    std::string name_;
    bool open_ = false;
    // The device that plays when started; none while the output sleeps.
    std::unique_ptr<Device> live_;
    std::thread closer_;
};

// The input side: SDL's capture device, pushing what it records.
class SdlAudioCapture : public SdlCaptureDevice {
public:
    ~SdlAudioCapture() override {
        Close();
        if (initialised_) {
            std::lock_guard<std::mutex> lock(gSdlMutex);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // -1 means the driver cannot count its devices: one may still open.
    bool HasDevice() override { return Init() && SDL_GetNumAudioDevices(1) != 0; }

    bool Open(const AudioFormat &format, AudioPushFn push, void *user) override {
        Close();
        if (!IsOpenableFormat(format) || push == nullptr || !Init()) {
            return false;
        }
        push_ = push;
        user_ = user;
        const SDL_AudioSpec want = WantedSpec(format, &SdlAudioCapture::Callback, this);
        SDL_AudioSpec have;
        device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        return device_ != 0;
    }

    void Close() override {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
    }

private:
    bool Init() {
        if (!initialised_) {
            AwaitStartup();
            std::lock_guard<std::mutex> lock(gSdlMutex);
            initialised_ = InitSdlAudio();
        }
        return initialised_;
    }

    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *self = static_cast<SdlAudioCapture *>(userdata);
        self->push_(self->user_, stream, len);
    }

    AudioPushFn push_ = nullptr;
    void *user_ = nullptr;
    bool initialised_ = false;
};

} // namespace

std::unique_ptr<AudioCapture> MakeSdlAudioCapture() {
    return std::make_unique<SdlAudioCapture>();
}

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() {
    return std::make_unique<SdlAudioOutput>();
}

std::vector<std::string> ListSdlAudioOutputs() {
    std::vector<std::string> names;
    AwaitStartup();
    std::lock_guard<std::mutex> lock(gSdlMutex);
    if (!InitSdlAudio()) {
        return names;
    }
    const int count = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i) {
        const char *name = SDL_GetAudioDeviceName(i, 0);
        names.emplace_back(name != nullptr ? name : "");
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

void BeginSdlAudioStartup() {
    StartupHold &startup = Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    JoinStartupWorker(startup);
    if (startup.held) {
        return;
    }
    startup.worker = std::thread([&startup] {
        std::lock_guard<std::mutex> sdl(gSdlMutex);
        // Read only after the worker is joined.
        startup.held = InitSdlAudio();
        // SDL keeps per-thread data (its error text) that only its own threads free at exit.
        SDL_TLSCleanup();
    });
}

void EndSdlAudioStartup() {
    StartupHold &startup = Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    JoinStartupWorker(startup);
    if (!startup.held) {
        return;
    }
    startup.held = false;
    // With ALSA the last quit waits for SDL's device watcher to finish one more round of reading
    // the ALSA configuration: a worker waits, not the caller's start-up. The library's next user
    // waits for it (AwaitStartup).
    startup.worker = std::thread([] {
        std::lock_guard<std::mutex> sdl(gSdlMutex);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_TLSCleanup();
    });
}

int32_t CountSdlAudioStarts() {
    return gSdlStarts.load();
}

std::string GetSdlVersion() {
    SDL_version version;
    SDL_GetVersion(&version);
    return std::to_string(version.major) + "." + std::to_string(version.minor);
}

} // namespace platform

#endif
