/*
 * Records PCM blocks into a byte vector, plays that vector back in either direction, cuts it and
 * writes it out as a wave file. Push appends on the capture's thread and Pull reads on the
 * output's thread, both under takeMutex_, while the main thread starts and stops the streams and
 * keeps the flags. Positions are kept in frames and turned into milliseconds only at the
 * interface. The streams never stop themselves: Pull merely raises playEnded_, and the timer's
 * Fire or a position notice calls Stop.
 */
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

// One listener shared by all recorders. It is not owned here, and every use checks for null.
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
    // Push and Pull handle 8-bit and 16-bit samples only, so any other width becomes 16 bits, and
    // any channel count but 2 becomes mono.
    format_.channels = output.channels == 2 ? 2 : 1;
    format_.bits = output.bitsPerSample == 8 ? 8 : 16;
    format_.blockFrames = 1024;
}

CSoundRecord::~CSoundRecord() {
    // Both audio callbacks use the take: they end before it goes.
    StopCapture();
    // Closed by hand because members are destroyed in reverse order of declaration: take_ and
    // takeMutex_ would go before output_, while Pull could still be using them.
    if (output_) {
        output_->Close();
    }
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
    // With no capture open, a temporary one is made just to ask, and dropped again.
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

// Runs on the audio thread. The level is worked out before the lock is taken, so the main thread
// is kept waiting only for the append.
void CSoundRecord::Push(void *user, const uint8_t *in, int32_t bytes) {
    auto *self = static_cast<CSoundRecord *>(user);
    if (bytes <= 0) {
        return;
    }
    int32_t peak = 0;
    if (self->format_.bits == 16) {
        for (int32_t i = 0; i + 1 < bytes; i += 2) {
            // Joins two bytes, low byte first, into a signed sample: 0x00 0x80 gives -32768. The
            // loop condition skips an odd last byte.
            const auto sample = static_cast<int16_t>(in[i] | (in[i + 1] << 8));
            peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
        }
    } else {
        for (int32_t i = 0; i < bytes; ++i) {
            // 8-bit samples are unsigned around 128. Scaling by 256 brings them to the 16-bit
            // range: 192 gives 64 * 256 = 16384.
            peak = std::max(peak, std::abs((static_cast<int32_t>(in[i]) - 128) * 256));
        }
    }
    // The most negative sample has magnitude 32768, one more than a signed 16-bit level can hold,
    // hence the cap.
    self->peak_.store(std::min(peak, 32767));
    std::lock_guard<std::mutex> lock(self->takeMutex_);
    self->take_.insert(self->take_.end(), in, in + bytes);
}

int32_t CSoundRecord::Record(int32_t maxDurationMs) {
    if (!IsIdle()) {
        Stop();
    }
    // Kept for later ResumeRecording calls too; OnNotifyPosition is what enforces it.
    maxDuration_ = maxDurationMs;
    {
        std::lock_guard<std::mutex> lock(takeMutex_);
        take_.clear();
    }
    place_ = 0;
    return ResumeRecording();
}

int32_t CSoundRecord::Stop() {
    if (recording_) {
        // The capture closes before the frames are counted below, so that no late block can grow
        // the take past place_.
        StopCapture();
        Suspend();
        recording_ = false;
        paused_ = false;
        place_ = TakeFrames();
        ZPostedNotice::Send(life_, [this] { OnNotifyMode(kMciModeStop); });
    } else if (playing_) {
        StopPlay();
        ZPostedNotice::Send(life_, [this] { OnNotifyMode(kMciModeStop); });
    }
    return 1;
}

int32_t CSoundRecord::Pause() {
    if (!recording_) {
        return 0;
    }
    Stop();
    // Set after Stop, which clears the flag.
    paused_ = true;
    return 1;
}

int32_t CSoundRecord::ResumeRecording() {
    if (!IsIdle()) {
        Stop();
    }
    // The take grows at its end.
    if (!StartCapture()) {
        return 0;
    }
    recording_ = true;
    paused_ = false;
    // Elapsed time starts again here, so after a resume it covers the new stretch and not the
    // older part of the take.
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

int64_t CSoundRecord::TakeFrames() const {
    std::lock_guard<std::mutex> lock(takeMutex_);
    // Rounds down, so an incomplete frame at the end is not counted.
    return static_cast<int64_t>(take_.size()) / format_.FrameBytes();
}

// Multiplies in 64 bits, then rounds down. MsToFrames rounds down as well, so a round trip can
// lose frames: at 22050 Hz, 1000 frames give 45 ms, and 45 ms give back 992 frames.
int32_t CSoundRecord::FramesToMs(int64_t frames) const {
    return format_.rate > 0 ? static_cast<int32_t>(frames * 1000 / format_.rate) : 0;
}

int64_t CSoundRecord::MsToFrames(int32_t ms) const {
    return static_cast<int64_t>(ms) * format_.rate / 1000;
}

int32_t CSoundRecord::GetPosition() const {
    if (recording_) {
        return FramesToMs(TakeFrames());
    }
    return FramesToMs(playing_ ? playFrame_.load() : place_);
}

int32_t CSoundRecord::CanRecord() {
    return HasInputDevice() ? 1 : 0;
}

int32_t CSoundRecord::CanPlay() const {
    return TakeFrames() > 0 ? 1 : 0;
}

// ---- Playing back -------------------------------------------------------------------------

int32_t CSoundRecord::Play() {
    if (!IsIdle()) {
        Stop();
    }
    place_ = 0;
    return StartPlay(1);
}

int32_t CSoundRecord::PlayReverse() {
    if (!IsIdle()) {
        Stop();
    }
    place_ = TakeFrames();
    return StartPlay(-1);
}

// Stop leaves place_ where the play stood, so a call during a play carries on from there. During a
// recording it leaves place_ at the end, and StartPlay then answers 0.
int32_t CSoundRecord::PlayFromHere() {
    if (!IsIdle()) {
        Stop();
    }
    return StartPlay(1);
}

int32_t CSoundRecord::StartPlay(int32_t direction) {
    const int64_t total = TakeFrames();
    const int64_t from = std::clamp<int64_t>(place_, 0, total);
    if ((direction > 0 && from >= total) || (direction < 0 && from <= 0)) {
        return 0; // nothing to play that way
    }
    // Direction, start frame and end flag are all set before the output opens, because Pull reads
    // them on another thread.
    playDirection_ = direction;
    playFrame_.store(from);
    playEnded_.store(false);
    output_ = platform::MakeAudioOutput();
    if (!output_->Open(format_, &CSoundRecord::Pull, this)) {
        output_.reset();
        return 0;
    }
    playing_ = true;
    paused_ = false;
    output_->SetPaused(false);
    SetLastFiring(platform::TickCount());
    XTimer::Resume();
    ZPostedNotice::Send(life_, [this] { OnNotifyMode(kMciModePlay); });
    return 1;
}

void CSoundRecord::StopPlay() {
    if (output_) {
        output_->Close();
        output_.reset();
    }
    // Read after the output is closed, when Pull no longer moves it.
    place_ = playFrame_.load();
    playing_ = false;
    Suspend();
}

// playFrame_ is a boundary between frames, not a frame. Standing at 3, a forward play copies frame
// 3 and moves to 4; a backward play copies frame 2 and moves to 2. Turning round therefore neither
// skips nor repeats a frame. Only the order of frames is reversed; the bytes inside each one keep
// theirs.
void CSoundRecord::Pull(void *user, uint8_t *out, int32_t bytes) {
    auto *self = static_cast<CSoundRecord *>(user);
    const int32_t frameBytes = self->format_.FrameBytes();
    int32_t written = 0;
    {
        std::lock_guard<std::mutex> lock(self->takeMutex_);
        const int64_t total = static_cast<int64_t>(self->take_.size()) / frameBytes;
        int64_t at = std::min(self->playFrame_.load(), total);
        while (written + frameBytes <= bytes) {
            int64_t frame = 0;
            if (self->playDirection_ > 0) {
                if (at >= total) {
                    break;
                }
                frame = at++;
            } else {
                if (at <= 0) {
                    break;
                }
                frame = --at;
            }
            std::memcpy(out + written, self->take_.data() + static_cast<size_t>(frame) * frameBytes,
                        static_cast<size_t>(frameBytes));
            written += frameBytes;
        }
        self->playFrame_.store(at);
    }
    // Fills the rest with silence, which is 128 for unsigned 8-bit samples and 0 for signed 16-bit
    // ones.
    std::memset(out + written, self->format_.bits == 8 ? 128 : 0,
                static_cast<size_t>(bytes - written));
    if (written < bytes) {
        // Only a flag is raised here: Stop closes the output and belongs to the main thread, where
        // Fire calls it.
        self->playEnded_.store(true);
    }
}

// ---- Places and cuts ----------------------------------------------------------------------

int32_t CSoundRecord::Seek(int32_t positionMs) {
    // Checked before Stop, so a refused seek leaves a running play or recording alone.
    if (positionMs < 0 || positionMs > FramesToMs(TakeFrames())) {
        return 0;
    }
    if (!IsIdle()) {
        Stop();
    }
    // The take is measured again because a recording may have added frames before Stop ended it.
    place_ = std::min(MsToFrames(positionMs), TakeFrames());
    return 1;
}

int32_t CSoundRecord::SeekStart() {
    return Seek(0);
}

int32_t CSoundRecord::SeekEnd() {
    if (!IsIdle()) {
        Stop();
    }
    // Uses the frame count directly; going through milliseconds could land a little before the
    // end.
    place_ = TakeFrames();
    return 1;
}

int32_t CSoundRecord::DeleteRange(int32_t fromMs, int32_t toMs) {
    if (!IsIdle()) {
        return 0;
    }
    const int64_t total = TakeFrames();
    const int32_t length = FramesToMs(total);
    if ((fromMs == 0 && toMs == 0) || toMs > length) {
        toMs = length;
    }
    // Also catches an empty take, where toMs has just become 0.
    if (fromMs < 0 || fromMs >= toMs) {
        return 0;
    }
    const int64_t from = MsToFrames(fromMs);
    // Up to the end means every frame to the end, whatever the rounding.
    const int64_t to = toMs == length ? total : MsToFrames(toMs);
    if (from >= to) {
        return 0;
    }
    {
        const size_t frameBytes = static_cast<size_t>(format_.FrameBytes());
        std::lock_guard<std::mutex> lock(takeMutex_);
        take_.erase(take_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(from) * frameBytes),
                    take_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(to) * frameBytes));
    }
    // Keeps the place on the same audio. After cutting frames 100 to 300, place 500 becomes 300,
    // place 200 falls back to 100, and place 50 stays.
    if (place_ >= to) {
        place_ -= to - from;
    } else if (place_ > from) {
        place_ = from;
    }
    length_ = FramesToMs(TakeFrames());
    return 1;
}

