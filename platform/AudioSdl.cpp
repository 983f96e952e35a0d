// The SDL2 backend of platform/Audio.h; built only when SDL2 is found.
#ifdef HARROW_HAVE_SDL2

#include "platform/Audio.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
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

// The output holds its SDL device while it plays and through short rests, then lets it go, so that
// the audio server can rest the card.
//
// Held at rest, the output never pauses the device: SDL keeps a paused device's thread running,
// writing silence a block at a time. Paused, the audio thread waits in the callback instead (it
// parks), writing nothing and waking for nothing until a start, which is then a flag and a
// notify: the parked thread pulls the sound's first block at once.
//
// A parked device still keeps an audio server's stream open and running (PulseAudio never
// suspends the sink), so once the output has rested for the hold time (GetAudioHoldMs) its keeper
// thread closes the device. A start then asks the keeper to open it again and returns at once;
// the sound's first block is pulled when the device is ready. The keeper alone opens and closes
// the device after Open, one after the other, since SDL's dummy and disk drivers and an unshared
// ALSA device refuse a second open while the first closes; SDL's close waits out the last
// blocks, so the caller never does. The keeper also looks, at each start, whether SDL has given
// the device up (its card went away), and takes the card again.
//
// Where the callback comes from the audio server's own thread rather than SDL's (PipeWire, JACK)
// it must not wait there, which would hold up the server; a paused output writes silence then,
// until the hold ends.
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
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            running_ = false;
            quit_ = false;
            failed_ = false;
            restingSince_ = std::chrono::steady_clock::now();
        }
        const SDL_AudioDeviceID device = OpenDevice();
        if (device == 0) {
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            device_ = device;
        }
        keeper_ = std::thread([this] { Keep(); });
        open_ = true;
        return true;
    }

    void Close() override {
        if (!open_) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            quit_ = true;
            running_ = false;
        }
        gParkChange.notify_all();
        keeper_.join();
        SDL_AudioDeviceID device = 0;
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            device = device_;
            device_ = 0;
        }
        CloseDevice(device);
        open_ = false;
        SdlCall call;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const override { return open_; }

    bool HoldsCard() const override {
        std::lock_guard<std::mutex> lock(gParkMutex);
        return open_ && device_ != 0 && !releasing_;
    }

    bool SetPaused(bool paused) override {
        if (!open_) {
            return false;
        }
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (paused) {
            if (running_) {
                running_ = false;
                restingSince_ = std::chrono::steady_clock::now();
            }
            pullDone_.wait(lock, [this] { return !pulling_; });
            lock.unlock();
            // The keeper's hold starts now.
            gParkChange.notify_all();
            return true;
        }
        running_ = true;
        checkCard_ = true;
        const bool failed = failed_;
        lock.unlock();
        gParkChange.notify_all();
        return !failed;
    }

private:
    // The keeper thread: takes the card for a start, looks after each start whether SDL gave
    // the device up, and lets the card go once the output has rested for the hold time. It sleeps
    // at rest once the card is gone.
    void Keep() {
        pthread_setname_np(pthread_self(), "AudioKeeper");
        std::unique_lock<std::mutex> lock(gParkMutex);
        auto retryAt = std::chrono::steady_clock::now();
        while (!quit_) {
            const auto now = std::chrono::steady_clock::now();
            if (running_ && device_ == 0) {
                if (failed_ && now < retryAt) {
                    gParkChange.wait_until(lock, retryAt);
                    continue;
                }
                lock.unlock();
                const SDL_AudioDeviceID device = OpenDevice();
                lock.lock();
                device_ = device;
                failed_ = device == 0;
                retryAt = std::chrono::steady_clock::now() + kRetryDelay;
                continue;
            }
            if (running_ && checkCard_) {
                checkCard_ = false;
                const SDL_AudioDeviceID device = device_;
                lock.unlock();
                bool lost = false;
                {
                    SdlCall call;
                    lost = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
                }
                lock.lock();
                if (lost) {
                    LetGo(lock);
                }
                continue;
            }
            if (!running_ && device_ != 0) {
                const auto until = restingSince_ + std::chrono::milliseconds(GetAudioHoldMs());
                if (now < until) {
                    gParkChange.wait_until(lock, until);
                } else {
                    LetGo(lock);
                }
                continue;
            }
            gParkChange.wait(lock);
        }
    }

    // With gParkMutex held in `lock`: closes the device, the lock let go meanwhile. While it
    // closes the callback pulls nothing: a start made meanwhile plays whole on the next device.
    void LetGo(std::unique_lock<std::mutex> &lock) {
        releasing_ = true;
        const SDL_AudioDeviceID device = device_;
        lock.unlock();
        CloseDevice(device);
        lock.lock();
        device_ = 0;
        releasing_ = false;
    }

    // Opens a device and starts its thread, which pulls at once when the output is started and
    // otherwise parks at its first block. 0 when SDL refuses.
    SDL_AudioDeviceID OpenDevice() {
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            threadChecked_ = false;
            silence_ = format_.bits == 8 ? 0x80 : 0;
        }
        const SDL_AudioSpec want = WantedSpec(format_, &SdlAudioOutput::Callback, this);
        SDL_AudioSpec have;
        SdlCall call;
        // No changes allowed: SDL converts to what the hardware takes.
        const SDL_AudioDeviceID device =
            SDL_OpenAudioDevice(hasName_ ? name_.c_str() : nullptr, 0, &want, &have, 0);
        if (device == 0) {
            return 0;
        }
        SDL_PauseAudioDevice(device, 0);
        return device;
    }

    // Waits for the device's audio thread to finish (the call lets it out of the park).
    static void CloseDevice(SDL_AudioDeviceID device) {
        if (device != 0) {
            SdlCall call;
            SDL_CloseAudioDevice(device);
        }
    }

    // The audio thread: pulls while started, parks while paused, writes silence while its
    // device is let go.
    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *self = static_cast<SdlAudioOutput *>(userdata);
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (!self->threadChecked_) {
            self->parks_ = OnSdlAudioThread();
            self->threadChecked_ = true;
        }
        gParkChange.wait(lock, [self] {
            return (self->running_ && !self->releasing_) || !self->parks_ || gSdlCalls > 0;
        });
        if (!self->running_ || self->releasing_) {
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

    // How long the keeper waits before it tries again to take a card that refused.
    static constexpr std::chrono::milliseconds kRetryDelay{500};

    AudioPullFn pull_ = nullptr;
    void *user_ = nullptr;
    AudioFormat format_;
    bool hasName_ = false;
    std::string name_;
    bool open_ = false;
    std::thread keeper_;
    // Under gParkMutex: what the callback writes while it pulls nothing; the device (0 while let
    // go), written only by the keeper once open; started; a pull in progress; the device is being
    // let go; the keeper is to look at the card; the last take of the card failed; the keeper is to
    // end; when the output last went to rest; whether the callback may park, known from its first
    // call.
    uint8_t silence_ = 0;
    SDL_AudioDeviceID device_ = 0;
    bool running_ = false;
    bool pulling_ = false;
    bool releasing_ = false;
    bool checkCard_ = false;
    bool failed_ = false;
    bool quit_ = false;
    std::chrono::steady_clock::time_point restingSince_;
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
