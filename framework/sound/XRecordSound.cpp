/*
 * Runs one shared recorder for all its users and turns each finished recording into a numbered
 * wave file. Acquire builds the recorder, notifier and meter for the first user, and the last
 * Release takes them down and sweeps the files. Between them, StartRecording, Pause, Resume and
 * Stop drive the recorder, but a take is saved only in OnModeChange, when a stop arrives that no
 * pause explains. Take numbers count down from a preference, and the sound device is inactive
 * while recording runs.
 */
#include "framework/sound/XRecordSound.h"

#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResourceFetcher.h"
#include "framework/sound/CRecordMeter.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/MciModes.h"
#include "framework/sound/XSoundRecordingCallback.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

#include <climits>
#include <string>

namespace {

int32_t gTakeNumber = -1;
XDirSpec gTakeFolder;
// At most this many take files are looked for at a release, whatever the preference says.
constexpr int64_t kMaxTakesSwept = 100000;

int32_t ReadLastRecorded() {
    return GetAppPrefs().GetIntPref(XRecordSound::kSpecialSection,
                                    XRecordSound::kLastRecordedSoundKey,
                                    XRecordSound::kDefaultLastRecorded, INT32_MIN, INT32_MAX);
}

// Whether some fetcher in the chain holds a wave under the id.
bool ChainHasWave(int32_t id) {
    for (int32_t i = 0; i < GetResourceFetcherCount(); ++i) {
        if (XResourceFetcher *fetcher = GetResourceFetcherAt(i)) {
            if (fetcher->HasResource(kWaveSoundType, id)) {
                return true;
            }
        }
    }
    return false;
}

void SetDeviceActive(int32_t active) {
    if (CSoundDevice *device = GetCurrentSoundDevice()) {
        SetSoundActive(device, active);
    }
}

XRecordSound *gRecorder = nullptr;

} // namespace

void ZWinRecordingCallback::OnModeChange(const std::string &modeName, int32_t mode) {
    if (recorder_ != nullptr) {
        recorder_->OnModeChange(modeName, mode);
    }
}

XRecordSound *XRecordSound::Acquire() {
    // Made on the first call ever and kept to the end of the program.
    static XRecordSound recorder;
    gRecorder = &recorder;
    // The count rises only after the parts are built, so if building throws, the next call tries
    // again.
    if (recorder.users_ == 0) {
        recorder.BuildParts();
    }
    ++recorder.users_;
    return &recorder;
}

void XRecordSound::Release(XRecordSound *recorder) {
    if (recorder == nullptr || recorder->users_ <= 0) {
        return;
    }
    if (--recorder->users_ == 0) {
        recorder->TearDown(false);
    }
}

XRecordSound::~XRecordSound() {
    // At exit the preferences and the sound device may be gone already: the takes are swept
    // with the value read at the acquisition, and the device is left alone.
    if (recorder_) {
        TearDown(true);
    }
    gRecorder = nullptr;
}

void XRecordSound::BuildParts() {
    notifier_ = std::make_unique<ZWinRecordingCallback>();
    notifier_->SetRecorder(this);
    recorder_ = CSoundRecord::CreateSoundRecord();
    CSoundRecord::SetCallback(notifier_.get());
    meter_ = CRecordMeter::CreateRecordMeter(recorder_.get());
    gTakeNumber = ReadLastRecorded();
    lastRecorded_ = gTakeNumber;
    // The start value is written back, so the preference holds the upper end of the sweep that
    // TearDown makes.
    GetAppPrefs().SetLongPref(kSpecialSection, kLastRecordedSoundKey, gTakeNumber);
    recording_ = paused_ = pausing_ = takePending_ = false;
    callback_ = nullptr;
}

void XRecordSound::TearDown(bool atExit) {
    // The meter was made over the recorder and goes first. The notifier goes last, so a mode
    // change reported while the recorder stops still finds it.
    CRecordMeter::DeleteRecordMeter(meter_);
    if (recorder_) {
        recorder_->Stop();
    }
    recorder_.reset();
    if (CSoundRecord::GetCallback() == notifier_.get()) {
        CSoundRecord::SetCallback(nullptr);
    }
    notifier_.reset();
    if (!atExit && (recording_ || pausing_)) {
        // A recording cut short by the release gives the card back.
        SetDeviceActive(1);
    }
    recording_ = paused_ = pausing_ = takePending_ = false;
    callback_ = nullptr;
    // The takes of this acquisition are temporary.
    const int64_t last = atExit ? lastRecorded_ : ReadLastRecorded();
    int64_t first = gTakeNumber;
    // With -1 and -150001 the span is 150000, so the sweep starts at -100001 and covers the 100000
    // numbers nearest the start value. 64-bit values keep the subtraction from overflowing.
    if (last - first > kMaxTakesSwept) {
        first = last - kMaxTakesSwept;
    }
    for (int64_t number = first; number < last; ++number) {
        const std::string name = TakeFileName(static_cast<int32_t>(number));
        if (platform::IsRegularFile(name)) {
            platform::RemoveFile(name);
        }
    }
}

