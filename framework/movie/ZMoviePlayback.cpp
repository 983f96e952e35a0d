#include "framework/movie/ZMoviePlayback.h"

#include "framework/core/XRGBColor.h"
#include "framework/display/XWindow.h"
#include "framework/media/XColorTable.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>

ZMoviePlayback::ZMoviePlayback() : XTimer(0, 1) {}

ZMoviePlayback::~ZMoviePlayback() {
    Close();
}

int32_t ZMoviePlayback::Open(const std::string &path) {
    // The new clip opens before the old one closes: the movie library, which the open clips
    // hold, then stays loaded from one to the next instead of being unloaded and loaded again.
    std::unique_ptr<platform::MovieFile> movie;
    std::string error;
    int32_t result = 0;
    // Names from the data keep the disc's letter case and separators.
    const std::string resolved =
        path.empty() ? std::string() : platform::ResolvePath(path).string();
    if (resolved.empty() || !platform::IsRegularFile(resolved)) {
        error = path + ": no such file";
        result = kMciErrFileNotFound;
    } else if (movie = platform::MovieFile::Open(resolved, &error); !movie) {
        result = kMciErrUnsupported;
    }
    Close();
    movie_ = std::move(movie);
    error_ = std::move(error);
    if (movie_) {
        SeekStart();
    }
    return result;
}

void ZMoviePlayback::Close() {
    Stop();
    movie_.reset();
    soundStarted_ = false;
    soundEnded_ = false;
    soundQueue_.clear();
    haveNext_ = false;
    nextPending_ = false;
    framesShown_ = 0;
    lastFrame_ = -1;
    positionMs_ = 0;
    atEnd_ = false;
}

XSize ZMoviePlayback::GetSourceSize() const {
    return movie_ ? XSize{movie_->GetWidth(), movie_->GetHeight()} : XSize{};
}

int32_t ZMoviePlayback::GetLengthMs() const {
    return movie_ ? movie_->GetDurationMs() : 0;
}

int32_t ZMoviePlayback::GetPositionMs() const {
    return positionMs_;
}

bool ZMoviePlayback::Start() {
    if (!movie_ || atEnd_) {
        return false;
    }
    if (running_) {
        return true;
    }
    running_ = true;
    startOffsetMs_ = positionMs_;
    startTick_ = platform::TickCount();
    StartSound();
    SetLastFiring(startTick_);
    Resume();
    return true;
}

void ZMoviePlayback::Stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    Suspend();
    StopSound();
}

void ZMoviePlayback::ReadNext(bool wait) {
    nextPending_ = false;
    if (!wait) {
        const platform::MovieRead read = movie_->TryReadFrame(next_);
        nextPending_ = read == platform::MovieRead::kWaiting;
        haveNext_ = read == platform::MovieRead::kDone;
    } else {
        haveNext_ = movie_->ReadFrame(next_);
    }
    if (!haveNext_) {
        return;
    }
    // No frame waits longer than the hold after the one before: a clip whose frames claim
    // absurd lengths moves on (times in 64 bits, so no sum of them wraps).
    int64_t time = next_.timeMs - heldBackMs_;
    if (next_.index > 0 && time > lastReadMs_ + kMaxFrameHoldMs) {
        heldBackMs_ += time - (lastReadMs_ + kMaxFrameHoldMs);
        time = lastReadMs_ + kMaxFrameHoldMs;
    }
    next_.timeMs = time;
    lastReadMs_ = std::max(lastReadMs_, time);
}

void ZMoviePlayback::SeekStart() {
    const bool wasRunning = running_;
    Stop();
    heldBackMs_ = 0;
    lastReadMs_ = 0;
    haveNext_ = nextPending_ = false;
    if (movie_) {
        if (movie_->Rewind()) {
            ReadNext(true);
        }
        if (!haveNext_) {
            const std::string why = movie_->GetError();
            error_ = why.empty() ? "the clip has no frame that decodes" : why;
        }
    }
    positionMs_ = 0;
    framesShown_ = 0;
    lastFrame_ = -1;
    atEnd_ = !haveNext_;
    // The sound starts over with the picture.
    soundStarted_ = false;
    if (wasRunning) {
        Start();
    }
}

