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
// The most sound queued for the output, in seconds of it.
constexpr size_t kMaxQueuedSeconds = 8;
// How far the picture may be ahead of what the output played when the clip plays on after a stop
// (the output's blocks, and the scheduling of its thread) before the sound skips to the picture.
constexpr int64_t kMaxOutputLagMs = 200;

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
        // The sound is asked for before the frames, so that its first pieces come first.
        if (movie_->HasAudio()) {
            StartTrack();
        }
        SeekStart();
    }
    return result;
}

void ZMoviePlayback::Close() {
    Stop();
    movie_.reset();
    soundStarted_ = false;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        soundEnded_ = false;
        soundQueue_.clear();
        soundPlayed_ = soundPullsAfterEnd_ = soundPulled_ = soundPulls_ = pullTrackAt_ =
            pullTrackBytes_ = 0;
    }
    ReleaseFrames();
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
    // The clock starts once the sound has (opening the output may take a while).
    StartSound();
    startTick_ = platform::TickCount();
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
    // The sound starts over with the picture, unless none of it has played yet; asked for
    // before the frames, so that it comes first.
    bool played = false;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        played = soundPlayed_ > 0;
    }
    if (movie_ && movie_->HasAudio() && played) {
        StartTrack();
    }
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

void ZMoviePlayback::NoteNoFrame(bool timeUp) {
    if (lastFrame_ >= 0 || !error_.empty()) {
        return;
    }
    const std::string why = movie_->GetError();
    error_ = !why.empty() ? why
             : timeUp     ? "the clip's frames came too late"
                          : "the clip has no frame that decodes";
}

int64_t ZMoviePlayback::GetEndBoundMs() const {
    const int64_t length = GetLengthMs();
    if (length > 0) {
        return length;
    }
    const int64_t frames = int64_t{movie_->GetFrameCount()} * movie_->GetFrameMs();
    return frames > 0 ? frames : kUnmeasuredLengthMs;
}

void ZMoviePlayback::ReleaseFrames() {
    shown_.pixels = platform::MoviePixels();
    next_.pixels = platform::MoviePixels();
    haveNext_ = nextPending_ = false;
}

void ZMoviePlayback::Fire() {
    if (!running_ || !movie_) {
        return;
    }
    const uint32_t now = platform::TickCount();
    // The sound first: a piece that has come starts the output, and the picture follows what it
    // plays (never backwards: a restart may find the sound a little behind the picture).
    FeedSound();
    WatchOutput(now);
    positionMs_ = static_cast<int32_t>(std::max<int64_t>(positionMs_, FollowSound(now)));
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
        // The first frame shows as soon as it has come, held there until the output plays.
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
    if (onPoll_) {
        onPoll_(positionMs_);
    }
    // Ended: its frames have run out and its sound has played, or its time is up however slowly
    // they come (a decoder behind its clip, or one that never stops sending). A track read to
    // its end that an output still plays late is heard out even then, within its own bound.
    const bool ranOut =
        !haveNext_ && !nextPending_ && positionMs_ >= std::max<int64_t>(lastEnd(), hold);
    const bool timeUp = positionMs_ >= std::max<int64_t>(GetEndBoundMs(), hold) + kMaxOverrunMs;
    const bool soundDone = SoundDone();
    if ((ranOut && soundDone) || (timeUp && (soundDone || !soundEnded_))) {
        NoteNoFrame(!ranOut);
        atEnd_ = true;
        Stop();
        ReleaseFrames();
        if (onEnd_) {
            onEnd_();
        }
    }
}