void XRecordSound::StartRecording(int32_t maxDurationMs, XSoundRecordingCallback *callback,
                                  int32_t wantRate, int32_t wantBits) {
    if (callback != nullptr) {
        callback->SetWantedFormat(wantRate, wantBits);
    }
    // The device is set inactive before the recorder is asked, and active again if it refuses. The
    // callback is stored only on success, so a failed start never posts it.
    SetDeviceActive(0);
    if (!recorder_ || recorder_->Record(maxDurationMs) == 0) {
        SetDeviceActive(1);
        throw CNotSupportedException("Recording could not start: no sound input is available.");
    }
    recording_ = recorder_->IsRecording();
    paused_ = recorder_->IsPaused();
    pausing_ = false;
    takePending_ = true;
    callback_ = callback;
}

void XRecordSound::Stop() {
    if (!recorder_) {
        return;
    }
    if (pausing_ && !recorder_->IsRecording()) {
        // Stopped while paused: the take ends here.
        pausing_ = false;
        // The recorder already stands still, so the stop is reported from here. The pause flag
        // must be down first, or the handler would take this for the pause's own stop and leave
        // the take open.
        OnModeChange(MciModeName(kMciModeStop), kMciModeStop);
        return;
    }
    pausing_ = false;
    recorder_->Stop();
    recording_ = recorder_->IsRecording();
    paused_ = recorder_->IsPaused();
}

void XRecordSound::Pause() {
    if (!recorder_ || recorder_->Pause() == 0) {
        throw CNotSupportedException("There is no recording to pause.");
    }
    // Marks the stop that a pause may bring, so that OnModeChange neither saves the take nor posts
    // the callback.
    pausing_ = true;
    paused_ = true;
    recording_ = false;
}

void XRecordSound::Resume() {
    // The stop of a pause made the device active again, so it has to be set inactive once more.
    // The callback given at the start is kept and still fires at the end.
    SetDeviceActive(0);
    if (!recorder_ || recorder_->ResumeRecording() == 0) {
        SetDeviceActive(1);
        throw CNotSupportedException("Recording could not go on: no sound input is available.");
    }
    pausing_ = false;
    recording_ = recorder_->IsRecording();
    paused_ = recorder_->IsPaused();
    takePending_ = true;
}

double XRecordSound::GetRecordedFraction() const {
    return recorder_ ? recorder_->GetRecordedFraction() : 0.0;
}

double XRecordSound::GetInputLevel() const {
    // Without a meter the answer is -1, which can be told from a level of 0.
    return meter_ ? meter_->GetLevelFraction() : -1.0;
}

void XRecordSound::OnModeChange(const std::string &, int32_t mode) {
    switch (mode) {
    case kMciModePlay:
    case kMciModeRecord:
    case kMciModePause:
        if (recorder_) {
            recording_ = recorder_->IsRecording();
            paused_ = recorder_->IsPaused() || pausing_;
        }
        break;
    case kMciModeStop: {
        if (recorder_) {
            recording_ = recorder_->IsRecording();
        }
        paused_ = pausing_;
        // This comes before the test for a pause, so the device is active during a pause too.
        SetDeviceActive(1);
        if (pausing_ || recording_) {
            // A pause's stop, or a stop overtaken by a resume: the take stays open.
            break;
        }
        // SaveTake clears the flag, so a second stop for the same take saves and posts nothing.
        if (takePending_) {
            SaveTake();
            if (recorder_) {
                recorder_->SeekStart();
            }
            if (XSoundRecordingCallback *callback = callback_) {
                // Cleared before the call, so that a callback which starts the next recording does
                // not have its new entry wiped afterwards.
                callback_ = nullptr;
                callback->Post();
            }
        }
        break;
    }
    default:
        break;
    }
}

void XRecordSound::SaveTake() {
    do {
        // Stepping down before the test gives each take a new number and passes over ids that
        // already name a wave: after -4, with -5 in use, the take becomes -6. The search ends at
        // INT32_MIN whether that is free or not.
        --gTakeNumber;
    } while (gTakeNumber > INT32_MIN && ChainHasWave(gTakeNumber));
    if (recorder_) {
        // A child's folder that is not there yet is made; a failure shows at LoadTake.
        const XDirSpec folder = GetTakeFolder();
        if (!XDirSpec::Exists(folder)) {
            XDirSpec::Create(folder);
        }
        recorder_->Save(TakeFileName(gTakeNumber));
    }
    takePending_ = false;
}

int32_t XRecordSound::GetTakeNumber() {
    return gTakeNumber;
}

XDirSpec XRecordSound::GetTakeFolder() {
    // A folder that was set wins over the current user's, and that over the application data path.
    if (gTakeFolder.GetPath().GetLength() != 0) {
        return gTakeFolder;
    }
    if (XKidTracker *tracker = GetKidTracker()) {
        return tracker->GetCurrentUserFolder();
    }
    return XDirSpec(XPrefs::GetAppDataPath());
}

void XRecordSound::SetTakeFolder(const XDirSpec &folder) {
    gTakeFolder = folder;
}

std::string XRecordSound::TakeFileName(int32_t number) {
    const XString name((std::to_string(number) + ".wav").c_str());
    // Number -5 becomes "-5.wav". The folder is looked up at each call, so a take is found again
    // only while the folder is the one it was saved in.
    return XFileSpec(GetTakeFolder(), name).GetPath().CStr();
}
