// One call into SDL's audio at a time, and what the output and the capture share of SDL.
#ifdef HARROW_HAVE_SDL2

#include "platform/SdlAudio.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace platform {

namespace sdlaudio {

namespace {

// Calls into SDL go one at a time (gSdlMutex), except an output's close of one of its devices and
// its look at a device's status: SDL's close can take seconds (PulseAudio's, until the server
// next asks for sound) and must hold up no other call, the next open of the output included.
// Those touch only their own device's state; the library's last quit cannot come meanwhile, as
// the output holds the library until its closes are done.
std::mutex &gSdlMutex = *new std::mutex;
// Calls into SDL in progress, of either scope.
std::atomic<int32_t> gSdlCalls{0};
// Moved by whatever may let a parked audio thread out.
std::atomic<uint32_t> gParkWakes{0};
// How many times this process has started the audio subsystem.
std::atomic<int32_t> gSdlStarts{0};

} // namespace

SdlCall::SdlCall(SdlScope scope) : scope_(scope) {
    gSdlCalls.fetch_add(1);
    WakeParked();
    if (scope_ == SdlScope::kAlone) {
        gSdlMutex.lock();
    }
}

SdlCall::~SdlCall() {
    if (scope_ == SdlScope::kAlone) {
        gSdlMutex.unlock();
    }
    gSdlCalls.fetch_sub(1);
}

uint32_t ParkWakes() {
    return gParkWakes.load();
}

void AwaitParkWake(uint32_t seen) {
    gParkWakes.wait(seen);
}

void WakeParked() {
    gParkWakes.fetch_add(1);
    gParkWakes.notify_all();
}

bool SdlCallInProgress() {
    return gSdlCalls.load() > 0;
}

// SDL would otherwise take over Ctrl+C and termination and turn them into events nothing reads: a
// program with sound could not be stopped from its terminal.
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

// SDL's own audio threads are named "SDLAudioP1" and so on; SDL's PipeWire and JACK drivers call
// back from the audio server's threads instead.
bool OnSdlAudioThread() {
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 &&
           std::strncmp(name, "SDLAudio", 8) == 0;
}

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

} // namespace sdlaudio

int32_t CountSdlAudioStarts() {
    return sdlaudio::gSdlStarts.load();
}

std::string GetSdlVersion() {
    SDL_version version;
    SDL_GetVersion(&version);
    return std::to_string(version.major) + "." + std::to_string(version.minor);
}

} // namespace platform

#endif
