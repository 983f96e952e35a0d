#pragma once
// What the movie tests share: the clips made at build time, and the sound tests' headless loop
// with a framework window as the main movie window.

#include "framework/display/XWindow.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/Audio.h"
#include "platform/Movie.h"
#include "tests/framework/sound/SoundLoopFixture.h"
#include "tests/support/TestMovies.h"

namespace movietest {

// The path of a test clip, under the name these tests use.
inline constexpr auto &Clip = testsupport::TestMovie;

class MovieFixture : public soundtest::SoundLoopFixture {
protected:
    void SetUp() override {
        ClearMovieRegistry();
        SoundLoopFixture::SetUp();
        SetMainMovieWindow(&window_);
        // The clock moves only when told: what it says is due has been decoded.
        platform::SetMovieReadsAwait(true);
        // The picture follows the sound its output plays: an output on the card's time would
        // pull out of step with the settable clock. Without one the picture keeps the clock;
        // a test of the sound pulls an output of its own in step with it.
        previousOutputMaker_ = platform::SetAudioOutputMaker(&platform::MakeNullAudioOutput);
    }
    void TearDown() override {
        platform::SetAudioOutputMaker(previousOutputMaker_);
        platform::SetMovieReadsAwait(false);
        SetMainMovieWindow(nullptr);
        SoundLoopFixture::TearDown();
        ClearMovieRegistry();
        SetSoundFollowsActivation(true);
    }

    XWindow window_;
    platform::AudioOutputMaker previousOutputMaker_ = nullptr;
};

} // namespace movietest
