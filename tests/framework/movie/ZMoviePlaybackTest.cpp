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
    struct Card {
        int32_t lateMs = 0;
        int32_t stopMs = -1;
        double pace = 1.0;
    };
    // Plays `clip` over `card` for at most `ms` of the clock; answers when the clip ended (-1: it
    // did not), and what the card had pulled by then in `heard`.
    int32_t PlayOnCard(const char *clip, const Card &card, int32_t ms,
                       std::vector<int16_t> &heard) {
        const platform::AudioOutputMaker previous =
            platform::SetAudioOutputMaker(&soundtest::PulledOutput::Make);
        ZMoviePlayback playback;
        std::vector<int16_t> pulled;
        int32_t endedAt = -1;
        int32_t now = 0;
        playback.SetEndHandler([&] {
            endedAt = now;
            heard = pulled;
        });
        EXPECT_EQ(playback.Open(Clip(clip)), 0);
        EXPECT_TRUE(playback.Start());
        soundtest::PulledOutput *const output = soundtest::PulledOutput::last;
        EXPECT_NE(output, nullptr);
        constexpr int32_t kBlockFrames = 441;
        int32_t startedAt = -1;
        int32_t pulledMs = 0;
        for (; now < ms && playback.IsRunning();) {
            now += 10;
            host_.Advance(10);
            if (soundtest::PulledOutput::last != output || output == nullptr ||
                output->IsPaused()) {
                continue;
            }
            startedAt = startedAt < 0 ? now - 10 : startedAt;
            const int32_t since = now - startedAt;
            const int32_t due = static_cast<int32_t>((since - card.lateMs) * card.pace);
            while (since >= card.lateMs && pulledMs + 20 <= due &&
                   (card.stopMs < 0 || since < card.stopMs)) {
                const std::vector<int16_t> block = output->PullOnAudioThread(kBlockFrames);
                pulled.insert(pulled.end(), block.begin(), block.end());
                pulledMs += 20;
            }
        }
        platform::SetAudioOutputMaker(previous);
        return endedAt;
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

// An output whose card comes late (a sound server waking it) plays the track that much behind
// the picture: the clip ends once the card has had the track whole, the last frame staying.
TEST_F(ZMoviePlaybackTest, ATrackIsHeardWholeOnACardThatStartsLate) {
    const std::vector<int16_t> track = testsupport::MovieTrack(Clip("cinepak.avi"));
    ASSERT_GT(track.size(), 22050u);
    const int32_t trackMs = static_cast<int32_t>(track.size() * 1000 / 22050);
    for (const int32_t lateMs : {600, 1000}) {
        SCOPED_TRACE(lateMs);
        std::vector<int16_t> heard;
        const int32_t end = PlayOnCard("cinepak.avi", Card{lateMs}, 5000, heard);
        ASSERT_GE(end, 0) << "it did not end";
        const testsupport::HeardFigures figures = testsupport::CompareHeard(track, heard);
        EXPECT_GE(figures.heardPercent, 99.0);
        EXPECT_EQ(figures.cutEndMs, 0.0);
        // Then at once: the block after the track's last.
        EXPECT_LE(end, lateMs + trackMs + 100);
    }
}

// An output that will not play the track out is not waited for: the clip ends with its picture,
// or as soon as the output is seen not to play.
TEST_F(ZMoviePlaybackTest, AnOutputThatDoesNotPlayTheTrackOutIsNotWaitedFor) {
    enum class Fault { kNone, kDropStart, kRefuseStart };
    struct Case {
        const char *what;
        Card card;
        Fault fault;
        int64_t endByMs;
    };
    constexpr int32_t kPictureMs = 1200;
    constexpr int32_t kNever = 1000000;
    const Case cases[] = {
        {"its card never comes", {kNever}, Fault::kNone, ZMoviePlayback::kOutputStartWaitMs},
        {"its start is dropped", {kNever}, Fault::kDropStart, kPictureMs},
        {"its start fails", {0}, Fault::kRefuseStart, kPictureMs},
        {"it stops halfway", {0, 600}, Fault::kNone, kPictureMs},
        {"it stops just before the end",
         {0, 1100},
         Fault::kNone,
         1100 + ZMoviePlayback::kOutputPaceWindowMs / 2},
        {"it plays at a third of a card's pace", {0, -1, 1.0 / 3}, Fault::kNone, kPictureMs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        soundtest::PulledOutput::dropStart = c.fault == Fault::kDropStart;
        soundtest::PulledOutput::refuseStart = c.fault == Fault::kRefuseStart;
        std::vector<int16_t> heard;
        const int32_t end = PlayOnCard("cinepak.avi", c.card, 5000, heard);
        soundtest::PulledOutput::dropStart = soundtest::PulledOutput::refuseStart = false;
        EXPECT_GE(end, kPictureMs) << "its picture was cut";
        EXPECT_LE(end, std::max<int64_t>(kPictureMs, c.endByMs) + 30);
    }
}

} // namespace
