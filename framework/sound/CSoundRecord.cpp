#include "framework/sound/CSoundRecord.h"

#include "framework/sound/CSoundDevice.h"
#include "framework/sound/MciModes.h"
#include "framework/sound/SWaveImage.h"
#include "framework/sound/ZPostedNotice.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/WholeFile.h"

#include <algorithm>
#include <cstring>

namespace {

ZSoundRecordCallback *gCallback = nullptr;

} // namespace

std::unique_ptr<CSoundRecord> CSoundRecord::CreateSoundRecord() {
    return std::make_unique<CSoundRecord>();
}

CSoundRecord::CSoundRecord() : XTimer(kPositionPeriodMs, 1) {
    // The take is recorded in the format the program plays sound in.
    SWaveFormatEx output;
    GetSoundOutputFormat(GetCurrentSoundDevice(), &output);
    format_.rate = static_cast<int32_t>(output.samplesPerSec);
    format_.channels = output.channels == 2 ? 2 : 1;
    format_.bits = output.bitsPerSample == 8 ? 8 : 16;
    format_.blockFrames = 1024;
}

CSoundRecord::~CSoundRecord() {
    StopCapture();
}

void CSoundRecord::SetCallback(ZSoundRecordCallback *callback) {
    gCallback = callback;
}

ZSoundRecordCallback *CSoundRecord::GetCallback() {
    return gCallback;
}

bool CSoundRecord::HasInputDevice() {
    if (capture_) {
        return true;
    }
    return platform::MakeAudioCapture()->HasDevice();
}

bool CSoundRecord::StartCapture() {
    StopCapture();
    capture_ = platform::MakeAudioCapture();
    if (!capture_->Open(format_, &CSoundRecord::Push, this)) {
        capture_.reset();
        return false;
    }
    capture_->SetPaused(false);
    return true;
}

void CSoundRecord::StopCapture() {
    if (capture_) {
        capture_->Close();
        capture_.reset();
    }
}

void CSoundRecord::Push(void *user, const uint8_t *in, int32_t bytes) {
    auto *self = static_cast<CSoundRecord *>(user);
    if (bytes <= 0) {
        return;
    }
    int32_t peak = 0;
    if (self->format_.bits == 16) {
        for (int32_t i = 0; i + 1 < bytes; i += 2) {
            const auto sample = static_cast<int16_t>(in[i] | (in[i + 1] << 8));
            peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
        }
    } else {
        for (int32_t i = 0; i < bytes; ++i) {
            peak = std::max(peak, std::abs((static_cast<int32_t>(in[i]) - 128) * 256));
        }
    }
    self->peak_.store(std::min(peak, 32767));
    std::lock_guard<std::mutex> lock(self->takeMutex_);
    self->take_.insert(self->take_.end(), in, in + bytes);
}

int32_t CSoundRecord::Record(int32_t maxDurationMs) {
    if (recording_) {
        Stop();
    }
    maxDuration_ = maxDurationMs;
    {
        std::lock_guard<std::mutex> lock(takeMutex_);
        take_.clear();
    }
    return ResumeRecording();
}

int32_t CSoundRecord::Stop() {
    if (recording_) {
        StopCapture();
        Suspend();
        recording_ = false;
        paused_ = false;
        ZPostedNotice::Send(life_, [this] { OnNotifyMode(kMciModeStop); });
    }
    return 1;
}

int32_t CSoundRecord::Pause() {
    if (!recording_) {
        return 0;
    }
    Stop();
    paused_ = true;
    return 1;
}

int32_t CSoundRecord::ResumeRecording() {
    if (recording_) {
        Stop();
    }
    // The take grows at its end.
    if (!StartCapture()) {
        return 0;
    }
    recording_ = true;
    paused_ = false;
    recordStart_ = platform::TickCount();
    SetLastFiring(recordStart_);
    XTimer::Resume();
    ZPostedNotice::Send(life_, [this] { OnNotifyMode(kMciModeRecord); });
    return 1;
}

std::vector<uint8_t> CSoundRecord::GetTake() const {
    std::lock_guard<std::mutex> lock(takeMutex_);
    return take_;
}

int32_t CSoundRecord::GetPosition() const {
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(takeMutex_);
        bytes = take_.size();
    }
    const int64_t frames = static_cast<int64_t>(bytes) / format_.FrameBytes();
    return format_.rate > 0 ? static_cast<int32_t>(frames * 1000 / format_.rate) : 0;
}

double CSoundRecord::GetRecordedFraction() const {
    return maxDuration_ > 0 ? static_cast<double>(GetPosition()) / maxDuration_ : 0.0;
}

int32_t CSoundRecord::Save(const std::string &fileName) {
    Stop();
    const std::vector<uint8_t> take = GetTake();
    std::string image(kPcmWaveHeaderBytes, '\0');
    SWaveImage::WritePcmHeader(
        reinterpret_cast<uint8_t *>(image.data()), static_cast<uint16_t>(format_.channels),
        static_cast<uint32_t>(format_.rate), static_cast<uint16_t>(format_.bits),
        static_cast<uint32_t>(take.size()));
    image.append(reinterpret_cast<const char *>(take.data()), take.size());
    try {
        platform::WriteFileAtomically(fileName, image);
    } catch (const CException &error) {
        if (gCallback != nullptr) {
            gCallback->OnError(error.what());
        }
        return 0;
    }
    return 1;
}

void CSoundRecord::Fire() {
    if (recording_) {
        ZPostedNotice::Send(life_, [this] { OnNotifyPosition(); });
    }
}

void CSoundRecord::OnNotifyMode(int32_t mode) {
    if (mode == kMciModeStop) {
        length_ = GetPosition();
        recording_ = false;
        paused_ = false;
    } else if (mode == kMciModeRecord) {
        recordStart_ = platform::TickCount();
    }
    if (gCallback != nullptr) {
        gCallback->OnModeChange(MciModeName(mode), mode);
    }
}

void CSoundRecord::OnNotifyPosition() {
    if (!recording_) {
        return;
    }
    elapsed_ = static_cast<int32_t>(platform::TickCount() - recordStart_);
    if (gCallback != nullptr) {
        gCallback->OnPosition(elapsed_);
    }
    if (elapsed_ >= maxDuration_) {
        Stop();
    }
}
