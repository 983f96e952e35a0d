#pragma once
// What the parts of the SDL2 backend of platform/Audio.h share (built only when SDL2 is found):
// one call into SDL at a time (SdlAudioLibrary.cpp), the errand thread and its kept answers
// (SdlAudioErrands.cpp), the start-up's hold and the program end's wait for the work left on
// threads of ours (SdlAudioStartup.cpp). The output (SdlAudioOutput.cpp) and the capture
// (SdlAudioCapture.cpp) are built on them.
//
// What is shared between threads here is never destroyed: threads of ours may still wait inside
// a sound server that stopped answering when the program ends (a condition variable's destructor
// would wait for its waiters).

#include "platform/Audio.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::sdlaudio {

using Clock = std::chrono::steady_clock;

// ---- One call into SDL at a time ----

// What a call into SDL may do beside others: nothing (one at a time), or close or look at one
// output device of ours.
enum class SdlScope { kAlone, kOneDevice };

// One call into SDL: one at a time unless its scope goes beside others, with parked audio threads
// let out (see AwaitParkWake) until it returns.
class SdlCall {
public:
    explicit SdlCall(SdlScope scope = SdlScope::kAlone);
    ~SdlCall();
    SdlCall(const SdlCall &) = delete;
    SdlCall &operator=(const SdlCall &) = delete;

private:
    SdlScope scope_;
};

// A paused output's audio thread waits in its callback (it parks), holding SDL's lock of its
// device. SDL's own threads may want that lock while they hold locks that our next call into SDL
// needs, so a parked thread goes on while a call is in progress. Parked threads take no lock: they
// note ParkWakes, look at what they wait for, and wait for it to move (AwaitParkWake); whatever
// may let them out moves it (WakeParked).
uint32_t ParkWakes();
void AwaitParkWake(uint32_t seen);
void WakeParked();
bool SdlCallInProgress();

// Within an SdlCall: starts the audio subsystem (reference counted by SDL), without SDL's signal
// handlers.
bool InitSdlAudio();
// Whether the calling thread is one of SDL's audio threads rather than the audio server's.
bool OnSdlAudioThread();
// Both directions take mono or stereo, 8 or 16 bits, at a positive rate.
bool IsOpenableFormat(const AudioFormat &format);
SDL_AudioSpec WantedSpec(const AudioFormat &format, SDL_AudioCallback callback, void *userdata);

// ---- The work left on threads of ours, which the program's end waits for ----

// Set up before the first thread of ours goes into SDL (the errands', the first output's keeper),
// so that the program's end waits for the work left: about a second, then it ends at once.
void WaitForBackgroundWorkAtExit();
// Counts one more piece: a thread on its way out (an output's closer, a closed output's keeper) or
// an errand not done yet.
void BeginBackgroundWork();
void EndBackgroundWork();
bool AwaitBackgroundWork(int32_t ms);

// ---- Errands ----

// Work for SDL that a caller waits for only a while. The user-interface thread asks things of the
// library (the outputs, the microphone) that a sound server that stopped answering holds up for
// tens of seconds (each try to reach it times out after 30 s), and the library's start-up and its
// global lock are held up the same way. Such work runs on the errand thread, one errand at a time
// in the order asked; its caller waits for the answer at most kAnswerWait, and past that goes on
// with what it knew before (not known yet). Errands count as background work.
inline constexpr std::chrono::milliseconds kAnswerWait{kAudioAnswerMs};

void PostErrand(std::function<void()> work);

// Posts `work` as an errand; its answer comes in the future given back.
template <class T> std::shared_future<T> Ask(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::shared_future<T> answer = task->get_future().share();
    PostErrand([task] { (*task)(); });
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
    // The asking in progress or last done, and the last answer.
    std::mutex mutex_;
    std::shared_future<T> asking_;
    T last_;
};

// ---- The start-up's hold ----

// The library's users on threads of their own wait for the start-up's errands: starting the
// library beside them would start it twice. (Errands come after them anyway.)
void AwaitStartup();

} // namespace platform::sdlaudio