void ZMoviePlayback::Redraw() {
    if (lastFrame_ >= 0 && !shown_.pixels.empty()) {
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

size_t ZMoviePlayback::BytesPerSecond() const {
    return static_cast<size_t>(soundFormat_.rate) * static_cast<size_t>(soundFormat_.FrameBytes());
}

void ZMoviePlayback::StartTrack() {
    const bool has =
        movie_->StartAudio(soundFormat_.rate, soundFormat_.channels, soundFormat_.bits);
    soundStarted_ = true;
    soundRead_ = 0;
    std::lock_guard<std::mutex> lock(soundMutex_);
    soundQueue_.clear();
    soundPlayed_ = soundPullsAfterEnd_ = 0;
    soundEnded_ = !has;
}

void ZMoviePlayback::StartSound() {
    soundPending_ = pictureWaits_ = followsSound_ = mayRejoin_ = false;
    pictureDelayMs_ = 0;
    if (!movie_ || !movie_->HasAudio()) {
        return;
    }
    const size_t frameBytes = static_cast<size_t>(soundFormat_.FrameBytes());
    const size_t at =
        static_cast<size_t>(std::max(0, positionMs_)) * soundFormat_.rate / 1000 * frameBytes;
    bool over = !soundStarted_;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        // Back to the track's start when the picture went back before what was played (a
        // rewind); a restart after a pause goes on from where the sound was.
        over = over || at + BytesPerSecond() < soundPlayed_;
    }
    if (over) {
        StartTrack();
    }
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        // To the picture's place when the picture went ahead (a sound that came late, or an
        // output that fell behind): what lies before it is passed over, now or as it comes. A
        // picture as far ahead as an output may lag keeps the whole track.
        if (at > soundPlayed_ + static_cast<size_t>(kMaxOutputLagMs) * BytesPerSecond() / 1000) {
            const size_t drop = std::min(soundQueue_.size(), at - soundPlayed_);
            soundQueue_.erase(soundQueue_.begin(),
                              soundQueue_.begin() + static_cast<std::ptrdiff_t>(drop));
            soundPlayed_ = at;
        }
        soundPullsAfterEnd_ = soundPulled_ = soundPulls_ = pullTrackBytes_ = 0;
        pullTrackAt_ = soundPlayed_;
    }
    outputStarted_ = outputGaveUp_ = outputLate_ = outputStalled_ = false;
    outputPace_.clear();
    FeedSound();
    bool have = false;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (soundQueue_.empty() && soundEnded_) {
            return;
        }
        have = !soundQueue_.empty();
    }
    output_ = platform::MakeAudioOutput();
    if (!output_->Open(soundFormat_, &ZMoviePlayback::PullSound, this)) {
        output_.reset();
        return;
    }
    // Opened paused: it starts when the first piece is in, and the picture once it plays.
    pictureWaits_ = true;
    if (have) {
        StartOutput();
    } else {
        soundPending_ = true;
    }
}

int64_t ZMoviePlayback::FollowSound(uint32_t now) {
    const int64_t own = startOffsetMs_ + int64_t{static_cast<int32_t>(now - startTick_)};
    if (soundPending_) {
        bool have = false;
        {
            std::lock_guard<std::mutex> lock(soundMutex_);
            have = !soundQueue_.empty();
        }
        if (have) {
            soundPending_ = false;
            StartOutput();
        } else if (soundEnded_) {
            // A track with nothing in it.
            soundPending_ = false;
            StopSound();
        }
    }
    if (pictureWaits_) {
        const bool pulled = OutputPlays();
        // A first piece later than its wait, or an output that will not start, lets the picture
        // go on alone; the sound, if it comes, is heard from its start.
        const bool alone = soundPending_ ? own - startOffsetMs_ >= kSoundWaitMs
                                         : output_ == nullptr || outputGaveUp_ || outputLate_;
        pictureDelayMs_ = own - positionMs_;
        if (!pulled && !alone) {
            return positionMs_;
        }
        pictureWaits_ = false;
        followsSound_ = pulled;
        // Gone alone only because the output is late: its sound, if it comes, is followed again.
        mayRejoin_ = !pulled && !outputGaveUp_ && output_ != nullptr;
    }
    if (mayRejoin_ && (outputGaveUp_ || output_ == nullptr)) {
        mayRejoin_ = false;
    } else if (mayRejoin_ && OutputPlays()) {
        // The picture, ahead of the sound that starts from the track's start, holds its frame
        // until the sound reaches it (the position never goes back).
        mayRejoin_ = false;
        followsSound_ = true;
    }
    if (followsSound_) {
        int64_t at = 0;
        const bool playing = OutputPositionMs(now, at);
        // Where the output stops playing the track, the picture goes on from where it was.
        followsSound_ = playing && !outputGaveUp_ && !outputStalled_ && output_ != nullptr &&
                        own - at <= kMaxSoundDelayMs;
        if (followsSound_ || !playing) {
            pictureDelayMs_ = std::clamp<int64_t>(own - at, 0, kMaxSoundDelayMs);
        }
        if (followsSound_) {
            return at;
        }
    }
    return own - pictureDelayMs_;
}

bool ZMoviePlayback::OutputPlays() const {
    std::lock_guard<std::mutex> lock(soundMutex_);
    return soundPulls_ >= 2;
}

bool ZMoviePlayback::OutputPositionMs(uint32_t now, int64_t &position) const {
    std::lock_guard<std::mutex> lock(soundMutex_);
    const int64_t perSecond = static_cast<int64_t>(BytesPerSecond());
    const int64_t tookMs = static_cast<int64_t>(pullTrackBytes_) * 1000 / perSecond;
    const int64_t sinceMs = std::clamp<int64_t>(static_cast<int32_t>(now - pullTick_), 0, tookMs);
    position = static_cast<int64_t>(pullTrackAt_) * 1000 / perSecond + sinceMs;
    return !(soundEnded_ && soundQueue_.empty() && sinceMs >= tookMs);
}

void ZMoviePlayback::StartOutput() {
    // One that will not start plays none of the track.
    outputGaveUp_ = !output_->SetPaused(false);
    outputStarted_ = true;
    outputStartTick_ = platform::TickCount();
}

