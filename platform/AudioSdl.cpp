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
#include <deque>
#include <functional>
#include <future>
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
// and keeps them out until it returns (SdlCall): they write silence meanwhile. The parked threads
// take no lock: they wait for gParkWakes to move (WakeParked), and read what they wait for from
// atomics, so that nothing they hold can hold up a start.
std::atomic<uint32_t> gParkWakes{0};
// Calls into SDL in progress.
std::atomic<int32_t> gSdlCalls{0};

// Lets parked audio threads look again at what they wait for.
void WakeParked() {
    gParkWakes.fetch_add(1);
    gParkWakes.notify_all();
}

// The outputs' lines (Line below) and the outputs' devices being closed.
std::mutex &gParkMutex = *new std::mutex;
std::condition_variable &gParkChange = *new std::condition_variable;
// Under gParkMutex: the outputs' devices being closed.
int32_t gClosing = 0;

// Under gExitMutex: the threads on their way out (closers, and keepers of closed outputs) and the
// errands not done yet, which the program's end waits for a while.
std::mutex &gExitMutex = *new std::mutex;
std::condition_variable &gExitChange = *new std::condition_variable;
int32_t gRetiring = 0;
// Set once an output of this process has taken a card: later opens take theirs on their keeper.
std::atomic<bool> gOutputTaken{false};
// Set while the first take of an output that opened without waiting for it is still to come.
std::atomic<bool> gFirstTakeLate{false};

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
        gSdlCalls.fetch_add(1);
        WakeParked();
        if (scope_ == SdlScope::kAlone) {
            gSdlMutex.lock();
        }
    }
    ~SdlCall() {
        if (scope_ == SdlScope::kAlone) {
            gSdlMutex.unlock();
        }
        gSdlCalls.fetch_sub(1);
    }
    SdlCall(const SdlCall &) = delete;
    SdlCall &operator=(const SdlCall &) = delete;

private:
    SdlScope scope_;
};

// One more thread on its way out, or errand, for the program's end to wait for.
void Retiring() {
    std::lock_guard<std::mutex> lock(gExitMutex);
    ++gRetiring;
}

// One of them is done.
void Retired() {
    {
        std::lock_guard<std::mutex> lock(gExitMutex);
        --gRetiring;
    }
    gExitChange.notify_all();
}

bool AwaitRetired(int32_t ms) {
    std::unique_lock<std::mutex> lock(gExitMutex);
    return gExitChange.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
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

// Set up before the first thread of ours goes into SDL (the errands', the first output's), so that
// the program's end waits for them.
void WaitForStragglersAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { on_exit(&EndWithoutStragglers, nullptr); });
}

// Errands: work for SDL that a caller waits for only a while. The user-interface thread asks
// things of the library (the outputs, the microphone) that a sound server that stopped answering
// holds up for tens of seconds (each try to reach it times out after 30 s), and the library's
// start-up and its global lock are held up the same way. Such work runs on the errand thread, one
// errand at a time in the order asked; its caller waits for the answer at most kAnswerWait, and
// past that goes on with what it knew before (not known yet). Errands are counted with the
// threads the program's end waits for.
constexpr std::chrono::milliseconds kAnswerWait{kAudioAnswerMs};

class Errands {
public:
    void Post(std::function<void()> work) {
        WaitForStragglersAtExit();
        Retiring();
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(work));
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        ready_.notify_one();
    }

private:
    void Run() {
        pthread_setname_np(pthread_self(), "AudioErrands");
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return !queue_.empty(); });
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            work();
            {
                // SDL keeps per-thread data (its error text) that only its own threads free.
                SdlCall call(SdlScope::kOneDevice);
                SDL_TLSCleanup();
            }
            Retired();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool started_ = false;
};

// Never destroyed: its thread may be held inside SDL when the program ends.
Errands &TheErrands() {
    static Errands &errands = *new Errands;
    return errands;
}

