#include "framework/movie/ZMoviePlayback.h"

#include "platform/Audio.h"
#include "platform/Movie.h"
#include "tests/framework/movie/MovieTestSupport.h"
#include "tests/framework/sound/AudioOutputTestSupport.h"
#include "tests/support/MovieSoundCapture.h"
#include "tests/support/StandInDecoder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using movietest::Clip;

class ZMoviePlaybackTest : public movietest::MovieFixture {
protected:
    void TearDown() override {
        platform::SetMovieDecoderProgram("");
        MovieFixture::TearDown();
    }
    // Plays in `ms` of the clock, 10 ms at a time; answers when it ended (-1: it did not).
    int32_t PlayFor(ZMoviePlayback &playback, int32_t ms) {
        for (int32_t played = 0; played < ms; played += 10) {
            if (!playback.IsRunning()) {
                return played;
            }
            host_.Advance(10);
        }
        return playback.IsRunning() ? -1 : ms;
    }

    // The sound card under the output: from `lateMs` after the output's start it pulls 20 ms
    // blocks at `pace` times the clock's, until `stopMs` after the start (-1: on to the end).
    // With `firstAtOnce` it pulls its first block at the start and the rest from `lateMs` on, as
    // a sound server's stream fills its buffer and waits for its sink.
    struct Card {
        int32_t lateMs = 0;
        int32_t stopMs = -1;
        double pace = 1.0;
        bool firstAtOnce = false;
    };
    // What a play over a card did: when the clip ended (-1: it did not), what the card had
    // pulled by then, and at each poll the picture's position, the frames shown and what the
    // card had pulled before it, in milliseconds (-1: it had not pulled yet).
    struct Poll {
        int32_t now = 0;
        int32_t positionMs = 0;
        int32_t framesShown = 0;
        int32_t pulledMs = -1;
    };
    struct Play {
        int32_t endedAt = -1;
        std::vector<int16_t> heard;
        std::vector<Poll> polls;
    };
    // Plays `clip` over `card` for at most `ms` of the clock.
    Play PlayOnCard(const char *clip, const Card &card, int32_t ms) {
        const platform::AudioOutputMaker previous =
            platform::SetAudioOutputMaker(&soundtest::PulledOutput::Make);
        ZMoviePlayback playback;
        Play play;
        std::vector<int16_t> pulled;
        int32_t now = 0;
        playback.SetEndHandler([&] {
            play.endedAt = now;
            play.heard = pulled;
        });
        EXPECT_EQ(playback.Open(Clip(clip)), 0);
        EXPECT_TRUE(playback.Start());
        soundtest::PulledOutput *const output = soundtest::PulledOutput::last;
        EXPECT_NE(output, nullptr);
        constexpr int32_t kBlockFrames = 441;
        int32_t startedAt = -1;
        int32_t pulledMs = -1;
        for (; now < ms && playback.IsRunning();) {
            now += 10;
            host_.Advance(10);
            play.polls.push_back(
                {now, playback.GetPositionMs(), playback.GetFramesShown(), pulledMs});
            if (soundtest::PulledOutput::last != output || output == nullptr ||
                output->IsPaused()) {
                continue;
            }
            startedAt = startedAt < 0 ? now - 10 : startedAt;
            const int32_t since = now - startedAt;
            const int32_t first = card.firstAtOnce ? 20 : 0;
            const int32_t due =
                since >= card.lateMs
                    ? first + static_cast<int32_t>((since - card.lateMs) * card.pace)
                    : first;
            while (std::max(pulledMs, 0) + 20 <= due && (card.stopMs < 0 || since < card.stopMs)) {
                const std::vector<int16_t> block = output->PullOnAudioThread(kBlockFrames);
                pulled.insert(pulled.end(), block.begin(), block.end());
                pulledMs = std::max(pulledMs, 0) + 20;
            }
        }
        platform::SetAudioOutputMaker(previous);
        return play;
    }
    int32_t PlayOnCard(const char *clip, const Card &card, int32_t ms,
                       std::vector<int16_t> &heard) {
        Play play = PlayOnCard(clip, card, ms);
        heard = std::move(play.heard);
        return play.endedAt;
    }
};

// A clip whose first frame comes after its time is up ends by its bound and says its frames came
// too late, not that it has none.
TEST_F(ZMoviePlaybackTest, AClipEndedByItsTimeBeforeAnyFrameSaysItsFramesCameTooLate) {
    const testsupport::TempDir folder;
    platform::SetMovieReadsAwait(false);
    platform::SetMovieDecoderProgram(
        testsupport::WriteLyingDecoder(folder, HARROW_MOVIE_STAND_IN, "late 4000"));
    ZMoviePlayback playback;
    ASSERT_EQ(playback.Open(Clip("raw8.avi")), 0);
    ASSERT_TRUE(playback.Start());
    EXPECT_GE(PlayFor(playback, 1200 + ZMoviePlayback::kMaxOverrunMs + 50), 0);
    EXPECT_EQ(playback.GetLastFrameIndex(), -1);
    EXPECT_EQ(playback.GetError(), "the clip's frames came too late");
}