double CSoundRecord::GetRecordedFraction() const {
    return maxDuration_ > 0 ? static_cast<double>(GetPosition()) / maxDuration_ : 0.0;
}

int32_t CSoundRecord::Save(const std::string &fileName) {
    Stop();
    // Works on a copy, so the lock is not held while the file is written.
    const std::vector<uint8_t> take = GetTake();
    std::string image(kPcmWaveHeaderBytes, '\0');
    SWaveImage::WritePcmHeader(
        reinterpret_cast<uint8_t *>(image.data()), static_cast<uint16_t>(format_.channels),
        static_cast<uint32_t>(format_.rate), static_cast<uint16_t>(format_.bits),
        static_cast<uint32_t>(take.size()));
    image.append(reinterpret_cast<const char *>(take.data()), take.size());
    // A failed write is reported to the listener and turned into 0; the exception goes no further.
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
    } else if (playing_ && playEnded_.load()) {
        Stop();
    }
}

void CSoundRecord::OnNotifyMode(int32_t mode) {
    // The flags changed already, in the call that stopped or started: a stop heard after a new
    // start must not undo it.
    if (mode == kMciModeStop) {
        // Measured when the notice arrives, so GetLength still gives the old value right after
        // Stop returns.
        length_ = FramesToMs(TakeFrames());
    } else if (mode == kMciModeRecord) {
        recordStart_ = platform::TickCount();
    }
    if (gCallback != nullptr) {
        gCallback->OnModeChange(MciModeName(mode), mode);
    }
}

void CSoundRecord::OnNotifyPosition() {
    // A position notice posted before a stop can arrive after it and is dropped.
    if (!recording_) {
        return;
    }
    elapsed_ = static_cast<int32_t>(platform::TickCount() - recordStart_);
    if (gCallback != nullptr) {
        gCallback->OnPosition(elapsed_);
    }
    // The limit is tested only at a notice, so a recording can overrun it: with notices at 250,
    // 500 and 750 ms, a limit of 600 stops at 750. The listener hears the position before the
    // stop.
    if (elapsed_ >= maxDuration_) {
        Stop();
    }
}
