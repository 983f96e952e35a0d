#pragma once
// Audio streams. An output stream: the sound card (or whatever the audio server offers)
// opened at one PCM format, pulling its samples from a callback on the audio thread. Two backends:
// SDL2's audio subsystem (SDL initialised for audio only) and a null backend that never opens, used
// when the build has no SDL and where no output is wanted.
//
// The pull callback runs on the audio thread; it must fill the whole block and do nothing
// else (no waiting, no calls back into the output).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AudioFormat {
    int32_t rate = 22050;
    // 1 or 2, interleaved.
    int32_t channels = 1;
    // 8 (unsigned, 128 silence) or 16 (signed, native order).
    int32_t bits = 16;
    // Frames per block the callback is asked for.
    int32_t blockFrames = 1024;

    int32_t FrameBytes() const { return channels * (bits / 8); }
};

using AudioPullFn = void (*)(void *user, uint8_t *out, int32_t bytes);

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens at exactly `format` (the backend converts to what the hardware takes), paused.
    // False when there is no output to open. The sound card is taken on a thread of the output's
    // own; the caller waits for it only until the library has once answered in the process (to
    // learn whether there is a card), later opens return at once, open, and silent while the
    // library's last answer was that there is no card (see SetPaused). That wait lasts at most
    // kAudioAnswerMs: an answer that does not come by then (the sound server does not answer)
    // opens the output silent, and the card is taken once the server answers.
    virtual bool Open(const AudioFormat &format, AudioPullFn pull, void *user) = 0;
    // Stops the callback for good: waits for a block being pulled, never for the sound card. The
    // card is let go on a thread of its own (SDL's close of a PulseAudio stream can take a second
    // or two, or for ever when the server stopped answering); AwaitAudioBackgroundWork waits for
    // it.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Starts or pauses the pulling, without waiting for the sound card either way. Paused, an
    // output sleeps: once SetPaused(true) returns the callback is not called again until the
    // output is started, and soon after no thread of the output wakes any more (an audio thread
    // that went on writing silence would wake some twenty times a second for nothing). A
    // sleeping output keeps its sound card for the hold time (GetAudioHoldMs), so a start within
    // it pulls the first block at once; then it lets the card go, on a thread of its own, so
    // that the audio server can rest the card. A start after that, or while the card is being let
    // go, takes it again on that thread and returns at once: the first block is pulled when the
    // card is ready. Where the card went away meanwhile it is taken again the same way. A start
    // whose card has not come within about a second is dropped: the output goes back to rest, and
    // TakeDroppedStart tells. Once the library has said there is no card, every output of the
    // process is silent: a start is dropped at once, and the card is asked for again only at a
    // start some seconds later (longer after each refusal), so that a card that comes later is
    // still taken. True
    // unless the output is closed. The first block pulled after a start is the first that is
    // heard, so a sound set up before the start loses none of its beginning.
    virtual bool SetPaused(bool paused) = 0;
    // Whether a start was dropped since the last call (its card did not come in time; the
    // sound server may have stopped answering): what waited for it is best not heard late.
    virtual bool TakeDroppedStart() { return false; }
    virtual bool HoldsCard() const { return IsOpen(); }
};

// How long a sleeping output keeps its sound card before it lets it go, in milliseconds, read as
// an output goes to rest (kDefaultAudioHoldMs until set). Short enough that an audio server that
// rests its idle cards (PulseAudio does 5 s after the last stream) rests them within 10 s of the
// last sound; long enough that speech and clicks keep finding the card held.
void SetAudioHoldMs(int32_t ms);
int32_t GetAudioHoldMs();
inline constexpr int32_t kDefaultAudioHoldMs = 3000;

// SDL2's output where the build has it, else the null output.
std::unique_ptr<AudioOutput> MakeAudioOutput();
std::unique_ptr<AudioOutput> MakeNullAudioOutput();

