#pragma once
// XRecordSound: the shared voice recorder. Its users acquire it and release it; while anyone
// holds it, it has a recorder (CSoundRecord), a level meter (CRecordMeter) and a listener for
// the recorder's notifications (ZWinRecordingCallback).
//
// A recording: StartRecording deactivates the program's sound device, so the card is free,
// and starts the recorder; the recorder's STOP notification reactivates the device, saves the
// take (the recorder's place then goes back to its start) as "%d.wav" in the take folder (the
// current child's folder, never the process's working folder), and posts the caller's
// XSoundRecordingCallback, which loads the take converted to the format it asked for (the Rebus
// asks for 11025 Hz, 8 bits).
//
// Pause and resume: a pause stops the capture and reactivates the device, but the take stays
// open; Resume records on at its end, and the take saved at the final stop holds everything,
// what came after the resume included.
//
// Take numbers: one counter for the program, read at each first acquisition from "Last
// Recorded Sound ID" (section "Special", default 999999) and written back unchanged; each take
// counts it down first. A take number that names a 'WAVE' resource some fetcher in the chain
// has is skipped, and the take is read back from its own folder, never through the chain, so a
// take can never be confused with an archive's sound. At the last release every take file of
// the acquisition (the current take number up to the preference's value) is deleted.
//
// Main thread only.

#include "framework/core/XDirSpec.h"
#include "framework/sound/CSoundRecord.h"

#include <cstdint>
#include <memory>
#include <string>

class CRecordMeter;
class XRecordSound;
class XSoundRecordingCallback;

// Passes the recorder's mode changes to the voice recorder; the rest is ignored.
class ZWinRecordingCallback : public ZSoundRecordCallback {
public:
    void OnError(const std::string &) override {}
    void OnModeChange(const std::string &modeName, int32_t mode) override;
    void OnPosition(int32_t) override {}
    void OnMedia(const std::string &) override {}
    void SetRecorder(XRecordSound *recorder) { recorder_ = recorder; }
    XRecordSound *GetRecorder() const { return recorder_; }

private:
    XRecordSound *recorder_ = nullptr;
};

class XRecordSound {
public:
    static constexpr uint32_t kSpecialSection = 30013;
    static constexpr uint32_t kLastRecordedSoundKey = 31013;
    static constexpr int32_t kDefaultLastRecorded = 999999;

    static XRecordSound *Acquire();
    static void Release(XRecordSound *recorder);

    virtual ~XRecordSound();

    // CNotSupportedException (with the sound device active again) when recording cannot start.
    void StartRecording(int32_t maxDurationMs, XSoundRecordingCallback *callback, int32_t wantRate,
                        int32_t wantBits);
    void Stop();
    // CNotSupportedException when nothing is being recorded.
    void Pause();
    // CNotSupportedException when recording cannot go on.
    void Resume();
    double GetRecordedFraction() const;
    double GetInputLevel() const;
    // "Not available" (0) without a recorder, or without an input device to record from.
    int32_t CanRecord() const { return recorder_ ? recorder_->CanRecord() : 0; }
    // 1 while the recorder holds a take to play.
    int32_t CanPlay() const { return recorder_ ? recorder_->CanPlay() : 0; }
    void OnModeChange(const std::string &modeName, int32_t mode);

    bool IsRecording() const { return recording_; }
    bool IsPaused() const { return paused_; }
    bool IsTakePending() const { return takePending_; }
    int32_t GetUsers() const { return users_; }
    CSoundRecord *GetSoundRecord() const { return recorder_.get(); }
    CRecordMeter *GetMeter() const { return meter_.get(); }

    // The number of the last take saved (-1 before the first acquisition).
    static int32_t GetTakeNumber();
    // Where takes go: the folder set (tests, the shell), else the current child's folder.
    static XDirSpec GetTakeFolder();
    static void SetTakeFolder(const XDirSpec &folder);
    // The take's file: "%d.wav" in the take folder.
    static std::string TakeFileName(int32_t number);

private:
    XRecordSound() = default;
    void BuildParts();
    void TearDown(bool atExit);
    void SaveTake();

    bool recording_ = false;
    bool paused_ = false;
    // Set by Pause until Resume: the stop it causes keeps the take open.
    bool pausing_ = false;
    XSoundRecordingCallback *callback_ = nullptr;
    std::unique_ptr<CSoundRecord> recorder_;
    std::unique_ptr<ZWinRecordingCallback> notifier_;
    std::unique_ptr<CRecordMeter> meter_;
    bool takePending_ = false;
    int32_t users_ = 0;
    // The preference's value at the acquisition.
    int32_t lastRecorded_ = kDefaultLastRecorded;
};