// A clip that says its length is 0 and sends frames without end still ends: by its frame count
// when it says one, else by the fixed bound.
TEST_F(ZMoviePlaybackTest, AClipWithoutALengthStillEnds) {
    struct Case {
        const char *args;
        int64_t boundMs;
    };
    const Case cases[] = {{"unmeasured 12", 1200},
                          {"unmeasured 0", ZMoviePlayback::kUnmeasuredLengthMs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const testsupport::TempDir folder;
        platform::SetMovieDecoderProgram(
            testsupport::WriteLyingDecoder(folder, HARROW_MOVIE_STAND_IN, c.args));
        ZMoviePlayback playback;
        ASSERT_EQ(playback.Open(Clip("raw8.avi")), 0);
        ASSERT_EQ(playback.GetLengthMs(), 0);
        ASSERT_TRUE(playback.Start());
        const int32_t end = static_cast<int32_t>(c.boundMs + ZMoviePlayback::kMaxOverrunMs);
        EXPECT_EQ(PlayFor(playback, end - 50), -1) << "it ended before its bound";
        EXPECT_GE(PlayFor(playback, 100), 0) << "it did not end at its bound";
        EXPECT_GT(playback.GetFramesShown(), 0);
    }
}

// A clip that ends lets its frames go; they are read again when it plays again.
TEST_F(ZMoviePlaybackTest, AClipThatEndsFreesItsFrames) {
    for (const char *clip : {"cinepak.avi", "raw8.avi"}) {
        SCOPED_TRACE(clip);
        ZMoviePlayback playback;
        ASSERT_EQ(playback.Open(Clip(clip)), 0);
        ASSERT_TRUE(playback.Start());
        host_.Advance(500);
        EXPECT_GT(playback.GetHeldFrameBytes(), 0u);
        EXPECT_GE(PlayFor(playback, 3000), 0);
        EXPECT_EQ(playback.GetFramesShown(), 12);
        EXPECT_EQ(playback.GetHeldFrameBytes(), 0u);
        playback.Redraw();
        playback.SeekStart();
        ASSERT_TRUE(playback.Start());
        EXPECT_GE(PlayFor(playback, 3000), 0);
        EXPECT_EQ(playback.GetFramesShown(), 12);
    }
}

// The picture follows the sound the card plays. The first frame shows at once and is held until
// the card plays (it asks for its second block, the first having filled its buffer); then the
// picture shows the position the card has played (each block heard from its pull; a poll comes
// 10 ms after the pulls of a 20 ms block), and never goes back. A card that starts late (a sound
// server waking its sink, which may take its first block at once and the next seconds later, or
// starting its stream on a busy machine) or plays slowly holds the picture back as much, and hears
// the whole track. One later than the output's start wait lets the picture go on alone meanwhile;
// once it plays, the picture holds its frame until the sound, from the track's start, reaches it,
// and follows it from there. The clip ends once the card has had the track, or its picture has
// played out.
TEST_F(ZMoviePlaybackTest, ThePictureFollowsWhatALateOrSlowCardPlays) {
    const std::vector<int16_t> track = testsupport::MovieTrack(Clip("cinepak.avi"));
    ASSERT_GT(track.size(), 22050u);
    const int32_t trackMs = static_cast<int32_t>(track.size() * 1000 / 22050);
    constexpr int32_t kPictureMs = 1200;
    constexpr int32_t kWait = static_cast<int32_t>(ZMoviePlayback::kOutputStartWaitMs);
    // Late by 1500 ms with nothing pulled before: a busy machine's sound server still starting
    // the output's stream.
    const Card cards[] = {{600},
                          {1000},
                          {1500},
                          {0, -1, 0.75},
                          {300, -1, 0.6},
                          {600, -1, 1, true},
                          {1500, -1, 1, true},
                          {2000, -1, 1, true}};
    for (const Card &card : cards) {
        SCOPED_TRACE(testing::Message() << "late " << card.lateMs << " pace " << card.pace
                                        << (card.firstAtOnce ? " first block at once" : ""));
        const Play play = PlayOnCard("cinepak.avi", card, 7000);
        ASSERT_GE(play.endedAt, 0) << "it did not end";
        const testsupport::HeardFigures figures = testsupport::CompareHeard(track, play.heard);
        EXPECT_GE(figures.heardPercent, 99.0);
        EXPECT_EQ(figures.cutEndMs, 0.0);
        // Where the picture was when the card began to play (ahead of it when it went alone).
        int32_t heldAt = -1;
        int32_t last = 0;
        for (const Poll &poll : play.polls) {
            SCOPED_TRACE(poll.now);
            ASSERT_GE(poll.framesShown, 1) << "the first frame did not show at once";
            ASSERT_GE(poll.positionMs, last) << "the picture went back";
            last = poll.positionMs;
            if (poll.pulledMs < 40) {
                if (poll.now < kWait) {
                    ASSERT_EQ(poll.positionMs, 0) << "the first frame was not held";
                    ASSERT_EQ(poll.framesShown, 1);
                }
                continue;
            }
            heldAt = heldAt < 0 ? poll.positionMs : heldAt;
            if (poll.pulledMs <= trackMs) {
                ASSERT_LE(poll.positionMs, std::max(poll.pulledMs, heldAt));
                ASSERT_GE(poll.positionMs, poll.pulledMs - 20);
            }
        }
        ASSERT_GE(heldAt, 0) << "the card never played";
        if (card.lateMs > kWait) {
            EXPECT_GT(heldAt, 0) << "the picture did not go on alone";
        }
        // The track, then what is left of the picture.
        const int32_t playedMs = static_cast<int32_t>(trackMs / card.pace);
        EXPECT_LE(play.endedAt, card.lateMs + playedMs + std::max(0, kPictureMs - trackMs) + 100);
    }
}

// An output that will not play the track out is not waited for: the picture goes on by its own
// clock, at once where the start fails or is dropped, after the wait for a first pull that never
// comes, or once an output that stopped or plays too slowly is seen not to play.
TEST_F(ZMoviePlaybackTest, AnOutputThatDoesNotPlayTheTrackOutIsNotWaitedFor) {
    enum class Fault { kNone, kDropStart, kRefuseStart };
    struct Case {
        const char *what;
        Card card;
        Fault fault;
        // When the picture, its first frame shown at once, starts on its own clock where the
        // card never pulls (a fault is seen at the first poll; 0: a card that pulls, which the
        // test above covers), and when the clip ends at the latest.
        int32_t movesMs;
        int64_t endByMs;
    };
    constexpr int32_t kPictureMs = 1200;
    constexpr int32_t kNever = 1000000;
    constexpr int32_t kWait = static_cast<int32_t>(ZMoviePlayback::kOutputStartWaitMs);
    constexpr int64_t kSeen = kPictureMs + ZMoviePlayback::kOutputPaceWindowMs;
    const Case cases[] = {
        {"its card never comes", {kNever}, Fault::kNone, kWait, kWait + kPictureMs},
        {"it fills its buffer and never plays", {0, 30}, Fault::kNone, kWait, kWait + kPictureMs},
        {"its start is dropped", {kNever}, Fault::kDropStart, 10, kPictureMs + 10},
        {"its start fails", {0}, Fault::kRefuseStart, 10, kPictureMs + 10},
        {"it stops halfway", {0, 600}, Fault::kNone, 0, kSeen},
        {"it stops just before the end", {0, 1100}, Fault::kNone, 0, kSeen},
        {"it plays at a third of a card's pace", {0, -1, 1.0 / 3}, Fault::kNone, 0, kSeen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        soundtest::PulledOutput::dropStart = c.fault == Fault::kDropStart;
        soundtest::PulledOutput::refuseStart = c.fault == Fault::kRefuseStart;
        const Play play = PlayOnCard("cinepak.avi", c.card, 5000);
        soundtest::PulledOutput::dropStart = soundtest::PulledOutput::refuseStart = false;
        EXPECT_GE(play.endedAt, kPictureMs + c.movesMs) << "its picture was cut";
        EXPECT_LE(play.endedAt, c.endByMs + 30);
        // The first frame shows at once and is held; an output that never played leaves the
        // picture on the clock from then on.
        const Poll *first = nullptr;
        for (const Poll &poll : play.polls) {
            SCOPED_TRACE(poll.now);
            ASSERT_GE(poll.framesShown, 1) << "the first frame did not show at once";
            if (c.movesMs == 0) {
                continue;
            }
            if (poll.now < c.movesMs) {
                ASSERT_EQ(poll.positionMs, 0) << "the first frame was not held";
                continue;
            }
            first = first != nullptr ? first : &poll;
            ASSERT_EQ(poll.positionMs - first->positionMs, poll.now - first->now);
        }
        EXPECT_TRUE(c.movesMs == 0 || first != nullptr);
    }
}

} // namespace