// A maker for the outputs that MakeAudioOutput hands out (null: back to the built-in choice);
// returns the previous one. Lets tests put a fake output under the sound device.
using AudioOutputMaker = std::unique_ptr<AudioOutput> (*)();
AudioOutputMaker SetAudioOutputMaker(AudioOutputMaker maker);

// How long a caller waits at most for the audio library's answer to a listing, a look for a
// microphone, a capture's open or close, and the first open of an output. A sound server that
// stopped answering holds the library up for tens of seconds; the work goes on by itself and its
// caller goes on with what was known before (not known yet: no output, no microphone). A little
// under a tenth of a second, so that the whole call stays within it.
inline constexpr int32_t kAudioAnswerMs = 90;

// The outputs the system offers (the wave-out devices), by name in the system's order; empty
// without SDL or without any output. The library is asked afresh, never twice at once; when its
// answer does not come within kAudioAnswerMs, the last list it gave (empty before the first), and
// `answered` (when given) false.
std::vector<std::string> ListAudioOutputs(bool *answered);
std::vector<std::string> ListAudioOutputs();
// The audio library's version as "major.minor"; empty for the null output.
std::string GetAudioLibraryVersion();
// The start-up's hold on the audio library. Starting it searches for an audio server and a
// sound card (without either, a few tenths of a second); listing the outputs and opening one each
// start it anew unless something keeps it started. BeginAudioStartup starts it on a thread of
// its own at once, beside the rest of the start-up, and keeps it started until EndAudioStartup, so
// the start-up's listing and opening find it ready. Neither waits for the library; what uses it
// comes after them. An output opened meanwhile keeps the library on. Both may be called more than
// once; End without Begin does nothing.
void BeginAudioStartup();
void EndAudioStartup();
// Waits at most `ms` milliseconds for the sound cards that closed outputs and captures are still
// letting go on threads of their own, and for the library's work their callers stopped waiting
// for; true when none is left. The program's end waits the same way, about a second; past that
// the process ends with its status at once, without them.
bool AwaitAudioBackgroundWork(int32_t ms);
// How many times this process has started the audio library (0 without one).
int32_t CountAudioLibraryStarts();
// The output that later opens use: an index into ListAudioOutputs, or -1 (the default) to let
// the system choose. An index that names no output lets the system choose too.
void SetForcedAudioOutput(int32_t index);
int32_t GetForcedAudioOutput();

// A capture stream: the sound card's input (the microphone) opened at one PCM format, pushing
// what it records to a callback on the audio thread, which must only copy the block away. Same
// two backends as the output: SDL2's capture device, and a null capture that has no device.
using AudioPushFn = void (*)(void *user, const uint8_t *in, int32_t bytes);

class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // Whether there is an input device to record from; false when the library does not answer
    // within kAudioAnswerMs and did not find one the last time it answered.
    virtual bool HasDevice() = 0;
    // Opens at exactly `format` (the backend converts), paused. False when nothing opens within
    // kAudioAnswerMs (an open that comes later lets its device go at once).
    virtual bool Open(const AudioFormat &format, AudioPushFn push, void *user) = 0;
    // Stops the callback for good; waits for a callback in progress, and for the card being let
    // go at most kAudioAnswerMs (SDL's close of a PulseAudio stream can take a second or two, or
    // for ever when the server stopped answering): the rest goes on by itself.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Starts or pauses the recording.
    virtual void SetPaused(bool paused) = 0;
};

// SDL2's capture where the build has it, else the null capture.
std::unique_ptr<AudioCapture> MakeAudioCapture();
std::unique_ptr<AudioCapture> MakeNullAudioCapture();
// As SetAudioOutputMaker, for the captures MakeAudioCapture hands out (tests feed a fake one).
using AudioCaptureMaker = std::unique_ptr<AudioCapture> (*)();
AudioCaptureMaker SetAudioCaptureMaker(AudioCaptureMaker maker);

} // namespace platform
