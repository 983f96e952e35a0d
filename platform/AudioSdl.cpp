// The SDL2 backend of platform/Audio.h; built only when SDL2 is found.
#ifdef HARROW_HAVE_SDL2

#include "platform/Audio.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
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

// A paused output's audio thread waits in the callback (SdlAudioOutput), holding SDL's lock of
// its device. SDL's own threads may want that lock (to mark a device that was unplugged) while
// they hold locks that our next call into SDL needs, so every call lets parked threads out first
// and keeps them out until it returns (SdlCall): they write silence meanwhile.
std::mutex gParkMutex;
std::condition_variable gParkChange;
// Calls into SDL in progress (under gParkMutex).
int32_t gSdlCalls = 0;

// One call into SDL: holds gSdlMutex, with parked audio threads let out.
class SdlCall {
public:
    SdlCall() {
        {
            std::lock_guard<std::mutex> park(gParkMutex);
            ++gSdlCalls;
        }
        gParkChange.notify_all();
        gSdlMutex.lock();
    }
    ~SdlCall() {
        gSdlMutex.unlock();
        std::lock_guard<std::mutex> park(gParkMutex);
        --gSdlCalls;
    }
    SdlCall(const SdlCall &) = delete;
    SdlCall &operator=(const SdlCall &) = delete;
};

// Whether the calling thread is one of SDL's audio threads ("SDLAudioP1"), rather than the audio
// server's (SDL's PipeWire and JACK drivers call back from those).
bool OnSdlAudioThread() {
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strncmp(name, "SDLAudio", 8) == 0;
}

// Called within an SdlCall. SDL would otherwise take over Ctrl+C and termination and turn them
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

// The output keeps its SDL device from Open to Close. SDL keeps a paused device's thread running,
// writing silence a block at a time, so the output never pauses the device: paused, its audio
// thread waits in the callback instead (it parks), writing nothing and waking for nothing until
// a start. A start is then a flag and a notify: the parked thread pulls the sound's first block
// at once, and the caller waits neither for the audio thread nor for the sound card, which an
// output that closed its device at rest would have to close and open again (SDL's close alone
// takes up to three blocks: the last block's time, then ALSA's drain).
//
// Where the callback comes from the audio server's own thread rather than SDL's (PipeWire, JACK)
// it must not wait there, which would hold up the server; a paused output writes silence then.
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
            SdlCall call;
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
            SdlCall call;
            const char *name = forced >= 0 && forced < SDL_GetNumAudioDevices(0)
                                   ? SDL_GetAudioDeviceName(forced, 0)
                                   : nullptr;
            hasName_ = name != nullptr;
            name_ = hasName_ ? name : "";
        }
        if (!OpenDevice()) {
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        return true;
    }

    void Close() override {
        if (!open_) {
            return;
        }
        CloseDevice();
        open_ = false;
        SdlCall call;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const override { return open_; }

    bool SetPaused(bool paused) override {
        if (!open_) {
            return false;
        }
        if (paused) {
            std::unique_lock<std::mutex> lock(gParkMutex);
            running_ = false;
            pullDone_.wait(lock, [this] { return !pulling_; });
            return true;
        }
        // SDL gives a device up when its card goes away: the start takes the card again.
        if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
            CloseDevice();
        }
        if (device_ == 0 && !OpenDevice()) {
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            running_ = true;
        }
        gParkChange.notify_all();
        return true;
    }

private:
    // Opens the device and starts its thread, which parks at its first block. False, with no
    // device, when SDL refuses.
    bool OpenDevice() {
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            running_ = false;
            threadChecked_ = false;
        }
        const SDL_AudioSpec want = WantedSpec(format_, &SdlAudioOutput::Callback, this);
        SDL_AudioSpec have;
        SdlCall call;
        // No changes allowed: SDL converts to what the hardware takes.
        device_ = SDL_OpenAudioDevice(hasName_ ? name_.c_str() : nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            silence_ = have.silence;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Waits for the audio thread to finish (the call lets it out of the park).
    void CloseDevice() {
        if (device_ != 0) {
            SdlCall call;
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
    }

    // The audio thread: pulls while started, parks while paused.
    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *self = static_cast<SdlAudioOutput *>(userdata);
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (!self->threadChecked_) {
            self->parks_ = OnSdlAudioThread();
            self->threadChecked_ = true;
        }
        gParkChange.wait(lock, [self] { return self->running_ || !self->parks_ || gSdlCalls > 0; });
        if (!self->running_) {
            const uint8_t silence = self->silence_;
            lock.unlock();
            std::memset(stream, silence, static_cast<size_t>(len));
            return;
        }
        self->pulling_ = true;
        lock.unlock();
        self->pull_(self->user_, stream, len);
        lock.lock();
        self->pulling_ = false;
        if (!self->running_) {
            lock.unlock();
            self->pullDone_.notify_all();
        }
    }

    AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
    AudioFormat format_;
    bool hasName_ = false;
    std::string name_;
    bool open_ = false;
    SDL_AudioDeviceID device_ = 0;
    uint8_t silence_ = 0;
    // Under gParkMutex: started; a pull in progress; whether the callback may park, known from
    // its first call.
    bool running_ = false;
    bool pulling_ = false;
    bool parks_ = false;
    bool threadChecked_ = false;
    std::condition_variable pullDone_;
};

// The input side: SDL's capture device, pushing what it records.
class SdlAudioCapture : public SdlCaptureDevice {
public:
    ~SdlAudioCapture() override {
        Close();
        if (initialised_) {
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // -1 means the driver cannot count its devices: one may still open.
    bool HasDevice() override {
        if (!Init()) {
            return false;
        }
        SdlCall call;
        return SDL_GetNumAudioDevices(1) != 0;
    }

    bool Open(const AudioFormat &format, AudioPushFn push, void *user) override {
        Close();
        if (!IsOpenableFormat(format) || push == nullptr || !Init()) {
            return false;
        }
        push_ = push;
        user_ = user;
        const SDL_AudioSpec want = WantedSpec(format, &SdlAudioCapture::Callback, this);
        SDL_AudioSpec have;
        SdlCall call;
        device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        return device_ != 0;
    }

    void Close() override {
        if (device_ != 0) {
            SdlCall call;
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
    }

private:
    bool Init() {
        if (!initialised_) {
            AwaitStartup();
            SdlCall call;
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
    SdlCall call;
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
        SdlCall call;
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
        SdlCall call;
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
