#pragma once
// CSoundRecord: the recorder under the voice recording: one take of PCM from the sound card's
// capture stream (platform/Audio.h), recorded in the format the program plays sound in, kept in
// memory and saved as a wave file on request.
//
// It reports to one global listener (ZSoundRecordCallback) the way the system's recorder did:
// the mode as it changes (527 "MCI_MODE_RECORD" when recording starts, 525 "MCI_MODE_STOP"
// when it stops), and every 250 ms while recording the milliseconds since recording started; a
// recording that reaches its limit stops itself at that notification. Notifications come
// through the posted-callback queue on the main thread, never from inside a call.
//
// Threads: the capture callback (audio thread) appends to the take and updates the peak under
// the take's lock; everything else runs on the main thread. Results: 1 success, 0 failure.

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
    // Ends the recording (when there is one); 1 always.
    int32_t Stop();
    // 0 when idle; otherwise Stop, and the recorder is paused.
    int32_t Pause();
    // Records on at the end of the take.
    int32_t ResumeRecording();
    // Replaces the file with the take as a RIFF WAVE file, written atomically; 0 on failure.
    int32_t Save(const std::string &fileName);
    int32_t SeekStart() { return 1; }
    int32_t SeekEnd() { return 1; }
    // The milliseconds recorded.
    int32_t GetPosition() const;
    // The length kept at the last stop.
    int32_t GetLength() const { return length_; }
    double GetRecordedFraction() const;
    int32_t CanRecord() const { return 1; }
    int32_t CanSave() const { return 1; }
    bool IsRecording() const { return recording_; }
    bool IsPaused() const { return paused_; }
    bool IsIdle() const { return !recording_; }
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

    std::unique_ptr<platform::AudioCapture> capture_;
    platform::AudioFormat format_;
    bool recording_ = false;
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
