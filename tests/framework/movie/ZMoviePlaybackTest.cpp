#include "framework/movie/ZMoviePlayback.h"

#include "platform/Movie.h"
#include "tests/framework/movie/MovieTestSupport.h"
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

} // namespace