// Posts `work` as an errand; its answer comes in the future given back.
template <class T> std::shared_future<T> Ask(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::shared_future<T> answer = task->get_future().share();
    TheErrands().Post([task] { (*task)(); });
    return answer;
}

template <class T> bool AnsweredInTime(const std::shared_future<T> &answer) {
    return answer.wait_for(kAnswerWait) == std::future_status::ready;
}

// A question asked of SDL by errand whose last answer is kept: asked again once the last asking
// has answered, never twice at once (a server that does not answer would pile them up). A caller
// the answer does not come to in time takes the last one kept (`fallback` before the first).
template <class T> class KeptAnswer {
public:
    KeptAnswer(std::function<T()> ask, T fallback)
        : ask_(std::move(ask)), last_(std::move(fallback)) {}

    // The answer; `answered` false when it did not come in time.
    T Get(bool *answered) {
        std::shared_future<T> asking;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!asking_.valid() ||
                asking_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
                asking_ = Ask<T>([this] {
                    T answer = ask_();
                    std::lock_guard<std::mutex> kept(mutex_);
                    last_ = answer;
                    return answer;
                });
            }
            asking = asking_;
        }
        const bool inTime = AnsweredInTime(asking);
        if (answered != nullptr) {
            *answered = inTime;
        }
        if (inTime) {
            return asking.get();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        return last_;
    }

private:
    std::function<T()> ask_;
    std::mutex mutex_;
    std::shared_future<T> asking_;
    T last_;
};

// The start-up's hold on the audio subsystem (BeginSdlAudioStartup), taken and let go by errands.
struct StartupHold {
    std::mutex mutex;
    // The last errand of the hold's (its start or its end).
    std::shared_future<void> done;
    // The errand thread's.
    bool held = false;
};

// Never destroyed: its errand may be held inside SDL when the program ends.
StartupHold &Startup() {
    static StartupHold &hold = *new StartupHold;
    return hold;
}

