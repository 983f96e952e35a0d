// The errand thread of SDL's audio, and the list of outputs asked of it.
#ifdef HARROW_HAVE_SDL2

#include "platform/SdlAudio.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace sdlaudio {

namespace {

class Errands {
public:
    void Post(std::function<void()> work) {
        BeginBackgroundWork();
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
            EndBackgroundWork();
            lock.lock();
        }
    }

    // The errands asked and not begun, and whether the thread runs.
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

} // namespace

void PostErrand(std::function<void()> work) {
    TheErrands().Post(std::move(work));
}

} // namespace sdlaudio

std::vector<std::string> ListSdlAudioOutputs(bool *answered) {
    using namespace sdlaudio;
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

} // namespace platform

#endif
