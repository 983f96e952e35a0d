#include "framework/movie/ZMoviePlayback.h"

#include "framework/core/XRGBColor.h"
#include "framework/display/XWindow.h"
#include "framework/media/XColorTable.h"
#include "framework/movie/MovieRegistry.h"
#include "framework/movie/ZMoviePalette.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most frames one poll takes: those asked ahead of the decoder, and a few more that came
// meanwhile, so that a decoder that sends without end cannot hold the poll.
constexpr int kMaxFramesPerPoll = 8;
// The most pieces of sound one poll takes, likewise.
constexpr int kMaxPiecesPerPoll = 16;

} // namespace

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

void ZMoviePlayback::ReadNext() {
    const platform::MovieRead read = movie_->TryReadFrame(next_);
    nextPending_ = read == platform::MovieRead::kWaiting;
    haveNext_ = read == platform::MovieRead::kDone;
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
    // Nothing taken since the open or the last seek to the start (a player plays the clip it
    // has just opened): the frame read or on its way is the first already.
    const bool atFirst = framesShown_ == 0 && (haveNext_ || nextPending_);
    if (movie_ && !atFirst) {
        heldBackMs_ = 0;
        lastReadMs_ = 0;
        haveNext_ = false;
        nextPending_ = movie_->Rewind();
    }
    positionMs_ = 0;
    framesShown_ = 0;
    lastFrame_ = -1;
    // The first frame if it has come; else a poll takes it when it does.
    if (movie_ && nextPending_) {
        ReadNext();
    }
    if (movie_ && !haveNext_ && !nextPending_) {
        NoteNoFrame();
    }
    atEnd_ = !haveNext_ && !nextPending_;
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
    // The frames up to the end are not read (a long clip would hold the caller for its whole
    // decoding): the next play starts over.
    haveNext_ = nextPending_ = false;
    positionMs_ = GetLengthMs();
    atEnd_ = true;
}

void ZMoviePlayback::NoteNoFrame() {
    if (lastFrame_ >= 0 || !error_.empty()) {
        return;
    }
    const std::string why = movie_->GetError();
    error_ = why.empty() ? "the clip has no frame that decodes" : why;
}

