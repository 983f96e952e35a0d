// SDL's output device: the sound card, held while it plays and through short rests.
#ifdef HARROW_HAVE_SDL2

#include "platform/SdlAudio.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <string>
#include <thread>

namespace platform {

namespace {

using namespace sdlaudio;

// The outputs' lines (Line below): their state and the devices they are closing. Never destroyed
// (see SdlAudio.h).
std::mutex &gLineMutex = *new std::mutex;
std::condition_variable &gLineChange = *new std::condition_variable;
// Under gLineMutex: the outputs' devices being closed, over all lines.
int32_t gDevicesClosing = 0;
// Set once the library has answered an output's take, either way, or an output has opened before
// its answer came: later opens take their card on their keeper and never wait for it.
std::atomic<bool> gOpensReturnAtOnce{false};

// How long a start waits for its card before it is dropped.
constexpr std::chrono::milliseconds kTakeLimit{1000};

// How long after the library said there is no card an output asks it again, at a start: doubled
// at each refusal up to the most, so that an output without a card does not ask (and the library
// write its errors) at every sound, and still takes a card that comes later (an audio server
// started again). Meanwhile starts are dropped at once, as on the silent device.
constexpr std::chrono::milliseconds kNoCardRetryFirst{4000};
constexpr std::chrono::milliseconds kNoCardRetryMost{60000};

// Under gLineMutex: what the library last said of the card, over every output of the process, so
// that an output opened afresh (one given up for a movie and taken again) keeps to the back-off
// of the one before it rather than asking at once.
bool gNoCard = false;
Clock::time_point gAskAgainAt;
Clock::duration gNoCardWait = kNoCardRetryFirst;

// With gLineMutex held: whether an output may ask the library for a card now.
bool MayAskForCard(Clock::time_point now) {
    return !gNoCard || now >= gAskAgainAt;
}

// With gLineMutex held: notes the library's answer to a take.
void NoteCardAnswer(bool taken) {
    gOpensReturnAtOnce.store(true);
    if (taken) {
        gNoCard = false;
        gNoCardWait = kNoCardRetryFirst;
        return;
    }
    gNoCard = true;
    gAskAgainAt = Clock::now() + gNoCardWait;
    gNoCardWait = std::min<Clock::duration>(gNoCardWait * 2, kNoCardRetryMost);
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
// hands the taking of the card to the keeper (the caller waits for it only until the library has
// once answered in the process, to learn whether there is a card, and then at most kAnswerWait;
// after a refusal every output keeps to one back-off, kNoCardRetryFirst), and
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
    // Counted in gDevicesClosing and its line's devicesClosing (MarkClosing).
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
        std::unique_lock<std::mutex> lock(gLineMutex);
        firstTake = taken ? 1 : -1;
        gLineChange.notify_all();
        while (!quit) {
            const auto now = Clock::now();
            if (DropLateStart(now)) {
                continue;
            }
            if (running && current == nullptr) {
                if (!MayAskForCard(now)) {
                    // The library said lately that there is no card: the output is silent, and
                    // its start ends at once, as on the silent device.
                    DropStart(now);
                    continue;
                }
                lock.unlock();
                const bool opened = Take();
                lock.lock();
                if (!opened && running) {
                    DropStart(Clock::now());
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
                    gLineChange.wait_until(lock, until);
                } else {
                    LetGo(lock, self);
                }
                continue;
            }
            gLineChange.wait(lock);
        }
        std::unique_ptr<Device> device = TakeCurrent();
        if (device != nullptr) {
            MarkClosing(*device);
        }
        lock.unlock();
        CloseDevice(std::move(device));
        lock.lock();
        gLineChange.wait(lock, [this] { return devicesClosing == 0; });
        lock.unlock();
        SdlCall call;
        if (library) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // SDL keeps per-thread data (its error text) that only its own threads free at exit.
        SDL_TLSCleanup();
    }

    // With gLineMutex held: counts the device among the closes in progress, once. A close counts
    // the device it ends before it returns, so that an output opened right after, on a driver
    // that takes one device at a time, waits for that close rather than for the retry.
    void MarkClosing(Device &device) {
        if (!device.closing) {
            device.closing = true;
            ++devicesClosing;
            ++gDevicesClosing;
        }
    }

    // With gLineMutex held: gives up a start whose card has not come within kTakeLimit; the
    // output goes back to rest.
    bool DropLateStart(Clock::time_point now) {
        if (!running || (current != nullptr && current->id != 0) || now - askedAt < kTakeLimit) {
            return false;
        }
        DropStart(now);
        return true;
    }

