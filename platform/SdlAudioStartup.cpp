// The start-up's hold on SDL's audio, and the program end's wait for the work left on threads of
// ours (cards being let go, errands).
#ifdef HARROW_HAVE_SDL2

#include "platform/SdlAudio.h"

#include <stdlib.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>

namespace platform {

namespace sdlaudio {

namespace {

// How long the program's end waits for the work left.
constexpr int32_t kExitWaitMs = 1000;

// The background work not done yet (BeginBackgroundWork).
std::mutex &gWorkMutex = *new std::mutex;
std::condition_variable &gWorkDone = *new std::condition_variable;
int32_t gBackgroundWork = 0;

// The program's end waits a while for the work left. Past that it ends at once with its status,
// without the rest of what exit does (the libraries' own clean-up, the destructors of what was
// made before the first output): a thread held inside the sound library by a server that stopped
// answering could wake meanwhile and touch what they free.
void EndWithoutBackgroundWork(int status, void *) {
    if (!AwaitBackgroundWork(kExitWaitMs)) {
        // Not every stream: one a held-up thread writes to (SDL's disk driver) stays locked.
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }
}

// The start-up's hold on the audio subsystem (BeginSdlAudioStartup), taken and let go by errands.
struct StartupHold {
    // The last errand of the hold's (its start or its end).
    std::mutex mutex;
    std::shared_future<void> done;
    // The errand thread's.
    bool held = false;
};

// Never destroyed: its errand may be held inside SDL when the program ends.
StartupHold &Startup() {
    static StartupHold &hold = *new StartupHold;
    return hold;
}

} // namespace

void WaitForBackgroundWorkAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { on_exit(&EndWithoutBackgroundWork, nullptr); });
}

void BeginBackgroundWork() {
    WaitForBackgroundWorkAtExit();
    std::lock_guard<std::mutex> lock(gWorkMutex);
    ++gBackgroundWork;
}

void EndBackgroundWork() {
    {
        std::lock_guard<std::mutex> lock(gWorkMutex);
        --gBackgroundWork;
    }
    gWorkDone.notify_all();
}

bool AwaitBackgroundWork(int32_t ms) {
    std::unique_lock<std::mutex> lock(gWorkMutex);
    return gWorkDone.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                              [] { return gBackgroundWork == 0; });
}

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

} // namespace sdlaudio

void BeginSdlAudioStartup() {
    sdlaudio::StartupHold &startup = sdlaudio::Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    startup.done = sdlaudio::Ask<void>([&startup] {
        if (!startup.held) {
            sdlaudio::SdlCall call;
            startup.held = sdlaudio::InitSdlAudio();
        }
    });
}

void EndSdlAudioStartup() {
    sdlaudio::StartupHold &startup = sdlaudio::Startup();
    std::lock_guard<std::mutex> lock(startup.mutex);
    if (!startup.done.valid()) {
        return;
    }
    // With ALSA the last quit waits for SDL's device watcher to finish one more round of reading
    // the ALSA configuration: an errand waits, not the caller's start-up. The library's next user
    // on a thread of its own waits for it (AwaitStartup).
    startup.done = sdlaudio::Ask<void>([&startup] {
        if (startup.held) {
            startup.held = false;
            sdlaudio::SdlCall call;
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    });
}

bool AwaitSdlAudioBackgroundWork(int32_t ms) {
    return sdlaudio::AwaitBackgroundWork(ms);
}

} // namespace platform

#endif
