#pragma once
// CMilesSound: the audible sound device. It opens the program's audio output (platform/Audio.h)
// and mixes up to 9 sample slots into it on the audio thread: memory images played whole (with
// looping), and one double-buffered stream at a time fed by a streaming sound's functor.
//
// The output opens at the program's output format snapped to 11025, 22050 or 44100 Hz, 8 or 16
// bits, mono or stereo; each slot plays at its own sound's rate, volume (0..127) and pan (0..127,
// 64 in the middle; SoundVolume.h has the whole mapping), and the program's own volume
// (GetOutputVolumeWord) scales the mix. Every play sets its slot up afresh: a sound starts at
// full volume and centred, a stream at volume 100, until SetVolume or SetPan changes them.
//
// Threads. The audio thread only mixes: when a slot's sound ends (or a stream buffer has been
// played) it queues an end event, under the device's lock, in a queue that never drops one.
// Readers are told and deleted, and stream functors called, only from Idle (Service, Stop) on
// the main thread. PlayStream may come from the resource stream's reading thread.
//
// While the program is inactive, or a movie plays, the output is given up (closed) and taken
// again at activation. A retake finds the output's own state: silent while the audio library's
// last answer was that there is no card (each sound ends at once, as on the silent device; the
// card is asked for again at a play once the output's back-off ends). A retake that fails is
// retried at every Service, and meanwhile every sound ends as on the silent device.
//
// At rest the output sleeps. Once nothing has sounded for kQuietBlocksBeforeSleep whole blocks,
// so that the card has played out the end of the last sound, Service pauses the output, and
// with it the audio thread; the next play starts it again before it returns. Nothing is lost
// either way: a sound waits in its slot at its first sample until the output pulls, and the
// output stops and starts on silence at a block's edge, so no click is heard. While the output
// runs down to sleep the device asks for service (IsWindingDown) though no channel plays. A
// sleeping output lets its sound card go after a few seconds and takes it again at the next
// play without holding up the caller (platform/Audio.h); the sound then waits in its slot until
// the card is ready, or ends unheard when the card does not come within about a second.

#include "framework/sound/CSoundDevice.h"
#include "platform/Audio.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CSoundBufferFilled;

// The own-format switch: while it is set, a sound whose bytes begin with a RIFF WAVE header
// plays in that header's format; while it is clear every sound is taken to be in the output
// format. Clear when the program starts; the application sets it just before it makes the
// device.
void SetOwnSampleFormat(int32_t on);
int32_t GetOwnSampleFormat();

inline constexpr int32_t kAudibleSlotCount = 9;
// On the device's 0..127 scale: the middle of the pan, and the volume a stream starts at.
inline constexpr int32_t kMiddlePan = 64;
inline constexpr int32_t kStreamVolume = 100;
inline constexpr int32_t kAudibleMaxChannels = 8;
// The base's volume flag with everything the audible device does, streaming (0x400 and
// 0x1000) included.
inline constexpr int32_t kSoundCapsAudible = 0x16FF;
inline constexpr int32_t kSoundCapsStreams = 0x400 | 0x1000;
// Silent blocks the output plays after the last sound before it sleeps: the audio servers and
// cards hold one to two blocks, and the last sound's end must reach the speaker.
inline constexpr int32_t kQuietBlocksBeforeSleep = 4;

class CMilesSound : public CSoundDevice {
public:
    static const CSoundDeviceClass kClass;

    // The output comes from platform::MakeAudioOutput.
    CMilesSound();
    ~CMilesSound() override;

    const CSoundDeviceClass *GetRuntimeClass() const override { return &kClass; }
    int32_t Open() override;
    int32_t Close() override;
    int32_t GetCaps() override;
    int32_t GetMaxChannels(int32_t *count) override;
    int32_t SetDeviceChannels(int32_t count) override;
    // A slot holding no sound, the highest first; else the last channel.
    int32_t PickChannel() override;
    int32_t Activate(int32_t flag) override;
    int32_t ReleaseDevice() override;
    int32_t ReacquireDevice() override;
    // Retries a pending reacquire, then delivers the queued end events.
    int32_t Idle() override;
    // 1 while the output runs without a sound, on its way to sleep.
    int32_t IsWindingDown() override;
    int32_t Stop(int32_t channel) override;
    int32_t StopStreams(int32_t channel) override;
    int32_t HasStreams() override;
    int32_t GetChannelStatus(int32_t channel) override;
    int32_t PlayStream(XBufferFilledFunctor *functor, XStreamBuffer *buffer, int32_t channel,
                       const SWaveFormatEx &format) override;
    int32_t PlayMemory(CSoundReader *reader, int32_t channel, uint32_t flags) override;
    // Percent 0..100, scaled to 0..127.
    int32_t SetPan(int32_t channel, int32_t pan) override;
    int32_t SetVolume(int32_t channel, int32_t volume) override;

