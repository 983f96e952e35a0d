// The SDL2 backend of platform/Audio.h; built only when SDL2 is found.
#ifdef HARROW_HAVE_SDL2

#include "platform/Audio.h"

#include <SDL.h>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// SDL's audio subsystem is reference counted by SDL itself; only audio is ever initialised.
// Calls into SDL go one at a time (gSdlMutex), except an output's close of one of its devices and
// its look at a device's status: SDL's close can take seconds (PulseAudio's, until the server
// next asks for sound) and must hold up no other call, the next open of the output included.
// Those touch only their own device's state; the library's last quit cannot come meanwhile, as
// the output holds the library until its closes are done.
//
// The locks and the wait below are never destroyed: threads of ours may still wait on them inside
// a sound server that stopped answering when the program ends (a condition variable's destructor
// would wait for its waiters).
std::mutex &gSdlMutex = *new std::mutex;

std::atomic<int32_t> gSdlStarts{0};

// A paused output's audio thread waits in the callback (SdlAudioOutput), holding SDL's lock of
// its device. SDL's own threads may want that lock (to mark a device that was unplugged) while
// they hold locks that our next call into SDL needs, so every call lets parked threads out first
// and keeps them out until it returns (SdlCall): they write silence meanwhile.
std::mutex &gParkMutex = *new std::mutex;
std::condition_variable &gParkChange = *new std::condition_variable;
// Under gParkMutex: calls into SDL in progress; the outputs' devices being closed; the outputs'
// threads on their way out (closers, and keepers of closed outputs), which the program's end
// waits for a while.
int32_t gSdlCalls = 0;
int32_t gClosing = 0;
int32_t gRetiring = 0;
// Set once an output of this process has taken a card: later opens take theirs on their keeper.
std::atomic<bool> gOutputTaken{false};

// How long a start waits for its card before it is dropped, and how long the program's end waits
// for the outputs' threads on their way out.
constexpr std::chrono::milliseconds kTakeLimit{1000};
constexpr int32_t kExitWaitMs = 1000;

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

// One of the outputs' threads on its way out is done.
void Retired() {
    {
        std::lock_guard<std::mutex> lock(gParkMutex);
        --gRetiring;
    }
    gParkChange.notify_all();
}

bool AwaitRetired(int32_t ms) {
    std::unique_lock<std::mutex> lock(gParkMutex);
    return gParkChange.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                                [] { return gRetiring == 0; });
}