void ZMoviePlayback::Fire() {
    if (!running_ || !movie_) {
        return;
    }
    const uint32_t now = platform::TickCount();
    positionMs_ = startOffsetMs_ + static_cast<int32_t>(now - startTick_);
    // The frame shown lasts until `lastEnd`. Only frames that have come are taken: one still
    // being decoded leaves the last on screen until a later poll, and of the frames due the
    // newest is drawn, the others passed over.
    const int64_t hold = std::min<int64_t>(movie_->GetFrameMs(), kMaxFrameHoldMs);
    const auto lastEnd = [&] { return lastFrame_ >= 0 ? shown_.timeMs + hold : int64_t{0}; };
    bool drew = false;
    for (int taken = 0; taken < kMaxFramesPerPoll; ++taken) {
        if (!haveNext_ && nextPending_) {
            ReadNext();
        }
        if (!haveNext_ || next_.timeMs > positionMs_) {
            break;
        }
        // Swapped rather than moved: the frame passed over hands its buffer to the next read.
        std::swap(shown_, next_);
        haveNext_ = false;
        lastFrame_ = shown_.index;
        ++framesShown_;
        drew = true;
        nextPending_ = true;
    }
    if (drew) {
        Draw(shown_);
    }
    FeedSound();
    if (onPoll_) {
        onPoll_(positionMs_);
    }
    // Ended: its frames have run out, or its time is up however slowly they come (a decoder
    // behind its clip, or one that never stops sending).
    const int64_t length = GetLengthMs();
    const bool ranOut =
        !haveNext_ && !nextPending_ && positionMs_ >= std::max<int64_t>(lastEnd(), hold);
    const bool timeUp =
        length > 0 && positionMs_ >= std::max<int64_t>(length, hold) + kMaxOverrunMs;
    if (ranOut || timeUp) {
        NoteNoFrame();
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
    XRect dest = destination_;
    if (dest.IsEmpty()) {
        dest = XRect(dest.TopLeft(), XSize{frame.width, frame.height});
    }
    // Only the part inside the window is converted and drawn when the frame is shown at its own
    // size (a large clip centred in a small window is mostly outside it).
    XRect source(0, 0, frame.width, frame.height);
    const XSize client = window_->GetClientSize();
    if (dest.Width() == frame.width && dest.Height() == frame.height && client.width > 0 &&
        client.height > 0) {
        const XRect shown = dest.Intersect(XRect(0, 0, client.width, client.height));
        if (shown.IsEmpty()) {
            return;
        }
        source = XRect(shown.left - dest.left, shown.top - dest.top, shown.right - dest.left,
                       shown.bottom - dest.top);
        dest = shown;
    }
    const int32_t width = source.Width();
    const int32_t height = source.Height();
    platform::BitmapInfo info;
    info.header.width = width;
    info.header.height = -height;
    info.header.bitCount = 8;
    info.header.clrUsed = 256;
    // DIB rows are padded to four bytes.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    const bool whole = source == XRect(0, 0, frame.width, frame.height);
    std::vector<uint8_t> bits;
    // The display palette's colours can be asked only once it is set.
    const bool ownPalette = !frame.palettised && ZMoviePalette::IsNeeded();
    if (frame.palettised) {
        for (uint32_t i = 0; i < 256; ++i) {
            info.SetQuad(
                i, {frame.palette[3 * i + 2], frame.palette[3 * i + 1], frame.palette[3 * i]});
        }
        if (!whole || stride != static_cast<size_t>(width)) {
            bits.assign(stride * static_cast<size_t>(height), 0);
            for (int32_t y = 0; y < height; ++y) {
                std::memcpy(bits.data() + static_cast<size_t>(y) * stride,
                            frame.pixels.data() +
                                static_cast<size_t>(source.top + y) * frame.width + source.left,
                            static_cast<size_t>(width));
            }
        }
    } else if (ownPalette) {
        // No display palette yet (the logo): the movie's own palette, realised below.
        bits.assign(stride * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            ZMoviePalette::MapPixels(
                frame.pixels.data() +
                    (static_cast<size_t>(source.top + y) * frame.width + source.left) * 3,
                width, source.left, source.top + y, bits.data() + static_cast<size_t>(y) * stride);
        }
    } else {
        // A true-colour frame takes the nearest colours of the display palette.
        bits.assign(stride * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t *rgb =
                frame.pixels.data() +
                (static_cast<size_t>(source.top + y) * frame.width + source.left) * 3;
            uint8_t *row = bits.data() + static_cast<size_t>(y) * stride;
            for (int32_t x = 0; x < width; ++x, rgb += 3) {
                row[x] = FindNearestDisplayIndex(XRGBColor(rgb[0], rgb[1], rgb[2]));
            }
        }
        // The colours the search chose among.
        const XColorTable &display = GetDisplayColorTable();
        for (uint32_t i = 0; i < 256; ++i) {
            const XRGBColor color = display.GetEntry(static_cast<int32_t>(i));
            info.SetQuad(i, {color.GetBlue(), color.GetGreen(), color.GetRed()});
        }
    }
    platform::DeviceContext *dc = window_->GetDC();
    if (dc == nullptr) {
        return;
    }
    uint32_t usage = platform::DIB_RGB_COLORS;
    if (ownPalette) {
        ZMoviePalette::Select(*dc, info);
        usage = platform::DIB_PAL_COLORS;
    }
    dc->StretchDIBits(dest.left, dest.top, dest.Width(), dest.Height(), 0, 0, width, height,
                      bits.empty() ? frame.pixels.data() : bits.data(), info, usage,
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
        // To the picture's place: what lies before it is passed over, now or as it comes.
        if (at > soundPlayed_) {
            const size_t drop = std::min(soundQueue_.size(), at - soundPlayed_);
            soundQueue_.erase(soundQueue_.begin(),
                              soundQueue_.begin() + static_cast<std::ptrdiff_t>(drop));
            soundPlayed_ = at;
        }
    }
    // The output starts with what has come (silence until the first piece does).
    FeedSound();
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

void ZMoviePlayback::FeedSound() {
    if (!soundStarted_ || soundEnded_ || !movie_) {
        return;
    }
    const size_t ahead = static_cast<size_t>(soundFormat_.rate) * soundFormat_.FrameBytes();
    std::vector<uint8_t> piece;
    for (int taken = 0; taken < kMaxPiecesPerPoll; ++taken) {
        {
            std::lock_guard<std::mutex> lock(soundMutex_);
            if (soundQueue_.size() >= ahead) {
                return;
            }
        }
        const platform::MovieRead read = movie_->TryReadAudioPiece(piece);
        if (read == platform::MovieRead::kWaiting) {
            return;
        }
        if (read == platform::MovieRead::kEnd) {
            soundEnded_ = true;
            return;
        }
        std::lock_guard<std::mutex> lock(soundMutex_);
        // What the output has passed already (it played silence while the piece was on its
        // way) is dropped, so the sound keeps the picture's time.
        const size_t late =
            std::min(piece.size(), soundPlayed_ > soundRead_ ? soundPlayed_ - soundRead_ : 0);
        soundQueue_.insert(soundQueue_.end(), piece.begin() + static_cast<std::ptrdiff_t>(late),
                           piece.end());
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
    // The silence counts: the track goes on in time with the picture.
    self->soundPlayed_ += static_cast<size_t>(bytes);
}