    // With gLineMutex held: the current device, no longer current; its callback pulls no more.
    std::unique_ptr<Device> TakeCurrent() {
        playing.store(nullptr);
        return std::move(current);
    }

    // With gLineMutex held: gives up the start asked for; the output goes back to rest.
    void DropStart(Clock::time_point now) {
        running = false;
        dropped = true;
        restingSince = now;
    }

private:
    // Starts the library for the line the first time, then opens a device; where the driver
    // takes one device at a time, again after each close in progress ends. Asks nothing while
    // the library's last answer was that there is no card and the back-off has not ended; notes
    // the answer it gets.
    bool Take() {
        {
            std::lock_guard<std::mutex> lock(gLineMutex);
            if (!MayAskForCard(Clock::now())) {
                return false;
            }
        }
        if (library && restartLibrary && !Closing()) {
            LetLibraryGo();
        }
        if (!library) {
            AwaitStartup();
            SdlCall call;
            {
                // Another output may have been refused while this one waited for the library.
                std::lock_guard<std::mutex> lock(gLineMutex);
                if (!MayAskForCard(Clock::now())) {
                    return false;
                }
            }
            library = InitSdlAudio();
            if (!library) {
                std::lock_guard<std::mutex> lock(gLineMutex);
                NoteCardAnswer(false);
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
        bool asked = false;
        bool opened = OpenDevice(&asked);
        std::unique_lock<std::mutex> lock(gLineMutex);
        while (!opened && gDevicesClosing > 0 && !quit) {
            const int32_t closingNow = gDevicesClosing;
            gLineChange.wait(lock, [&] { return gDevicesClosing < closingNow || quit; });
            lock.unlock();
            opened = OpenDevice(&asked);
            lock.lock();
        }
        if (opened) {
            NoteCardAnswer(true);
            return true;
        }
        if (asked && gDevicesClosing == 0) {
            // Refused with no close in progress that could have held the card: no card. (A
            // take cut short by the output's close, or refused beside a close, tells nothing.)
            NoteCardAnswer(false);
        }
        lock.unlock();
        // The next try starts the library afresh, so that it finds an audio server or card that
        // has come meanwhile rather than the driver it fell back to. Not while a device of the
        // line is still closing: the library's end would close that device too, beside its
        // closer, and both would wait for its thread (every later call into the library with
        // them). The line lets it go once its closes are done.
        restartLibrary = true;
        if (!Closing()) {
            LetLibraryGo();
        }
        return false;
    }

    // Whether a device of the line is still being closed. Only the keeper starts a close once
    // the line is open, so a false answer holds until the keeper starts one.
    bool Closing() {
        std::lock_guard<std::mutex> lock(gLineMutex);
        return devicesClosing > 0;
    }

    // The keeper's, with none of the line's devices closing: lets the library go.
    void LetLibraryGo() {
        SdlCall call;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        library = false;
        restartLibrary = false;
    }

    // Opens a device as the current one and starts its thread, which pulls at once when the
    // output is started and otherwise parks at its first block. False, with no current device,
    // when SDL refuses; `asked` tells whether SDL was asked (a closed output asks nothing).
    bool OpenDevice(bool *asked) {
        *asked = false;
        auto device = std::make_unique<Device>();
        device->line = this;
        device->silence = format.bits == 8 ? 0x80 : 0;
        Device *const opening = device.get();
        {
            // Current before SDL starts its thread, so that the first block pulls. A closed
            // output takes no device.
            std::lock_guard<std::mutex> lock(gLineMutex);
            if (quit) {
                return false;
            }
            current = std::move(device);
            playing.store(opening);
        }
        const SDL_AudioSpec want = WantedSpec(format, &Line::Callback, opening);
        SDL_AudioSpec have;
        SdlCall call;
        *asked = true;
        // No changes allowed: SDL converts to what the hardware takes.
        const SDL_AudioDeviceID id =
            SDL_OpenAudioDevice(hasName ? name.c_str() : nullptr, 0, &want, &have, 0);
        {
            std::lock_guard<std::mutex> lock(gLineMutex);
            if (id == 0) {
                if (opening->closing) {
                    // Counted by a close meanwhile: no device to wait for.
                    --devicesClosing;
                    --gDevicesClosing;
                    gLineChange.notify_all();
                }
                TakeCurrent();
                return false;
            }
            opening->id = id;
            // A start that waited too long for this device is not heard late on it.
            DropLateStart(Clock::now());
        }
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    // With gLineMutex held in `lock`: hands the current device to a closer thread of its own;
    // from then on its callback pulls nothing.
    void LetGo(std::unique_lock<std::mutex> &lock, const std::shared_ptr<Line> &self) {
        std::unique_ptr<Device> device = TakeCurrent();
        MarkClosing(*device);
        BeginBackgroundWork();
        lock.unlock();
        std::thread([line = self, closingDevice = std::move(device)]() mutable {
            pthread_setname_np(pthread_self(), "AudioCloser");
            CloseDevice(std::move(closingDevice));
            {
                SdlCall call(SdlScope::kOneDevice);
                SDL_TLSCleanup();
            }
            line.reset();
            EndBackgroundWork();
        }).detach();
        lock.lock();
    }

    // Closes a device counted in gDevicesClosing and its line's closes: waits for its audio thread
    // to finish (the call lets it out of the park).
    static void CloseDevice(std::unique_ptr<Device> device) {
        if (device == nullptr) {
            return;
        }
        {
            SdlCall call(SdlScope::kOneDevice);
            SDL_CloseAudioDevice(device->id);
        }
        {
            std::lock_guard<std::mutex> lock(gLineMutex);
            --device->line->devicesClosing;
            --gDevicesClosing;
        }
        gLineChange.notify_all();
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
            const uint32_t seen = ParkWakes();
            if (pulls() || SdlCallInProgress()) {
                break;
            }
            AwaitParkWake(seen);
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

    // Set before the keeper starts.
    AudioPullFn pull = nullptr;
    void *user = nullptr;
    AudioFormat format;
    // The keeper's: the library started for the line; to be started afresh once the line's
    // closes are done (a take was refused); the forced output's name.
    bool library = false;
    bool restartLibrary = false;
    bool hasName = false;
    std::string name;
    // Started (written under gLineMutex, read by the audio threads); the current device, as the
    // audio threads see it; the callbacks in a pull (or on their way to one).
    std::atomic<bool> running{false};
    std::atomic<Device *> playing{nullptr};
    std::atomic<int32_t> pulling{0};
    // Under gLineMutex: the device that plays (none while let go; its id 0 while it opens),
    // written only by the keeper; the keeper is to look at the card; the output was closed; a start
    // was dropped and its owner not told yet; the first take's outcome (0 not yet, 1 taken, -1
    // refused); the line's devices being closed; when the output last went to rest; when the start
    // now asked for was asked.
    std::unique_ptr<Device> current;
    bool checkCard = false;
    bool quit = false;
    bool dropped = false;
    int32_t firstTake = 0;
    int32_t devicesClosing = 0;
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
        WaitForBackgroundWorkAtExit();
        // Only the process's first opens wait, to learn whether there is a card at all; once
        // the library has answered, an open is silent until its keeper takes the card, as the
        // back-off allows.
        const bool learnIfTaken = !gOpensReturnAtOnce.load();
        auto line = std::make_shared<Line>();
        line->pull = pull;
        line->user = user;
        line->format = format;
        line->restingSince = Clock::now();
        std::thread([line]() mutable {
            line->Keep(line);
            line.reset();
            EndBackgroundWork();
        }).detach();
        line_ = std::move(line);
        open_ = true;
        if (learnIfTaken) {
            std::unique_lock<std::mutex> lock(gLineMutex);
            if (!gLineChange.wait_for(lock, kAnswerWait,
                                      [this] { return line_->firstTake != 0; })) {
                // Not known yet: the library's start or the sound server is held up. The output
                // is open and silent until its keeper takes the card; later opens do not wait.
                gOpensReturnAtOnce.store(true);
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
            std::lock_guard<std::mutex> lock(gLineMutex);
            line_->quit = true;
            line_->running = false;
            if (line_->current != nullptr) {
                line_->MarkClosing(*line_->current);
            }
            BeginBackgroundWork();
        }
        line_->AwaitPulls();
        gLineChange.notify_all();
        line_.reset();
        open_ = false;
    }

    bool IsOpen() const override { return open_; }

    bool HoldsCard() const override {
        if (!open_) {
            return false;
        }
        std::lock_guard<std::mutex> lock(gLineMutex);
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
            std::lock_guard<std::mutex> lock(gLineMutex);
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
        gLineChange.notify_all();
        return true;
    }

    bool TakeDroppedStart() override {
        if (!open_) {
            return false;
        }
        bool dropped = false;
        {
            std::lock_guard<std::mutex> lock(gLineMutex);
            line_->DropLateStart(Clock::now());
            dropped = std::exchange(line_->dropped, false);
        }
        if (dropped) {
            gLineChange.notify_all();
        }
        return dropped;
    }

private:
    bool open_ = false;
    std::shared_ptr<Line> line_;
};

} // namespace

std::unique_ptr<AudioOutput> MakeSdlAudioOutput() {
    return std::make_unique<SdlAudioOutput>();
}

} // namespace platform

#endif