void ZMoviePlayback::SeekEnd() {
    Stop();
    if (!movie_) {
        return;
    }
    if (nextPending_) {
        ReadNext(true);
    }
    while (haveNext_) {
        shown_ = std::move(next_);
        lastFrame_ = shown_.index;
        ++framesShown_;
        ReadNext(true);
    }
    positionMs_ = GetLengthMs();
    atEnd_ = true;
}

void ZMoviePlayback::Fire() {
    if (!running_ || !movie_) {
        return;
    }
    const uint32_t now = platform::TickCount();
    positionMs_ = startOffsetMs_ + static_cast<int32_t>(now - startTick_);
    // The frame shown lasts until `lastEnd`; past it the next one is surely due (or the clip
    // is over), and only then is it waited for: a decoder running behind, as a synchronous
    // read would have waited for it.
    const int64_t hold = std::min<int64_t>(movie_->GetFrameMs(), kMaxFrameHoldMs);
    const auto lastEnd = [&] { return lastFrame_ >= 0 ? shown_.timeMs + hold : int64_t{0}; };
    if (nextPending_) {
        ReadNext(positionMs_ >= lastEnd());
    }
    bool drew = false;
    while (haveNext_ && next_.timeMs <= positionMs_) {
        shown_ = std::move(next_);
        lastFrame_ = shown_.index;
        ++framesShown_;
        drew = true;
        ReadNext(positionMs_ >= lastEnd());
    }
    if (drew) {
        Draw(shown_);
    }
    FeedSound(false);
    if (onPoll_) {
        onPoll_(positionMs_);
    }
    if (!haveNext_ && !nextPending_ && positionMs_ >= std::max<int64_t>(lastEnd(), hold)) {
        atEnd_ = true;
        Stop();
        if (onEnd_) {
            onEnd_();
        }
    }
}

void ZMoviePlayback::Redraw() {
    if (lastFrame_ >= 0) {
        Draw(shown_);
    }
}

void ZMoviePlayback::Draw(const platform::MovieFrame &frame) {
    if (window_ == nullptr || frame.width <= 0 || frame.height <= 0) {
        return;
    }
    platform::BitmapInfo info;
    info.header.width = frame.width;
    info.header.height = -frame.height;
    info.header.bitCount = 8;
    info.header.clrUsed = 256;
    const std::vector<uint8_t> *bits = &frame.pixels;
    std::vector<uint8_t> mapped;
    if (frame.palettised) {
        for (uint32_t i = 0; i < 256; ++i) {
            info.SetQuad(
                i, {frame.palette[3 * i + 2], frame.palette[3 * i + 1], frame.palette[3 * i]});
        }
    } else {
        // A true-colour frame takes the nearest colours of the display palette.
        mapped.resize(static_cast<size_t>(frame.width) * frame.height);
        for (size_t i = 0; i < mapped.size(); ++i) {
            const uint8_t *rgb = &frame.pixels[3 * i];
            mapped[i] = FindNearestDisplayIndex(XRGBColor(rgb[0], rgb[1], rgb[2]));
        }
        // The colours the search chose among.
        const XColorTable &display = GetDisplayColorTable();
        for (uint32_t i = 0; i < 256; ++i) {
            const XRGBColor color = display.GetEntry(static_cast<int32_t>(i));
            info.SetQuad(i, {color.GetBlue(), color.GetGreen(), color.GetRed()});
        }
        bits = &mapped;
    }
    // DIB rows are padded to four bytes.
    const size_t stride = (static_cast<size_t>(frame.width) + 3) & ~size_t{3};
    std::vector<uint8_t> padded;
    if (stride != static_cast<size_t>(frame.width)) {
        padded.assign(stride * static_cast<size_t>(frame.height), 0);
        for (int32_t y = 0; y < frame.height; ++y) {
            std::memcpy(padded.data() + y * stride,
                        bits->data() + static_cast<size_t>(y) * frame.width,
                        static_cast<size_t>(frame.width));
        }
        bits = &padded;
    }
    XRect dest = destination_;
    if (dest.IsEmpty()) {
        dest = XRect(dest.TopLeft(), XSize{frame.width, frame.height});
    }
    platform::DeviceContext *dc = window_->GetDC();
    if (dc == nullptr) {
        return;
    }
    dc->StretchDIBits(dest.left, dest.top, dest.Width(), dest.Height(), 0, 0, frame.width,
                      frame.height, bits->data(), info, platform::DIB_RGB_COLORS,
                      platform::SRCCOPY);
    window_->ReleaseDC(dc);
}