    // The output rate for a format's rate: 11025 up to 11025, 22050 up to 22050, else 44100.
    static int32_t SnapOutputRate(uint32_t rate);
    // The format the output is opened with (valid while open).
    const platform::AudioFormat &GetOutputFormat() const { return format_; }
    bool IsOutputOpen() const;
    // Whether the output is started (pulling blocks); false while it sleeps or is closed.
    bool IsOutputAwake() const { return awake_.load(); }
    int32_t GetSlotCount() const { return slotCount_; }
    // Pending end events not yet delivered.
    int32_t GetPendingEventCount() const;

    // Mixes `bytes` of output in the output format; what the audio thread calls.
    void Mix(uint8_t *out, int32_t bytes);

private:
    enum EventKind : int32_t { kEndOfSample = 0, kEndOfBuffer = 1, kStreamOverrun = 2 };

    struct StreamChunk {
        XStreamBuffer *buffer = nullptr;
        const uint8_t *data = nullptr;
        int32_t size = 0;
    };

    struct Slot {
        // The play's reader (plain sounds); kept until its end event is delivered.
        CSoundReader *reader = nullptr;
        // Being mixed now.
        bool sounding = false;
        // The channel holds a sound (the playing flag).
        bool playing = false;
        bool loop = false;
        const uint8_t *data = nullptr;
        int32_t frames = 0;
        int32_t channels = 1;
        int32_t bits = 16;
        uint32_t rate = 22050;
        // Source position in frames, 32.32 fixed point, and the step per output frame.
        uint64_t position = 0;
        uint64_t step = 0;
        int32_t volume = 127;
        int32_t pan = kMiddlePan;
        // Stream state: the functor and up to two queued chunks, the first one playing.
        CSoundBufferFilled *stream = nullptr;
        std::array<StreamChunk, 2> chunks{};
        int32_t chunkCount = 0;
    };

    struct Event {
        EventKind kind;
        int32_t channel;
        CSoundReader *reader;
        CSoundBufferFilled *stream;
    };

    bool OpenOutput();
    void CloseOutput();
    // Starts a sleeping output for a sound just set up in its slot. Any thread.
    void WakeOutput();
    // Puts the output to sleep when it has run quiet long enough (Idle).
    void SleepWhenQuiet();
    // Ends every sound, unheard, when the output gave up a start because its card did not come
    // in time (a sound server that stopped answering): played when it comes back, seconds
    // later, they would answer nothing the child did (Idle).
    void DropWhenStartDropped();
    // Ends every sound now, unheard, its end told at the next Idle.
    void EndEverySound();
    // Under the lock: a slot holds a sound or a stream that the output must play.
    bool AnySlotSounding() const;
    static void PullThunk(void *user, uint8_t *out, int32_t bytes);
    // Under the lock: mixes one slot into the accumulators; false when its sound ended.
    bool MixSlot(int32_t index, Slot &slot, int32_t *acc, int32_t frames);
    // Under the lock: queues an end event (never drops one).
    void QueueEvent(EventKind kind, int32_t channel, CSoundReader *reader,
                    CSoundBufferFilled *stream);
    void ClearSlot(Slot &slot);
    void StopSlot(int32_t channel);

    // Guards opening, closing, starting and pausing the output, which may come from a stream's
    // reading thread (PlayStream) as well as the main thread. Never taken by the audio thread,
    // and never taken while mutex_ is held: pausing waits for the audio thread, which takes
    // mutex_.
    std::mutex outputMutex_;
    std::unique_ptr<platform::AudioOutput> output_;
    // The output pulls blocks (written under outputMutex_).
    std::atomic<bool> awake_{false};
    platform::AudioFormat format_;
    bool driverOpen_ = false;
    bool released_ = false;
    bool reacquirePending_ = false;
    int32_t slotCount_ = 0;
    int32_t deviceChannels_ = kAudibleMaxChannels;
    int32_t streamChannel_ = -1;

    mutable std::mutex mutex_;
    std::array<Slot, kAudibleSlotCount> slots_{};
    std::vector<Event> events_;
    std::vector<int32_t> accumulator_;
    // Blocks mixed since a slot last sounded (under mutex_), up to kQuietBlocksBeforeSleep.
    int32_t quietBlocks_ = 0;
};
