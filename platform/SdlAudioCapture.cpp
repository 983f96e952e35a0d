// SDL's capture device: the microphone.
#ifdef HARROW_HAVE_SDL2

#include "platform/SdlAudio.h"

#include <condition_variable>

namespace platform {

namespace {

using namespace sdlaudio;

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

} // namespace platform

#endif
