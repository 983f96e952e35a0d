#pragma once
// ZMoviePlayback: what both movie players (CMciAvi in a pane's place, CAVIPlay centred in the
// window) do with a clip: open it through platform/Movie.h, show each frame when the clock
// says it is due, play the sound track on an audio output of its own, and say when the clip
// has run out.
//
// It is a polled timer (period 0), so frames are drawn on the main thread at each poll of the
// loop's 10 ms tick. Nothing here waits for the decoder: a poll takes only the frames that have
// come, a frame still being decoded leaving the last one on screen, and of the frames due it
// shows the newest and passes over the rest (counting them). A clip ends when its frames run
// out, or at the latest kMaxOverrunMs past its length however slowly they come, so a decoder
// behind its clip, or one that never stops sending, cannot hold a logo (a clip that does not say
// its length is bounded by its frame count, else by kUnmeasuredLengthMs; a track read whole that
// an output still plays keeps it on to the sound's own bound, below). Time is the process
// clock (platform::TickCount), so a test moves a settable clock and the movie follows (with
// platform::SetMovieReadsAwait, so that what is due has been decoded). Frame times are 64-bit,
// and no frame is held longer than kMaxFrameHoldMs, so a clip whose frames claim absurd lengths
// still ends within about its own length.
//
// Frames are drawn on the window's screen context: a palettised frame with its own colours, any
// other mapped to the display palette through the framework's colour search, or, before the
// display palette is set (the logo), to a palette of the movie's own (ZMoviePalette). Without a
// window nothing is drawn, but the movie still runs.
//
// The sound track goes to its own output (platform::MakeAudioOutput) while the movie plays; the
// players deactivate the program's sound device first, so the card is free for it. It comes from
// the decoder a piece at a time, started when the clip opens so that its first pieces come before
// the first frames, and kept about a second ahead of the output, however long the track. The
// sound leads and the picture follows it, as a media player's clock does: the output starts when
// the first piece is in (within kSoundWaitMs), the first frame shows as soon as it has come and
// is held until the output plays, and from then on the frame shown is the one for the sound the
// output is playing.
//
// What the output plays is known only from its pulls (it does not say how much it still holds).
// An output asks for its first block as it starts, before its card plays (a sound server waking
// its card holds that block for a second), and then for each block as the one before it goes to
// the card. So the output plays from its second pull, the first block ending there, and each
// block pulled is taken as heard from its pull on at the card's pace (on a sound server's sink it
// is heard some 25 ms later). A sound server's stream holds its first block until the second pull
// whether its sink was running or wakes for it (its first block is heard some 10 ms before the
// second pull, after about a second on a running sink and two on one it woke), so the first pull
// alone does not say the output plays. Silence the output plays while the next piece is still on
// its way is not the track, so the picture waits as long rather than the track be cut. A clip
// that decodes slowly thus drops frames, never sound.
//
// The picture goes on by its own clock (the tick clock less how far it was behind) where the
// output does not play the track: none opened, its start failed or was dropped, it did not play
// within kOutputStartWaitMs of its start, it pulled at less than half the clock's pace
// of late (it stopped, or a test's clock runs far ahead of it), the picture fell kMaxSoundDelayMs
// behind its own clock, or the track has been played out. On a settable clock the picture thus
// keeps the test's time unless the test pulls the output in step with it. A picture that went on
// alone because the output was late follows it once it plays after all: the sound starts from
// the track's start, so the picture holds its frame until the sound reaches it.
//
// The clip ends once its picture has played and its whole track has gone to the card; an output
// that plays on past kMaxSoundTailMs after the track's end on the picture's clock is not waited
// for.
//
// Main thread only, but for the output's pull, which takes only what the sound lock guards.

#include "framework/core/XRect.h"
#include "framework/core/XTimer.h"
#include "platform/Audio.h"
#include "platform/Movie.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class XWindow;

