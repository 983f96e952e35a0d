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
    sound_.clear();
    soundLoaded_ = false;
    haveNext_ = false;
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

void ZMoviePlayback::SeekStart() {
    const bool wasRunning = running_;
    Stop();
    if (movie_) {
        movie_->Rewind();
        haveNext_ = movie_->ReadFrame(next_);
    }
    positionMs_ = 0;
    framesShown_ = 0;
    lastFrame_ = -1;
    atEnd_ = !haveNext_;
    soundAt_.store(0);
    if (wasRunning) {
        Start();
    }
}

void ZMoviePlayback::SeekEnd() {
    Stop();
    if (!movie_) {
        return;
    }
    while (haveNext_) {
        shown_ = std::move(next_);
        lastFrame_ = shown_.index;
        ++framesShown_;
        haveNext_ = movie_->ReadFrame(next_);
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
    bool drew = false;
    while (haveNext_ && next_.timeMs <= positionMs_) {
        shown_ = std::move(next_);
        lastFrame_ = shown_.index;
        ++framesShown_;
        drew = true;
        haveNext_ = movie_->ReadFrame(next_);
    }
    if (drew) {
        Draw(shown_);
    }
    if (onPoll_) {
        onPoll_(positionMs_);
    }
    const int32_t lastEnd =
        lastFrame_ >= 0 ? shown_.timeMs + movie_->GetFrameMs() : movie_->GetFrameMs();
    if (!haveNext_ && positionMs_ >= std::max(lastEnd, 0)) {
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
    if (!soundLoaded_) {
        soundFormat_ = platform::AudioFormat{22050, 1, 16, 1024};
        sound_ = movie_->ReadAudio(soundFormat_.rate, soundFormat_.channels, soundFormat_.bits);
        soundLoaded_ = true;
    }
    if (sound_.empty()) {
        return;
    }
    const size_t frameBytes = static_cast<size_t>(soundFormat_.FrameBytes());
    const size_t at = static_cast<size_t>(std::max(0, positionMs_)) * soundFormat_.rate / 1000;
    soundAt_.store(std::min(sound_.size(), at * frameBytes));
    output_ = platform::MakeAudioOutput();
    if (!output_->Open(soundFormat_, &ZMoviePlayback::PullSound, this)) {
        output_.reset();
        return;
    }
    output_->SetPaused(false);
}

void ZMoviePlayback::StopSound() {
    if (output_) {
        output_->Close();
        output_.reset();
    }
}

void ZMoviePlayback::PullSound(void *user, uint8_t *out, int32_t bytes) {
    auto *self = static_cast<ZMoviePlayback *>(user);
    const size_t at = self->soundAt_.load();
    const size_t size = self->sound_.size();
    const size_t take = at < size ? std::min(size - at, static_cast<size_t>(bytes)) : 0;
    if (take > 0) {
        std::memcpy(out, self->sound_.data() + at, take);
    }
    std::memset(out + take, 0, static_cast<size_t>(bytes) - take);
    self->soundAt_.store(at + take);
}