void ZMoviePlayback::WatchOutput(uint32_t now) {
    if (!outputStarted_ || outputGaveUp_ || output_ == nullptr) {
        return;
    }
    size_t pulled = 0;
    {
        std::lock_guard<std::mutex> lock(soundMutex_);
        pulled = soundPulled_;
    }
    if (!output_->IsOpen()) {
        outputGaveUp_ = true;
        return;
    }
    if (!OutputPlays()) {
        // A card that is late comes within the wait, or its output gives the start up. One that
        // has come may still be waking its sink, or, on a busy machine, starting its stream: the
        // picture goes on alone, but its sound, if it comes within twice the wait, is followed
        // and heard out.
        const int32_t waited = static_cast<int32_t>(now - outputStartTick_);
        outputLate_ = waited >= kOutputStartWaitMs;
        outputGaveUp_ = output_->TakeDroppedStart() || waited >= 2 * kOutputStartWaitMs;
        return;
    }
    // Its pace over the last window (from when it plays): a card pulls as much as the clock
    // moves, give or take its bursts.
    const int64_t pulledMs = static_cast<int64_t>(pulled * 1000 / BytesPerSecond());
    outputPace_.emplace_back(now, pulledMs);
    while (outputPace_.size() > 1 &&
           static_cast<int32_t>(now - outputPace_[1].first) >= kOutputPaceWindowMs) {
        outputPace_.pop_front();
    }
    const int64_t span = static_cast<int32_t>(now - outputPace_.front().first);
    outputStalled_ = span >= kOutputPaceMinMs && (pulledMs - outputPace_.front().second) * 2 < span;
}

bool ZMoviePlayback::SoundDone() const {
    if (!soundStarted_ || output_ == nullptr || outputGaveUp_ || outputStalled_) {
        return true;
    }
    if (!soundEnded_) {
        return false;
    }
    {
        // The block with the track's last sample, and the one after it, have gone to the card.
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (soundPullsAfterEnd_ >= 2) {
            return true;
        }
    }
    // An output that plays on, late, is heard out within the bound.
    const int64_t trackMs = static_cast<int64_t>(soundRead_ * 1000 / BytesPerSecond());
    return positionMs_ >= trackMs + kMaxSoundTailMs;
}

void ZMoviePlayback::FeedSound() {
    if (!soundStarted_ || soundEnded_ || !movie_) {
        return;
    }
    // About a second ahead of the output, or of the picture where a test's clock runs ahead of
    // it (so that the track's end is known when the picture reaches it), within a bound.
    const size_t ahead = BytesPerSecond();
    const size_t shown = static_cast<size_t>(std::max(0, positionMs_)) * ahead / 1000;
    std::vector<uint8_t> piece;
    for (int taken = 0; taken < kMaxPiecesPerPoll; ++taken) {
        {
            std::lock_guard<std::mutex> lock(soundMutex_);
            if (soundRead_ >= std::max(soundPlayed_, shown) + ahead ||
                soundQueue_.size() >= kMaxQueuedSeconds * ahead) {
                return;
            }
        }
        const platform::MovieRead read = movie_->TryReadAudioPiece(piece);
        if (read == platform::MovieRead::kWaiting) {
            return;
        }
        std::lock_guard<std::mutex> lock(soundMutex_);
        if (read == platform::MovieRead::kEnd) {
            soundEnded_ = true;
            return;
        }
        // Only what lies before the picture's place after a restart is passed over: the track
        // is never cut for time the output spent waiting for it.
        const size_t skip =
            std::min(piece.size(), soundPlayed_ > soundRead_ ? soundPlayed_ - soundRead_ : 0);
        soundQueue_.insert(soundQueue_.end(), piece.begin() + static_cast<std::ptrdiff_t>(skip),
                           piece.end());
        soundRead_ += piece.size();
    }
}

void ZMoviePlayback::StopSound() {
    soundPending_ = pictureWaits_ = followsSound_ = mayRejoin_ = false;
    if (output_) {
        output_->Close();
        output_.reset();
    }
}

void ZMoviePlayback::PullSound(void *user, uint8_t *out, int32_t bytes) {
    auto *self = static_cast<ZMoviePlayback *>(user);
    std::lock_guard<std::mutex> lock(self->soundMutex_);
    std::deque<uint8_t> &queue = self->soundQueue_;
    if (self->soundEnded_ && queue.empty()) {
        ++self->soundPullsAfterEnd_;
    }
    const size_t want = static_cast<size_t>(bytes);
    const size_t take = std::min(queue.size(), want);
    std::copy_n(queue.begin(), take, out);
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(take));
    std::memset(out + take, 0, want - take);
    // The block is heard from now (the first from the second pull on): the picture follows it.
    ++self->soundPulls_;
    self->pullTick_ = platform::TickCount();
    self->pullTrackAt_ = self->soundPlayed_;
    self->pullTrackBytes_ = take;
    self->soundPlayed_ += take;
    self->soundPulled_ += want;
}
