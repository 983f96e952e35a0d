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
// Calls into SDL go one at a time (gSdlMutex), except an output's close of one of its devices and
// its look at a device's status: SDL's close can take seconds (PulseAudio's, until the server
// next asks for sound) and must hold up no other call, the next open of the output included.
// Those touch only their own device's state; the library's last quit cannot come meanwhile, as
// the output holds the library until its close is done.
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

// What a call into SDL may do beside others: nothing (one at a time), or close or look at one
// output device of ours.
enum class SdlScope { kAlone, kOneDevice };

// One call into SDL: holds gSdlMutex unless its scope goes beside others, with parked audio
// threads let out.
class SdlCall {
public:
    explicit SdlCall(SdlScope scope = SdlScope::kAlone) : scope_(scope) {
        {
            std::lock_guard<std::mutex> park(gParkMutex);
            ++gSdlCalls;
        }
        gParkChange.notify_all();
        if (scope_ == SdlScope::kAlone) {
            gSdlMutex.lock();
        }
    }
    ~SdlCall() {
        if (scope_ == SdlScope::kAlone) {
            gSdlMutex.unlock();
        }
        std::lock_guard<std::mutex> park(gParkMutex);
        --gSdlCalls;
    }
    SdlCall(const SdlCall &) = delete;
    SdlCall &operator=(const SdlCall &) = delete;

private:
    SdlScope scope_;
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
// thread hands the device to a closer thread. A start then asks the keeper to open a device again
// and returns at once; the sound's first block is pulled when the device is ready. SDL's close
// waits out the device's last blocks (with PulseAudio, until the server next asks for sound,
// which can take seconds), so the keeper opens the new device beside the closing one; where the
// driver refuses a second device while the first closes (SDL's dummy and disk drivers, an
// unshared ALSA device) it opens once the close is done. The keeper also looks, at each start,
// whether SDL has given the device up (its card went away), and takes the card again.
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
        if (!OpenDevice()) {
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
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
        JoinCloser();
        std::unique_ptr<Device> device;
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            device = std::move(current_);
        }
        CloseDevice(std::move(device));
        open_ = false;
        SdlCall call;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const override { return open_; }

    bool HoldsCard() const override {
        std::lock_guard<std::mutex> lock(gParkMutex);
        return open_ && current_ != nullptr && current_->id != 0;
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
    // One SDL device of the output and what its audio thread knows of itself (under gParkMutex:
    // whether its callback may park, known from its first call). Only the output's current
    // device pulls; one being closed writes silence.
    struct Device {
        SdlAudioOutput *output = nullptr;
        SDL_AudioDeviceID id = 0;
        uint8_t silence = 0;
        bool parks = false;
        bool threadChecked = false;
    };

    // The keeper thread: takes the card for a start, looks after each start whether SDL gave
    // the device up, and lets the card go once the output has rested for the hold time. It sleeps
    // at rest once the card is gone.
    void Keep() {
        pthread_setname_np(pthread_self(), "AudioKeeper");
        std::unique_lock<std::mutex> lock(gParkMutex);
        auto retryAt = std::chrono::steady_clock::now();
        while (!quit_) {
            const auto now = std::chrono::steady_clock::now();
            if (running_ && current_ == nullptr) {
                if (failed_ && now < retryAt) {
                    gParkChange.wait_until(lock, retryAt);
                    continue;
                }
                lock.unlock();
                bool opened = OpenDevice();
                if (!opened && JoinCloser()) {
                    // The driver takes one device at a time: now that the last one is closed.
                    opened = OpenDevice();
                }
                lock.lock();
                failed_ = !opened;
                retryAt = std::chrono::steady_clock::now() + kRetryDelay;
                continue;
            }
            if (running_ && checkCard_) {
                checkCard_ = false;
                const SDL_AudioDeviceID id = current_->id;
                lock.unlock();
                bool lost = false;
                {
                    SdlCall call(SdlScope::kOneDevice);
                    lost = SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
                }
                lock.lock();
                if (lost) {
                    LetGo(lock);
                }
                continue;
            }
            if (!running_ && current_ != nullptr) {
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
        lock.unlock();
        SdlCall call(SdlScope::kOneDevice);
        SDL_TLSCleanup();
    }

    // With gParkMutex held in `lock`: hands the current device to the closer thread, once the
    // last close is done (a hold shorter than a close waits for it here). From then on its
    // callback pulls nothing.
    void LetGo(std::unique_lock<std::mutex> &lock) {
        std::unique_ptr<Device> device = std::move(current_);
        lock.unlock();
        JoinCloser();
        closer_ = std::thread([closing = std::move(device)]() mutable {
            pthread_setname_np(pthread_self(), "AudioCloser");
            CloseDevice(std::move(closing));
            // SDL keeps per-thread data (its error text) that only its own threads free at exit.
            SdlCall call(SdlScope::kOneDevice);
            SDL_TLSCleanup();
        });
        lock.lock();
    }

    // Waits for the closer thread; true when there was one.
    bool JoinCloser() {
        if (!closer_.joinable()) {
            return false;
        }
        closer_.join();
        return true;
    }

    // Opens a device as the current one and starts its thread, which pulls at once when the
    // output is started and otherwise parks at its first block. False, with no current device,
    // when SDL refuses.
    bool OpenDevice() {
        auto device = std::make_unique<Device>();
        device->output = this;
        device->silence = format_.bits == 8 ? 0x80 : 0;
        Device *const opening = device.get();
        {
            // Current before SDL starts its thread, so that the first block pulls.
            std::lock_guard<std::mutex> lock(gParkMutex);
            current_ = std::move(device);
        }
        const SDL_AudioSpec want = WantedSpec(format_, &SdlAudioOutput::Callback, opening);
        SDL_AudioSpec have;
        SdlCall call;
        // No changes allowed: SDL converts to what the hardware takes.
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(hasName_ ? name_.c_str() : nullptr, 0, &want, &have, 0);
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            if (id == 0) {
                current_.reset();
                return false;
            }
            opening->id = id;
        }
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    // Waits for the device's audio thread to finish (the call lets it out of the park).
    static void CloseDevice(std::unique_ptr<Device> device) {
        if (device != nullptr && device->id != 0) {
            SdlCall call(SdlScope::kOneDevice);
            SDL_CloseAudioDevice(device->id);
        }
    }

    // The audio thread: pulls while started, parks while paused, writes silence while its
    // device is let go.
    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *device = static_cast<Device *>(userdata);
        SdlAudioOutput *self = device->output;
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (!device->threadChecked) {
            device->parks = OnSdlAudioThread();
            device->threadChecked = true;
        }
        const auto pulls = [&] { return self->running_ && self->current_.get() == device; };
        gParkChange.wait(lock, [&] { return pulls() || !device->parks || gSdlCalls > 0; });
        if (!pulls()) {
            lock.unlock();
            std::memset(stream, device->silence, static_cast<size_t>(len));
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
    // Only the keeper (and Close, once the keeper is done) starts and joins it.
    std::thread closer_;
    // Under gParkMutex: the device that plays (none while let go; its id 0 while it opens),
    // written only by the keeper once open; started; a pull in progress; the keeper is to look at
    // the card; the last take of the card failed; the keeper is to end; when the output last
    // went to rest.
    std::unique_ptr<Device> current_;
    bool running_ = false;
    bool pulling_ = false;
    bool checkCard_ = false;
    bool failed_ = false;
    bool quit_ = false;
    std::chrono::steady_clock::time_point restingSince_;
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
