#pragma once
// What the movie and recording tests share: the clips made at build time, a headless loop with
// the framework's loop client, and a sound device that records its activation.

#include "framework/core/XLoopClient.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XWindow.h"
#include "framework/sound/CMciAvi.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/MovieRegistry.h"
#include "platform/HeadlessHost.h"
#include "tests/support/TestMovies.h"

#include "SoundTestSupport.h"

#include <string>
#include <vector>

namespace movietest {

// The path of a test clip, under the name these tests use.
inline constexpr auto &Clip = testsupport::TestMovie;

// A device that keeps every Activate it is given.
class ActivationDevice : public CSoundDevice {
public:
    int32_t Activate(int32_t flag) override {
        activations.push_back(flag);
        return kSoundOk;
    }
    std::vector<int32_t> activations;
};

// A headless host running the framework's loop, a framework window, and a current, active
// sound device that records its activation.
class MovieFixture : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        ClearMovieRegistry();
        host_.SetLoopClient(&client_);
        SetCurrentSoundDevice(&device_);
        SetSoundActive(&device_, 1);
        device_.activations.clear();
        SetMainMovieWindow(&window_);
    }
    void TearDown() override {
        SetMainMovieWindow(nullptr);
        // Nothing a test posted may run in the next one.
        RunPostedCallbacks();
        host_.SetLoopClient(nullptr);
        soundtest::ResetSoundState();
        ClearMovieRegistry();
        SetSoundFollowsActivation(true);
    }

    platform::HeadlessHost host_;
    XLoopClient client_;
    XWindow window_;
    ActivationDevice device_;
};

} // namespace movietest