// The program's end waits a while for the outputs' threads on their way out. Past that it ends
// at once with its status, without the rest of what exit does (the libraries' own clean-up, the
// destructors of what was made before the first output): a thread held inside the sound library
// by a server that stopped answering could wake meanwhile and touch what they free.
void EndWithoutStragglers(int status, void *) {
    if (!AwaitRetired(kExitWaitMs)) {
        // Not every stream: one a held-up thread writes to (SDL's disk driver) stays locked.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }
}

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

// Set up at the first open, after the start-up's hold, so that the wait comes before the hold's
// own end (which waits for its worker) and can spare it.
void WaitForStragglersAtExit() {
    static std::once_flag once;
    std::call_once(once, [] {
        Startup();
        on_exit(&EndWithoutStragglers, nullptr);
    });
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
// which can take seconds, or for ever when the server stopped answering), so the keeper opens the
// new device beside the closing ones; where the driver refuses a second device while the first
// closes (SDL's dummy and disk drivers, an unshared ALSA device) it opens once those closes are
// done. The keeper also looks, at each start, whether SDL has given the device up (its card went
// away), and takes the card again. A start whose card has not come within kTakeLimit is dropped
// (TakeDroppedStart): a sound heard seconds after the click that made it is worse than none.
//
// Nothing of this waits on the output's caller (the user-interface thread in the game): Open
// hands the taking of the card to the keeper (the caller waits for it only until a card has been
// taken once in the process, to learn whether there is one), and Close hands the keeper and the
// devices the line they share and returns once a block being pulled is done; they end by
// themselves once SDL lets them go.
//
// Where the callback comes from the audio server's own thread rather than SDL's (PipeWire, JACK)
// it must not wait there, which would hold up the server; a paused output writes silence then,
// until the hold ends.

struct Line;

// One SDL device of an output and what its audio thread knows of itself (under gParkMutex:
// whether its callback may park, known from its first call). Only its line's current device
// pulls; one being closed writes silence.
struct Device {
    Line *line = nullptr;
    SDL_AudioDeviceID id = 0;
    uint8_t silence = 0;
    bool parks = false;
    bool threadChecked = false;
};

// What one opening of an output (Open to Close) shares with its keeper, its closers and its
// devices' audio threads; each of them keeps it while it runs.
struct Line {
    // The keeper: takes the card at once and for a start, looks after each start whether SDL
    // gave the device up, and lets the card go once the output has rested for the hold time. It
    // sleeps at rest once the card is gone. Closed, it closes the device, waits for the line's
    // other closes and lets the library go.
    void Keep(const std::shared_ptr<Line> &self) {
        pthread_setname_np(pthread_self(), "AudioKeeper");
        const bool taken = Take();
        std::unique_lock<std::mutex> lock(gParkMutex);
        firstTake = taken ? 1 : -1;
        failed = !taken;
        auto retryAt = Clock::now() + kRetryDelay;
        gParkChange.notify_all();
        while (!quit) {
            const auto now = Clock::now();
            if (DropLateStart(now)) {
                continue;
            }
            if (running && current == nullptr) {
                if (failed && now < retryAt) {
                    gParkChange.wait_until(lock, std::min(retryAt, askedAt + kTakeLimit));
                    continue;
                }
                lock.unlock();
                const bool opened = Take();
                lock.lock();
                failed = !opened;
                retryAt = Clock::now() + kRetryDelay;
                continue;
            }
            if (running && checkCard) {
                checkCard = false;
                const SDL_AudioDeviceID id = current->id;
                lock.unlock();
                bool lost = false;
                {
                    SdlCall call(SdlScope::kOneDevice);
                    lost = SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED;
                }
                lock.lock();
                if (lost) {
                    LetGo(lock, self);
                }
                continue;
            }
            if (!running && current != nullptr) {
                const auto until = restingSince + std::chrono::milliseconds(GetAudioHoldMs());
                if (now < until) {
                    gParkChange.wait_until(lock, until);
                } else {
                    LetGo(lock, self);
                }
                continue;
            }
            gParkChange.wait(lock);
        }
        std::unique_ptr<Device> device = std::move(current);
        if (device != nullptr) {
            ++closing;
            ++gClosing;
        }
        lock.unlock();
        CloseDevice(std::move(device));
        lock.lock();
        gParkChange.wait(lock, [this] { return closing == 0; });
        lock.unlock();
        SdlCall call;
        if (library) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // SDL keeps per-thread data (its error text) that only its own threads free at exit.
        SDL_TLSCleanup();
    }

    // With gParkMutex held: gives up a start whose card has not come within kTakeLimit; the
    // output goes back to rest.
    bool DropLateStart(Clock::time_point now) {
        if (!running || (current != nullptr && current->id != 0) || now - askedAt < kTakeLimit) {
            return false;
        }
        running = false;
        dropped = true;
        restingSince = now;
        return true;
    }

private:
    // Starts the library for the line the first time, then opens a device; where the driver
    // takes one device at a time, again after each close in progress ends.
    bool Take() {
        if (!library) {
            AwaitStartup();
            SdlCall call;
            library = InitSdlAudio();
            if (!library) {
                return false;
            }
            // A forced output is opened by its name; one that is gone leaves the choice to SDL.
            const int32_t forced = GetForcedAudioOutput();
            const char *found = forced >= 0 && forced < SDL_GetNumAudioDevices(0)
                                    ? SDL_GetAudioDeviceName(forced, 0)
                                    : nullptr;
            hasName = found != nullptr;
            name = hasName ? found : "";
        }
        bool opened = OpenDevice();
        std::unique_lock<std::mutex> lock(gParkMutex);
        while (!opened && gClosing > 0 && !quit) {
            const int32_t closingNow = gClosing;
            gParkChange.wait(lock, [&] { return gClosing < closingNow || quit; });
            lock.unlock();
            opened = OpenDevice();
            lock.lock();
        }
        return opened;
    }

    // Opens a device as the current one and starts its thread, which pulls at once when the
    // output is started and otherwise parks at its first block. False, with no current device,
    // when SDL refuses.
    bool OpenDevice() {
        auto device = std::make_unique<Device>();
        device->line = this;
        device->silence = format.bits == 8 ? 0x80 : 0;
        Device *const opening = device.get();
        {
            // Current before SDL starts its thread, so that the first block pulls.
            std::lock_guard<std::mutex> lock(gParkMutex);
            current = std::move(device);
        }
        const SDL_AudioSpec want = WantedSpec(format, &Line::Callback, opening);
        SDL_AudioSpec have;
        SdlCall call;
        // No changes allowed: SDL converts to what the hardware takes.
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(hasName ? name.c_str() : nullptr, 0, &want, &have, 0);
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            if (id == 0) {
                current.reset();
                return false;
            }
            opening->id = id;
            gOutputTaken.store(true);
            // A start that waited too long for this device is not heard late on it.
            DropLateStart(Clock::now());
        }
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    // With gParkMutex held in `lock`: hands the current device to a closer thread of its own;
    // from then on its callback pulls nothing.
    void LetGo(std::unique_lock<std::mutex> &lock, const std::shared_ptr<Line> &self) {
        std::unique_ptr<Device> device = std::move(current);
        ++closing;
        ++gClosing;
        ++gRetiring;
        lock.unlock();
        std::thread([line = self, closingDevice = std::move(device)]() mutable {
            pthread_setname_np(pthread_self(), "AudioCloser");
            CloseDevice(std::move(closingDevice));
            {
                SdlCall call(SdlScope::kOneDevice);
                SDL_TLSCleanup();
            }
            line.reset();
            Retired();
        }).detach();
        lock.lock();
    }

    // Closes a device counted in gClosing and its line's closes: waits for its audio thread to
    // finish (the call lets it out of the park).
    static void CloseDevice(std::unique_ptr<Device> device) {
        if (device == nullptr) {
            return;
        }
        {
            SdlCall call(SdlScope::kOneDevice);
            SDL_CloseAudioDevice(device->id);
        }
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            --device->line->closing;
            --gClosing;
        }
        gParkChange.notify_all();
    }

public:
    // The audio thread: pulls while started, parks while paused, writes silence while its
    // device is let go.
    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *device = static_cast<Device *>(userdata);
        Line *line = device->line;
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (!device->threadChecked) {
            device->parks = OnSdlAudioThread();
            device->threadChecked = true;
        }
        const auto pulls = [&] { return line->running && line->current.get() == device; };
        gParkChange.wait(lock, [&] { return pulls() || !device->parks || gSdlCalls > 0; });
        if (!pulls()) {
            lock.unlock();
            std::memset(stream, device->silence, static_cast<size_t>(len));
            return;
        }
        line->pulling = true;
        lock.unlock();
        line->pull(line->user, stream, len);
        lock.lock();
        line->pulling = false;
        if (!line->running) {
            lock.unlock();
            line->pullDone.notify_all();
        }
    }

    // How long the keeper waits before it tries again to take a card that refused.
    static constexpr std::chrono::milliseconds kRetryDelay{500};

    // Set before the keeper starts.
    AudioPullFn pull = nullptr;
    void *user = nullptr;
    AudioFormat format;
    // The keeper's: the library started for the line; the forced output's name.
    bool library = false;
    bool hasName = false;
    std::string name;
    // Under gParkMutex: the device that plays (none while let go; its id 0 while it opens),
    // written only by the keeper; started; a pull in progress; the keeper is to look at the card;
    // the last take of the card failed; the output was closed; a start was dropped and its owner
    // not told yet; the first take's outcome (0 not yet, 1 taken, -1 refused); the line's devices
    // being closed; when the output last went to rest; when the start now asked for was asked.
    std::unique_ptr<Device> current;
    bool running = false;
    bool pulling = false;
    bool checkCard = false;
    bool failed = false;
    bool quit = false;
    bool dropped = false;
    int32_t firstTake = 0;
    int32_t closing = 0;
    Clock::time_point restingSince;
    Clock::time_point askedAt;
    std::condition_variable pullDone;
};