// The library's users on threads of their own wait for the start-up's errands: starting the
// library beside them would start it twice. (Errands come after them anyway.)
void AwaitStartup() {
    std::shared_future<void> done;
    {
        StartupHold &startup = Startup();
        std::lock_guard<std::mutex> lock(startup.mutex);
        done = startup.done;
    }
    if (done.valid()) {
        done.wait();
    }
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
// taken once in the process, to learn whether there is one, and then at most kAnswerWait), and
// Close hands the keeper and the devices the line they share and returns once a block being
// pulled is done; they end by themselves once SDL lets them go. Close counts the device it ends
// among the closes in progress before it returns, so that the next open on a driver that takes
// one device at a time waits for that close and not for a retry.
//
// Where the callback comes from the audio server's own thread rather than SDL's (PipeWire, JACK)
// it must not wait there, which would hold up the server; a paused output writes silence then,
// until the hold ends.

struct Line;

// One SDL device of an output and what its audio thread knows of itself (its own: whether its
// callback may park, known from its first call). Only its line's current device pulls; one
// being closed writes silence.
struct Device {
    Line *line = nullptr;
    SDL_AudioDeviceID id = 0;
    uint8_t silence = 0;
    bool parks = false;
    bool threadChecked = false;
    // Counted in gClosing and its line's closes (MarkClosing).
    bool closing = false;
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
        gFirstTakeLate.store(false);
        Clock::duration noCardWait = kNoCardRetryFirst;
        auto retryAt = Clock::now() + noCardWait;
        failed = !taken;
        gParkChange.notify_all();
        while (!quit) {
            const auto now = Clock::now();
            if (DropLateStart(now)) {
                continue;
            }
            if (running && current == nullptr) {
                if (failed && now < retryAt) {
                    // The library said lately that there is no card: the output is silent, and
                    // its start ends at once, as on the silent device.
                    DropStart(now);
                    continue;
                }
                lock.unlock();
                const bool opened = Take();
                lock.lock();
                failed = !opened;
                if (opened) {
                    noCardWait = kNoCardRetryFirst;
                } else {
                    retryAt = Clock::now() + noCardWait;
                    noCardWait = std::min<Clock::duration>(noCardWait * 2, kNoCardRetryMost);
                    if (running) {
                        DropStart(Clock::now());
                    }
                }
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
        std::unique_ptr<Device> device = TakeCurrent();
        if (device != nullptr) {
            MarkClosing(*device);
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

    // With gParkMutex held: counts the device among the closes in progress, once. A close counts
    // the device it ends before it returns, so that an output opened right after, on a driver
    // that takes one device at a time, waits for that close rather than for the retry.
    void MarkClosing(Device &device) {
        if (!device.closing) {
            device.closing = true;
            ++closing;
            ++gClosing;
        }
    }

    // With gParkMutex held: gives up a start whose card has not come within kTakeLimit; the
    // output goes back to rest.
    bool DropLateStart(Clock::time_point now) {
        if (!running || (current != nullptr && current->id != 0) || now - askedAt < kTakeLimit) {
            return false;
        }
        DropStart(now);
        return true;
    }

    // With gParkMutex held: the current device, no longer current; its callback pulls no more.
    std::unique_ptr<Device> TakeCurrent() {
        playing.store(nullptr);
        return std::move(current);
    }

    // With gParkMutex held: gives up the start asked for; the output goes back to rest.
    void DropStart(Clock::time_point now) {
        running = false;
        dropped = true;
        restingSince = now;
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
        lock.unlock();
        if (!opened) {
            // The next try starts the library afresh, so that it finds an audio server or card
            // that has come meanwhile rather than the driver it fell back to.
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            library = false;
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
            // Current before SDL starts its thread, so that the first block pulls. A closed
            // output takes no device.
            std::lock_guard<std::mutex> lock(gParkMutex);
            if (quit) {
                return false;
            }
            current = std::move(device);
            playing.store(opening);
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
                if (opening->closing) {
                    // Counted by a close meanwhile: no device to wait for.
                    --closing;
                    --gClosing;
                    gParkChange.notify_all();
                }
                TakeCurrent();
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
        std::unique_ptr<Device> device = TakeCurrent();
        MarkClosing(*device);
        Retiring();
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
        if (!device->threadChecked) {
            device->parks = OnSdlAudioThread();
            device->threadChecked = true;
        }
        const auto pulls = [&] { return line->running.load() && line->playing.load() == device; };
        while (device->parks) {
            const uint32_t seen = gParkWakes.load();
            if (pulls() || gSdlCalls.load() > 0) {
                break;
            }
            gParkWakes.wait(seen);
        }
        // Counted before the look, so that a pause that stops the pulling either is seen here or
        // sees this pull and waits for it (AwaitPulls).
        line->pulling.fetch_add(1);
        const bool pulled = pulls();
        if (pulled) {
            line->pull(line->user, stream, len);
        }
        if (line->pulling.fetch_sub(1) == 1) {
            line->pulling.notify_all();
        }
        if (!pulled) {
            std::memset(stream, device->silence, static_cast<size_t>(len));
        }
    }

    // Once running is false: waits for a pull in progress to end; none starts after.
    void AwaitPulls() {
        for (int32_t now = pulling.load(); now != 0; now = pulling.load()) {
            pulling.wait(now);
        }
    }

    // How long after the library said there is no card the keeper asks it again, at a start:
    // doubled at each refusal up to the most, so that an output without a card does not ask (and
    // the library write its errors) at every sound, and still takes a card that comes later (an
    // audio server started again). Meanwhile its starts are dropped at once.
    static constexpr std::chrono::milliseconds kNoCardRetryFirst{4000};
    static constexpr std::chrono::milliseconds kNoCardRetryMost{60000};

    // Set before the keeper starts.
    AudioPullFn pull = nullptr;
    void *user = nullptr;
    AudioFormat format;
    // The keeper's: the library started for the line; the forced output's name.
    bool library = false;
    bool hasName = false;
    std::string name;
    // Started (written under gParkMutex, read by the audio threads); the current device, as the
    // audio threads see it; the callbacks in a pull (or on their way to one).
    std::atomic<bool> running{false};
    std::atomic<Device *> playing{nullptr};
    std::atomic<int32_t> pulling{0};
    // Under gParkMutex: the device that plays (none while let go; its id 0 while it opens),
    // written only by the keeper; the keeper is to look at the card;
    // the last take of the card failed; the output was closed; a start was dropped and its owner
    // not told yet; the first take's outcome (0 not yet, 1 taken, -1 refused); the line's devices
    // being closed; when the output last went to rest; when the start now asked for was asked.
    std::unique_ptr<Device> current;
    bool checkCard = false;
    bool failed = false;
    bool quit = false;
    bool dropped = false;
    int32_t firstTake = 0;
    int32_t closing = 0;
    Clock::time_point restingSince;
    Clock::time_point askedAt;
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
        const bool learnIfTaken = !gOutputTaken.load() && !gFirstTakeLate.load();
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
            if (!gParkChange.wait_for(lock, kAnswerWait,
                                      [this] { return line_->firstTake != 0; })) {
                // Not known yet: the library's start or the sound server is held up. The output
                // is open and silent until its keeper takes the card; later opens do not wait.
                gFirstTakeLate.store(true);
                return true;
            }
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
            std::lock_guard<std::mutex> lock(gParkMutex);
            line_->quit = true;
            line_->running = false;
            if (line_->current != nullptr) {
                line_->MarkClosing(*line_->current);
            }
            Retiring();
        }
        line_->AwaitPulls();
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
        {
            // Never held by an audio thread or an errand: a start waits at most for the
            // keeper's or a closer's look at the line.
            std::lock_guard<std::mutex> lock(gParkMutex);
            if (paused) {
                if (line.running) {
                    line.running = false;
                    line.restingSince = Clock::now();
                }
            } else {
                if (!line.running) {
                    line.running = true;
                    line.askedAt = Clock::now();
                }
                line.checkCard = true;
            }
        }
        if (paused) {
            line.AwaitPulls();
        } else {
            WakeParked();
        }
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

// The input side: SDL's capture device, pushing what it records. Its opening, its closing and the
// look for a device go to SDL by errand (a sound server that stopped answering holds each of them
// up for seconds), so the caller waits at most kAnswerWait: an open not done by then is given up
// (closed once it is done), a close goes on by itself, and a look without an answer finds no
// device.

// What one opening of a capture shares with its errands and its device's audio thread; each of
// them keeps it while it runs.
struct CaptureLine {
    AudioPushFn push = nullptr;
    void *user = nullptr;
    // Under mutex: the open came in time and is the capture's; given up or closed (no push
    // from then on); a push in progress.
    std::mutex mutex;
    std::condition_variable pushDone;
    bool open = false;
    bool closed = false;
    bool pushing = false;
    // Written by the open's errand (before `open` is set), then read only.
    SDL_AudioDeviceID device = 0;

    static void SDLCALL Callback(void *userdata, Uint8 *stream, int len) {
        auto *line = static_cast<CaptureLine *>(userdata);
        std::unique_lock<std::mutex> lock(line->mutex);
        if (line->closed) {
            return;
        }
        line->pushing = true;
        lock.unlock();
        line->push(line->user, stream, len);
        lock.lock();
        line->pushing = false;
        if (line->closed) {
            lock.unlock();
            line->pushDone.notify_all();
        }
    }

    // On the errand thread: lets the device and the library go.
    void Release() const {
        {
            SdlCall call(SdlScope::kOneDevice);
            SDL_CloseAudioDevice(device);
        }
        SdlCall call;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// Whether the driver offers an input device; -1 means it cannot count them: one may still open.
bool LookForCaptureDevice() {
    SdlCall call;
    if (!InitSdlAudio()) {
        return false;
    }
    const bool found = SDL_GetNumAudioDevices(1) != 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return found;
}

class SdlAudioCapture : public AudioCapture {
public:
    ~SdlAudioCapture() override { Close(); }

    bool HasDevice() override {
        static KeptAnswer<bool> &found = *new KeptAnswer<bool>(&LookForCaptureDevice, false);
        return found.Get(nullptr);
    }

    bool Open(const AudioFormat &format, AudioPushFn push, void *user) override {
        Close();
        if (!IsOpenableFormat(format) || push == nullptr) {
            return false;
        }
        auto line = std::make_shared<CaptureLine>();
        line->push = push;
        line->user = user;
        const SDL_AudioSpec want = WantedSpec(format, &CaptureLine::Callback, line.get());
        const std::shared_future<bool> opened = Ask<bool>([line, want] {
            {
                std::lock_guard<std::mutex> lock(line->mutex);
                if (line->closed) {
                    return false;
                }
            }
            {
                SdlCall call;
                if (!InitSdlAudio()) {
                    return false;
                }
                SDL_AudioSpec have;
                line->device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
                if (line->device == 0) {
                    SDL_QuitSubSystem(SDL_INIT_AUDIO);
                    return false;
                }
            }
            bool kept = false;
            {
                std::lock_guard<std::mutex> lock(line->mutex);
                kept = !line->closed;
                line->open = kept;
            }
            if (!kept) {
                line->Release();
            }
            return kept;
        });
        AnsweredInTime(opened);
        std::lock_guard<std::mutex> lock(line->mutex);
        if (!line->open) {
            // Refused, or given up: an open that comes later lets its device go at once.
            line->closed = true;
            return false;
        }
        line_ = std::move(line);
        return true;
    }

    void Close() override {
        if (line_ == nullptr) {
            return;
        }
        const std::shared_ptr<CaptureLine> line = std::move(line_);
        {
            std::unique_lock<std::mutex> lock(line->mutex);
            line->closed = true;
            line->pushDone.wait(lock, [&] { return !line->pushing; });
        }
        AnsweredInTime(Ask<bool>([line] {
            line->Release();
            return true;
        }));
    }

    bool IsOpen() const override { return line_ != nullptr; }

    void SetPaused(bool paused) override {
        if (line_ != nullptr) {
            SDL_PauseAudioDevice(line_->device, paused ? 1 : 0);
        }
    }

private:
    std::shared_ptr<CaptureLine> line_;
};

} // namespace

std::unique_ptr<AudioCapture> MakeSdlAudioCapture() {
    return std::make_unique<SdlAudioCapture>();
}

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() {
    return std::make_unique<SdlAudioOutput>();
}

std::vector<std::string> ListSdlAudioOutputs(bool *answered) {
    static KeptAnswer<std::vector<std::string>> &outputs =
        *new KeptAnswer<std::vector<std::string>>(
            [] {
                std::vector<std::string> names;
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
            },
            std::vector<std::string>());
    return outputs.Get(answered);
}

void BeginSdlAudioStartup() {
    StartupHold &startup = Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    startup.done = Ask<void>([&startup] {
        if (!startup.held) {
            SdlCall call;
            startup.held = InitSdlAudio();
        }
    });
}

void EndSdlAudioStartup() {
    StartupHold &startup = Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    if (!startup.done.valid()) {
        return;
    }
    // With ALSA the last quit waits for SDL's device watcher to finish one more round of reading
    // the ALSA configuration: an errand waits, not the caller's start-up. The library's next user
    // on a thread of its own waits for it (AwaitStartup).
    startup.done = Ask<void>([&startup] {
        if (startup.held) {
            startup.held = false;
            SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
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