class ZMoviePlayback : public XTimer {
public:
    // The longest a frame stays on screen before the next is due (or the clip ends).
    static constexpr int64_t kMaxFrameHoldMs = 2000;
    // The longest a clip runs past its length waiting for frames still to come.
    static constexpr int64_t kMaxOverrunMs = 1000;
    // The length that bounds a clip which says neither its length nor its frame count.
    static constexpr int64_t kUnmeasuredLengthMs = 30000;
    // The longest the picture waits at a start for the first piece of sound.
    static constexpr int64_t kSoundWaitMs = 400;
    // The longest a started output may take to play before the picture goes on alone (a sound
    // server's output gives up a start whose card has not come within about a second, and says
    // so). Its sound is given up only after twice as long: a sink the output's own stream wakes
    // plays it some 1.5 to 2 s after its first block, and on a busy machine the first block
    // itself may come after the wait. The picture follows its sound again once it plays.
    static constexpr int64_t kOutputStartWaitMs = 1200;
    // The most the picture following the sound falls behind its own clock in one play (its wait
    // for the output to play, the stretches it ran dry or pulled slowly); past it the picture
    // goes on alone. More than a started output is given to play, so that a picture gone alone
    // meanwhile still follows its sound.
    static constexpr int64_t kMaxSoundDelayMs = 3000;
    static_assert(kMaxSoundDelayMs > 2 * kOutputStartWaitMs);
    // An output that pulled less than half as much sound as the clock moved, over the last
    // kOutputPaceWindowMs since it plays (once there are kOutputPaceMinMs of them), has
    // stopped playing. The window is long: a server pressed for time pulls in uneven bursts.
    static constexpr int64_t kOutputPaceWindowMs = 1000;
    static constexpr int64_t kOutputPaceMinMs = 300;
    // The longest the clip waits, past its track's end on the picture's clock, for an output
    // playing late to play the track out.
    static constexpr int64_t kMaxSoundTailMs = 2000;

    ZMoviePlayback();
    ~ZMoviePlayback() override;

    // 0, or the MCI error: 275 for a file that is not there, 306 for one nothing can decode.
    int32_t Open(const std::string &path);
    void Close();
    bool IsOpen() const { return movie_ != nullptr; }
    const std::string &GetError() const { return error_; }

    // Where frames go: the window (null: nowhere) and the rectangle in its client area.
    void SetWindow(XWindow *window) { window_ = window; }
    XWindow *GetWindow() const { return window_; }
    void SetDestination(const XRect &rect) { destination_ = rect; }
    const XRect &GetDestination() const { return destination_; }
    XSize GetSourceSize() const;

    // Plays from the current position; false when nothing is open or the clip is at its end.
    bool Start();
    // Stops where it is (the sound stops too).
    void Stop();
    bool IsRunning() const { return running_; }
    // Back to the first frame / past the last one.
    void SeekStart();
    void SeekEnd();

    int32_t GetLengthMs() const;
    // Milliseconds into the clip.
    int32_t GetPositionMs() const;
    // Frames passed since the last SeekStart, and the number of the last frame shown (-1: none).
    int32_t GetFramesShown() const { return framesShown_; }
    int32_t GetLastFrameIndex() const { return lastFrame_; }

    // Called once from the poll that passed the end of the clip, after the timer stopped.
    void SetEndHandler(std::function<void()> handler) { onEnd_ = std::move(handler); }
    // Called at each poll while running, with the position in milliseconds.
    void SetPollHandler(std::function<void(int32_t)> handler) { onPoll_ = std::move(handler); }

    // Draws the frame shown last again (a repaint of the window); nothing once the clip ended.
    void Redraw();
    // The bytes of frame pixels held (the frame shown and the next one).
    size_t GetHeldFrameBytes() const { return shown_.pixels.size() + next_.pixels.size(); }

