/*
 * Chooses at build time between the SDL2 backend and null streams that never open, behind one set
 * of functions. A maker function set at run time comes before either choice, but for new streams
 * only; listing, version and start-up calls do not consult it. The forced output index and the
 * hold time are just stored here, and the SDL backend's keeper threads read them later, which is
 * why this state is atomic.
 */
#include "platform/Audio.h"

#include <atomic>

namespace platform {

#ifdef HARROW_HAVE_SDL2
std::unique_ptr<AudioOutput> MakeSdlAudioOutput();
std::vector<std::string> ListSdlAudioOutputs(bool *answered);
std::string GetSdlVersion();
std::unique_ptr<AudioCapture> MakeSdlAudioCapture();
void BeginSdlAudioStartup();
void EndSdlAudioStartup();
int32_t CountSdlAudioStarts();
bool AwaitSdlAudioBackgroundWork(int32_t ms);
#endif

namespace {

// Keeps the base class's HoldsCard and TakeDroppedStart, which both come out false since IsOpen is
// false.
class NullAudioOutput : public AudioOutput {
public:
    bool Open(const AudioFormat &, AudioPullFn, void *) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool SetPaused(bool) override { return false; }
};

class NullAudioCapture : public AudioCapture {
public:
    bool HasDevice() override { return false; }
    bool Open(const AudioFormat &, AudioPushFn, void *) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    void SetPaused(bool) override {}
};

std::atomic<AudioOutputMaker> gMaker{nullptr};
std::atomic<int32_t> gForcedOutput{-1};
std::atomic<int32_t> gHoldMs{kDefaultAudioHoldMs};
std::atomic<AudioCaptureMaker> gCaptureMaker{nullptr};

} // namespace

std::unique_ptr<AudioOutput> MakeNullAudioOutput() {
    return std::make_unique<NullAudioOutput>();
}

std::unique_ptr<AudioOutput> MakeAudioOutput() {
    // Loaded once into a local, so that a maker swapped to null between the test and the call
    // cannot be called.
    if (const AudioOutputMaker maker = gMaker.load(); maker != nullptr) {
        return maker();
    }
#ifdef HARROW_HAVE_SDL2
    return MakeSdlAudioOutput();
#else
    return MakeNullAudioOutput();
#endif
}

// Swaps in one atomic step; passing the returned value back restores the earlier choice, null
// included. Outputs already made are unaffected.
AudioOutputMaker SetAudioOutputMaker(AudioOutputMaker maker) {
    return gMaker.exchange(maker);
}

std::vector<std::string> ListAudioOutputs(bool *answered) {
#ifdef HARROW_HAVE_SDL2
    return ListSdlAudioOutputs(answered);
#else
    // With no library to wait for, the empty list is a definite answer, not a late one.
    if (answered != nullptr) {
        *answered = true;
    }
    return {};
#endif
}

std::vector<std::string> ListAudioOutputs() {
    return ListAudioOutputs(nullptr);
}

std::string GetAudioLibraryVersion() {
#ifdef HARROW_HAVE_SDL2
    return GetSdlVersion();
#else
    return {};
#endif
}

void BeginAudioStartup() {
#ifdef HARROW_HAVE_SDL2
    BeginSdlAudioStartup();
#endif
}

void EndAudioStartup() {
#ifdef HARROW_HAVE_SDL2
    EndSdlAudioStartup();
#endif
}

int32_t CountAudioLibraryStarts() {
#ifdef HARROW_HAVE_SDL2
    return CountSdlAudioStarts();
#else
    return 0;
#endif
}

bool AwaitAudioBackgroundWork(int32_t ms) {
#ifdef HARROW_HAVE_SDL2
    return AwaitSdlAudioBackgroundWork(ms);
#else
    (void)ms;
    return true;
#endif
}

void SetForcedAudioOutput(int32_t index) {
    // Any negative index becomes -1, so -7 reads back as -1. The upper end is not checked here:
    // the SDL backend compares it with the device count when a line starts the library.
    gForcedOutput.store(index < 0 ? -1 : index);
}

int32_t GetForcedAudioOutput() {
    return gForcedOutput.load();
}

void SetAudioHoldMs(int32_t ms) {
    // Negative times become 0, with which a paused output's card is let go without a hold.
    gHoldMs.store(ms < 0 ? 0 : ms);
}

int32_t GetAudioHoldMs() {
    return gHoldMs.load();
}

std::unique_ptr<AudioCapture> MakeNullAudioCapture() {
    return std::make_unique<NullAudioCapture>();
}

std::unique_ptr<AudioCapture> MakeAudioCapture() {
    // Same single load as in MakeAudioOutput, for the same reason.
    if (const AudioCaptureMaker maker = gCaptureMaker.load(); maker != nullptr) {
        return maker();
    }
#ifdef HARROW_HAVE_SDL2
    return MakeSdlAudioCapture();
#else
    return MakeNullAudioCapture();
#endif
}

AudioCaptureMaker SetAudioCaptureMaker(AudioCaptureMaker maker) {
    return gCaptureMaker.exchange(maker);
}

} // namespace platform
