// The host application's loop duties on the headless host: sound service cadence active and
// inactive, activation handed to the device, module switches the factory cannot make.

#include "shell/CWXApp.h"
#include "framework/sound/CNoSound.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

class CountingDevice : public CNoSound {
public:
    int32_t Service() override {
        ++services;
        return CNoSound::Service();
    }
    int32_t Activate(int32_t active) override {
        activations.push_back(active);
        return 0;
    }
    int services = 0;
    std::vector<int32_t> activations;
};

class CWXAppTest : public testing::Test {
protected:
    CWXAppTest() {
        device_ = new CountingDevice;
        app_.SetSoundDevice(device_);
        host_.SetLoopClient(&app_);
    }
    ~CWXAppTest() override { host_.SetLoopClient(nullptr); }

    platform::HeadlessHost host_;
    CWXApp app_{nullptr};
    CountingDevice *device_ = nullptr;
};

TEST_F(CWXAppTest, SoundIsServicedOnceOver50MsHavePassedActiveOrNot) {
    for (const bool active : {true, false}) {
        host_.SetActive(active);
        host_.RunPending();
        const int before = device_->services;
        host_.Advance(500);
        // Ticks every 10 ms, serviced when more than 50 ms passed: every 60 ms.
        EXPECT_GE(device_->services - before, 8) << "active " << active;
        EXPECT_LE(device_->services - before, 9) << "active " << active;
    }
}

TEST_F(CWXAppTest, InactiveTheLoopRunsNoIdle) {
    host_.SetActive(false);
    host_.PostMessage(platform::WM_KEYDOWN, 0x41, 0);
    host_.Advance(100);
    EXPECT_FALSE(host_.IsIdle());
    host_.SetActive(true);
    host_.Advance(10);
    EXPECT_TRUE(host_.IsIdle());
}

TEST_F(CWXAppTest, ActivationSuspendsAndResumesTheDevice) {
    SetSoundActive(nullptr, 1); // the program starts active
    host_.SetActive(false);
    host_.SetActive(true);
    EXPECT_EQ(device_->activations, (std::vector<int32_t>{0, 1}));
}

TEST_F(CWXAppTest, ASwitchWithoutAnApplicationChangesNothing) {
    host_.PostMessage(platform::WM_SWITCHMODULE, 0, 424242);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());
    EXPECT_TRUE(host_.GetReportedExceptions().empty());
}

} // namespace
