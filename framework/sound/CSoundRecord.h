#pragma once
// CSoundRecord: the recorder under the voice recording: one take of PCM from the sound card's
// capture stream (platform/Audio.h), recorded in the format the program plays sound in, kept in
// memory and saved as a wave file on request.
//
// It reports to one global listener (ZSoundRecordCallback) as a media window reports: the mode
// as it changes (527 "MCI_MODE_RECORD" when recording starts, 526 "MCI_MODE_PLAY" when playing
// starts, 525 "MCI_MODE_STOP" when either stops), and every 250 ms while recording the
// milliseconds since recording started; a recording that reaches its limit stops itself at
// that notification. Notifications come through the posted-callback queue on the main thread,
// never from inside a call; the flags change at once, in the call.
//
// The take can be played back on an output stream of its own (the program's sound device is
// left alone): forwards from the start, backwards from the end, or on from the current place.
// A play that reaches its end stops at the next 250 ms step. The current place (GetPosition, in
// milliseconds) is the end of the take while recording, follows the play while playing, and is
// otherwise where the last stop, seek or delete left it.
//
// Threads: the capture callback (audio thread) appends to the take and updates the peak, and
// the output's callback (audio thread) reads it, under the take's lock; everything else runs
// on the main thread. Results: 1 success, 0 failure: an operation that did not happen (no
// input or output to open, nothing to play, a place outside the take) never answers 1.

#include "framework/core/XTimer.h"
#include "platform/Audio.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZSoundRecordCallback {
public:
    virtual ~ZSoundRecordCallback() = default;
    virtual void OnError(const std::string &text) = 0;
    virtual void OnModeChange(const std::string &modeName, int32_t mode) = 0;
    virtual void OnPosition(int32_t elapsedMs) = 0;
    virtual void OnMedia(const std::string &name) = 0;
};

class CSoundRecord : private XTimer {
public:
    static constexpr int32_t kPositionPeriodMs = 250;

    static std::unique_ptr<CSoundRecord> CreateSoundRecord();
    CSoundRecord();
    // Stops the capture.
    ~CSoundRecord() override;

    // From the start of a new take, for at most `maxDurationMs`; 0 when the capture will not
    // open.
    int32_t Record(int32_t maxDurationMs);
    // Ends the recording or the play (when there is one); 1 always.
    int32_t Stop();
    // 0 when idle; otherwise Stop, and the recorder is paused.
    int32_t Pause();
    // Records on at the end of the take.
    int32_t ResumeRecording();
    // Replaces the file with the take as a RIFF WAVE file, written atomically; 0 on failure.
    int32_t Save(const std::string &fileName);
    // Plays the take from its start; 0 when there is nothing to play or no output opens.
    int32_t Play();
    // Plays the take backwards from its end.
    int32_t PlayReverse();
    // Plays on from the current place (to the end).
    int32_t PlayFromHere();
    // Each stops what is going on first; then the place becomes the start, the end or
    // `positionMs` (0 when that lies outside the take).
    int32_t SeekStart();
    int32_t SeekEnd();
    int32_t Seek(int32_t positionMs);
    // Cuts fromMs..toMs out of the take (both 0, or toMs beyond the end: up to the end); 0 while
    // recording or playing, and when the range is empty or outside the take.
    int32_t DeleteRange(int32_t fromMs, int32_t toMs);
    // The current place in milliseconds.
    int32_t GetPosition() const;
    // The length kept at the last stop.
    int32_t GetLength() const { return length_; }
    double GetRecordedFraction() const;
    // 1 when there is an input device to record from.
    int32_t CanRecord();
    // 1 when there is a take to play.
    int32_t CanPlay() const;
    int32_t CanSave() const { return 1; }
    bool IsRecording() const { return recording_; }
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }
    bool IsIdle() const { return !recording_ && !playing_; }
    int32_t GetMaxDuration() const { return maxDuration_; }
    // The take's format.
    const platform::AudioFormat &GetFormat() const { return format_; }
    // A copy of the recorded bytes.
    std::vector<uint8_t> GetTake() const;
    // The largest sample magnitude of the latest captured block as a signed 16-bit level;
    // -1 before anything was captured.
    int32_t GetPeak() const { return peak_.load(); }
    // Whether there is an input device at all.
    bool HasInputDevice();

    static void SetCallback(ZSoundRecordCallback *callback);
    static ZSoundRecordCallback *GetCallback();

    // The notifications as the recorder's window receives them.
    void OnNotifyMode(int32_t mode);
    void OnNotifyPosition();

private:
    void Fire() override;
    bool StartCapture();
    void StopCapture();
    static void Push(void *user, const uint8_t *in, int32_t bytes);
    // Plays from the current place, one frame on (+1) or back (-1) at a time.
    int32_t StartPlay(int32_t direction);
    void StopPlay();
    static void Pull(void *user, uint8_t *out, int32_t bytes);
    int64_t TakeFrames() const;
    int32_t FramesToMs(int64_t frames) const;
    int64_t MsToFrames(int32_t ms) const;

    std::unique_ptr<platform::AudioCapture> capture_;
    std::unique_ptr<platform::AudioOutput> output_;
    platform::AudioFormat format_;
    bool recording_ = false;
    bool playing_ = false;
    // The current place in frames while neither recording nor playing.
    int64_t place_ = 0;
    // While playing: the frame boundary the play stands at, its direction, and whether it has
    // run out (set by the output's callback).
    std::atomic<int64_t> playFrame_{0};
    int32_t playDirection_ = 1;
    std::atomic<bool> playEnded_{false};
    bool paused_ = false;
    int32_t length_ = 0;
    int32_t maxDuration_ = 10;
    int32_t elapsed_ = 0;
    uint32_t recordStart_ = 0;
    mutable std::mutex takeMutex_;
    std::vector<uint8_t> take_;
    std::atomic<int32_t> peak_{-1};
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