class SdlAudioOutput : public AudioOutput {
public:
    ~SdlAudioOutput() override { Close(); }

    bool Open(const AudioFormat &format, AudioPullFn pull, void *user) override {
        Close();
        if (!IsOpenableFormat(format) || pull == nullptr) {
            return false;
        }
        WaitForStragglersAtExit();
        const bool learnIfTaken = !gOutputTaken.load();
        auto line = std::make_shared<Line>();
        line->pull = pull;
        line->user = user;
        line->format = format;
        line->restingSince = Clock::now();
        std::thread([line]() mutable {
            line->Keep(line);
            line.reset();
            Retired();
        }).detach();
        line_ = std::move(line);
        open_ = true;
        if (learnIfTaken) {
            std::unique_lock<std::mutex> lock(gParkMutex);
            gParkChange.wait(lock, [this] { return line_->firstTake != 0; });
            if (line_->firstTake < 0) {
                lock.unlock();
                Close();
                return false;
            }
        }
        return true;
    }

    void Close() override {
        if (!open_) {
            return;
        }
        {
            std::unique_lock<std::mutex> lock(gParkMutex);
            line_->quit = true;
            line_->running = false;
            ++gRetiring;
            line_->pullDone.wait(lock, [this] { return !line_->pulling; });
        }
        gParkChange.notify_all();
        line_.reset();
        open_ = false;
    }

    bool IsOpen() const override { return open_; }

    bool HoldsCard() const override {
        if (!open_) {
            return false;
        }
        std::lock_guard<std::mutex> lock(gParkMutex);
        return line_->current != nullptr && line_->current->id != 0;
    }

    bool SetPaused(bool paused) override {
        if (!open_) {
            return false;
        }
        Line &line = *line_;
        std::unique_lock<std::mutex> lock(gParkMutex);
        if (paused) {
            if (line.running) {
                line.running = false;
                line.restingSince = Clock::now();
            }
            line.pullDone.wait(lock, [&] { return !line.pulling; });
        } else {
            if (!line.running) {
                line.running = true;
                line.askedAt = Clock::now();
            }
            line.checkCard = true;
        }
        lock.unlock();
        // The keeper's hold starts now, or it takes the card.
        gParkChange.notify_all();
        return true;
    }

    bool TakeDroppedStart() override {
        if (!open_) {
            return false;
        }
        bool dropped = false;
        {
            std::lock_guard<std::mutex> lock(gParkMutex);
            line_->DropLateStart(Clock::now());
            dropped = std::exchange(line_->dropped, false);
        }
        if (dropped) {
            gParkChange.notify_all();
        }
        return dropped;
    }

private:
    bool open_ = false;
    std::shared_ptr<Line> line_;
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

bool AwaitSdlAudioClosers(int32_t ms) {
    return AwaitRetired(ms);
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
