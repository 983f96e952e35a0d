#pragma once
// A headless host running the framework's loop and a current, active sound device that records
// its activation: what the recording tests and the movie tests stand on.

#include "framework/core/XLoopClient.h"
#include "framework/core/XPostedCallback.h"
#include "framework/sound/CSoundDevice.h"
#include "platform/HeadlessHost.h"

#include "tests/framework/sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace soundtest {

// A device that keeps every Activate it is given.
class ActivationDevice : public CSoundDevice {
public:
    int32_t Activate(int32_t flag) override {
        activations.push_back(flag);
        return kSoundOk;
    }
    std::vector<int32_t> activations;
};

class SoundLoopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSoundState();
        host_.SetLoopClient(&client_);
        SetCurrentSoundDevice(&device_);
        SetSoundActive(&device_, 1);
        device_.activations.clear();
    }
    void TearDown() override {
        // Nothing a test posted may run in the next one.
        RunPostedCallbacks();
        host_.SetLoopClient(nullptr);
        ResetSoundState();
    }

    platform::HeadlessHost host_;
    XLoopClient client_;
    ActivationDevice device_;
};

} // namespace soundtest