    void Fire() override;

private:
    void Draw(const platform::MovieFrame &frame);
    // Reads the next frame into next_ if it has come, its time bounded.
    void ReadNext();
    // Says why, when the clip stops without a frame shown (`timeUp`: it ran out of time).
    void NoteNoFrame(bool timeUp = false);
    // The clip's time at which it ends at the latest, before the overrun.
    int64_t GetEndBoundMs() const;
    // Ended: its frames (and the frames on their way) are let go.
    void ReleaseFrames();
    // The track from its start: asked of the decoder, nothing queued or played yet.
    void StartTrack();
    void StartSound();
    // Starts the output once the first piece is in, and answers the picture's clock: held at
    // the start until the output plays, then the output's played position while it
    // plays the track, else the tick clock less how far the picture was behind.
    int64_t FollowSound(uint32_t now);
    // The output plays: it has pulled its second block.
    bool OutputPlays() const;
    // Where the output is in the track, in milliseconds of the clip; false when it has played
    // the whole track out.
    bool OutputPositionMs(uint32_t now, int64_t &position) const;
    // Starts the output's pulling (it was opened paused).
    void StartOutput();
    // Looks whether the output plays: its start dropped, late to play, its pace.
    void WatchOutput(uint32_t now);
    // The whole track has played, or the output will not play the rest of it (none: true).
    bool SoundDone() const;
    void StopSound();
    // Tops the queued sound up to about a second with what has come.
    void FeedSound();
    size_t BytesPerSecond() const;
    static void PullSound(void *user, uint8_t *out, int32_t bytes);

    std::unique_ptr<platform::MovieFile> movie_;
    std::string error_;
    XWindow *window_ = nullptr;
    XRect destination_;
    bool running_ = false;
    bool atEnd_ = false;
    // The clip's time at the moment of Start, and the tick of that moment.
    int32_t startOffsetMs_ = 0;
    uint32_t startTick_ = 0;
    int32_t positionMs_ = 0;
    int32_t framesShown_ = 0;
    int32_t lastFrame_ = -1;
    // The next frame (or the one passed over, whose buffer the next read hands on).
    platform::MovieFrame next_;
    bool haveNext_ = false;
    // The next frame is still being decoded.
    bool nextPending_ = false;
    // What the bounded holds have taken off the clip's own frame times, and the last frame
    // time read (bounded).
    int64_t heldBackMs_ = 0;
    int64_t lastReadMs_ = 0;
    platform::MovieFrame shown_;
    std::function<void()> onEnd_;
    std::function<void(int32_t)> onPoll_;

    // The sound track. Written by this thread only; what the output's thread reads too is
    // written under the lock.
    platform::AudioFormat soundFormat_{22050, 1, 16, 1024};
    bool soundStarted_ = false;
    // The output is open but waits for the first piece (within kSoundWaitMs of the start); the
    // picture waits until the output plays; then it follows the output's position.
    bool soundPending_ = false;
    bool pictureWaits_ = false;
    bool followsSound_ = false;
    // The picture went on alone while the output was still to play: it follows the output once
    // that plays.
    bool mayRejoin_ = false;
    // How far the picture is behind the tick clock in this play.
    int64_t pictureDelayMs_ = 0;
    mutable std::mutex soundMutex_;
    // Under the lock: the pieces on their way to the output (taken by its thread); how far the
    // track has been played, in bytes from its start; whether the whole track has been read.
    std::deque<uint8_t> soundQueue_;
    size_t soundPlayed_ = 0;
    bool soundEnded_ = false;
    // The output's last pull: its tick, where in the track it began and how much of the track
    // it took, in bytes (the rest of the block, if any, was silence).
    uint32_t pullTick_ = 0;
    size_t pullTrackAt_ = 0;
    size_t pullTrackBytes_ = 0;
    // The output's pulls that found the whole track handed out already.
    size_t soundPullsAfterEnd_ = 0;
    // All the output pulled since its start, track and silence, in bytes, and in pulls.
    size_t soundPulled_ = 0;
    size_t soundPulls_ = 0;
    // How far the track has been read, in bytes.
    size_t soundRead_ = 0;
    // The output was started, at that tick; it will not play the rest (its start was dropped,
    // it closed, or it did not play in time); it does not keep pace now.
    bool outputStarted_ = false;
    uint32_t outputStartTick_ = 0;
    bool outputGaveUp_ = false;
    // It has not played within kOutputStartWaitMs: the picture goes on alone.
    bool outputLate_ = false;
    bool outputStalled_ = false;
    // The tick and what it had pulled, in milliseconds, at each poll since it plays,
    // for the pace window.
    std::deque<std::pair<uint32_t, int64_t>> outputPace_;
    std::unique_ptr<platform::AudioOutput> output_;
};