void ZMoviePlayback::StartSound() {
    if (!movie_ || !movie_->HasAudio()) {
        return;
    }
    soundFormat_ = platform::AudioFormat{22050, 1, 16, 1024};
    const size_t frameBytes = static_cast<size_t>(soundFormat_.FrameBytes());
    const size_t at =
        static_cast<size_t>(std::max(0, positionMs_)) * soundFormat_.rate / 1000 * frameBytes;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        // Back to the track's start when the picture went back before what was played (a
        // rewind); a restart after a pause goes on from where the sound was.
        if (!soundStarted_ ||
            at + static_cast<size_t>(soundFormat_.rate) * frameBytes < soundPlayed_) {
            soundQueue_.clear();
            soundPlayed_ = soundRead_ = 0;
            soundStarted_ = true;
            soundEnded_ =
                !movie_->StartAudio(soundFormat_.rate, soundFormat_.channels, soundFormat_.bits);
        }
    }
    // Skips to the picture's place.
    std::vector<uint8_t> piece;
    while (!soundEnded_ && soundRead_ < at) {
        if (!movie_->ReadAudioPiece(piece)) {
            soundEnded_ = true;
            break;
        }
        std::lock_guard<std::mutex> lock(soundMutex_);
        soundQueue_.insert(soundQueue_.end(), piece.begin(), piece.end());
        soundRead_ += piece.size();
        const size_t drop = std::min(soundQueue_.size(), at - std::min(at, soundPlayed_));
        soundQueue_.erase(soundQueue_.begin(),
                          soundQueue_.begin() + static_cast<std::ptrdiff_t>(drop));
        soundPlayed_ += drop;
    }
    FeedSound(true);
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (soundQueue_.empty() && soundEnded_) {
            return;
        }
    }
    output_ = platform::MakeAudioOutput();
    if (!output_->Open(soundFormat_, &ZMoviePlayback::PullSound, this)) {
        output_.reset();
        return;
    }
    output_->SetPaused(false);
}

void ZMoviePlayback::FeedSound(bool wait) {
    if (!soundStarted_ || soundEnded_ || !movie_) {
        return;
    }
    const size_t ahead = static_cast<size_t>(soundFormat_.rate) * soundFormat_.FrameBytes();
    std::vector<uint8_t> piece;
    while (true) {
        {
            std::lock_guard<std::mutex> lock(soundMutex_);
            if (soundQueue_.size() >= ahead) {
                return;
            }
        }
        platform::MovieRead read = platform::MovieRead::kEnd;
        if (wait) {
            read = movie_->ReadAudioPiece(piece) ? platform::MovieRead::kDone
                                                 : platform::MovieRead::kEnd;
        } else {
            read = movie_->TryReadAudioPiece(piece);
        }
        if (read == platform::MovieRead::kWaiting) {
            return;
        }
        if (read == platform::MovieRead::kEnd) {
            soundEnded_ = true;
            return;
        }
        std::lock_guard<std::mutex> lock(soundMutex_);
        soundQueue_.insert(soundQueue_.end(), piece.begin(), piece.end());
        soundRead_ += piece.size();
    }
}

void ZMoviePlayback::StopSound() {
    if (output_) {
        output_->Close();
        output_.reset();
    }
}

void ZMoviePlayback::PullSound(void *user, uint8_t *out, int32_t bytes) {
    auto *self = static_cast<ZMoviePlayback *>(user);
    std::lock_guard<std::mutex> lock(self->soundMutex_);
    std::deque<uint8_t> &queue = self->soundQueue_;
    const size_t take = std::min(queue.size(), static_cast<size_t>(bytes));
    std::copy_n(queue.begin(), take, out);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(take));
    std::memset(out + take, 0, static_cast<size_t>(bytes) - take);
    self->soundPlayed_ += take;
}
