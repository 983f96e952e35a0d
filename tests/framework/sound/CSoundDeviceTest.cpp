/*
 * Exercises the sound device layer through two devices: the silent CNoSound, and a FakeDevice that
 * records calls and gives the answers a test has set. A test calls a device method or one of the
 * free functions for output format, active flag, creation and current device. It then compares the
 * returned code with what the fake recorded or with the channel and event pairs in a NotifyLog.
 * Much of this state belongs to no single device, so the fixture resets it on both sides of a test
 * and points soundtest::gLog at its own log in between.
 */
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/CNoSound.h"
#include "platform/Exceptions.h"
#include "tests/framework/sound/SoundTestSupport.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using soundtest::FakeReader;
using soundtest::NotifyLog;

namespace {

// A device with 8 channels at most that records what it is asked, and whose answers a test
// can set.
class FakeDevice : public CSoundDevice {
public:
    int32_t GetMaxChannels(int32_t *count) override {
        *count = 8;
        return kSoundOk;
    }
    int32_t SetDeviceChannels(int32_t count) override {
        deviceChannels = count;
        return kSoundOk;
    }
    // Neither deletes the reader nor sends a notification, so a done event or a deleted reader
    // seen by a test must come from Play in the base class.
    int32_t PlayMemory(CSoundReader *, int32_t channel, uint32_t) override {
        playedOn.push_back(channel);
        return playResult;
    }
    // Reads the format back from the shared setting, so a new format must be stored before this is
    // called. It is recorded before the rate is judged, so refused attempts also count in applied.
    int32_t ApplyOutputFormat() override {
        SWaveFormatEx now;
        GetSoundOutputFormat(this, &now);
        applied.push_back(now);
        return now.samplesPerSec == refusedRate ? kSoundFailed : kSoundOk;
    }
    int32_t Activate(int32_t flag) override {
        activations.push_back(flag);
        return kSoundOk;
    }
    int32_t Open() override {
        // The throw comes first, so openResult has no effect while throwOnOpen is set.
        if (throwOnOpen) {
            throw CFileException(CFileException::generic);
        }
        return openResult;
    }

    // -1 is no valid count, so it shows that SetDeviceChannels was not called.
    int32_t deviceChannels = -1;
    int32_t playResult = kSoundOk;
    int32_t openResult = kSoundOk;
    bool throwOnOpen = false;
    // Zero matches no real sample rate, so by default every usable format is accepted.
    uint32_t refusedRate = 0;
    std::vector<int32_t> playedOn;
    std::vector<SWaveFormatEx> applied;
    std::vector<int32_t> activations;
};

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        soundtest::gLog = &log_;
    }
    void TearDown() override {
        // log_ dies with the fixture, so the global pointer must not outlast it.
        soundtest::gLog = nullptr;
        soundtest::ResetSoundState();
    }

    NotifyLog log_;
};

TEST_F(SoundDeviceTest, SilentDevicePlaysAtOnceAndReleasesTheReader) {
    CNoSound device;
    device.AddNotifyCallback(&soundtest::Record);
    ASSERT_EQ(device.SetChannelCount(4), kSoundOk);
    bool deleted = false;
    auto *reader = new FakeReader(&deleted);

    // 6 wraps to 6 % 4 = 2. The device is not serviced here, so all three events must be sent
    // before Play returns.
    EXPECT_EQ(device.Play(reader, 6, kPlayOwned), kSoundOk);

    // Wrapped to channel 2; started, done, ended; the reader is gone.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{2, 0}, {2, 2}, {2, 1}};
    EXPECT_EQ(log_.events, expected);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(device.GetCaps(), kSoundCapsSilent);
    int32_t maximum = 0;
    EXPECT_EQ(device.GetMaxChannels(&maximum), kSoundOk);
    // The largest int32_t: the silent device puts no practical limit on the channel count.
    EXPECT_EQ(maximum, 2147483647);
}

// Play takes over the reader even when it refuses, so a caller must not delete it after a failure.
TEST_F(SoundDeviceTest, RefusedPlaysStillSendDoneAndDeleteTheReader) {
    struct Case {
        int32_t channelCount;
        int32_t channel;
        bool wrap;
    };
    // No channels yet; a channel past the count without wrapping; a negative channel that is
    // not "pick one".
    for (const Case &c : {Case{0, 0, true}, Case{8, 8, false}, Case{8, -3, true}}) {
        for (bool silent : {true, false}) {
            SCOPED_TRACE(std::to_string(c.channel) + (silent ? " silent" : " fake"));
            std::unique_ptr<CSoundDevice> device(silent ? static_cast<CSoundDevice *>(new CNoSound)
                                                        : new FakeDevice);
            device->AddNotifyCallback(&soundtest::Record);
            // The first case leaves the count unset to get a device without channels.
            if (c.channelCount > 0) {
                ASSERT_EQ(device->SetChannelCount(c.channelCount), kSoundOk);
            }
            device->SetAllowsWrap(c.wrap);
            // One log serves all six passes, so events left from an earlier pass would spoil the
            // count of one below.
            log_.events.clear();
            bool deleted = false;
            EXPECT_EQ(device->Play(new FakeReader(&deleted), c.channel, 1), kSoundBadArgument);
            ASSERT_EQ(log_.events.size(), 1u);
            EXPECT_EQ(log_.events[0].second, kSoundDone);
            EXPECT_TRUE(deleted);
        }
    }
}

TEST_F(SoundDeviceTest, FailedDevicePlayNotifiesDoneOnce) {
    FakeDevice device;
    device.AddNotifyCallback(&soundtest::Record);
    device.AddNotifyCallback(&soundtest::Record); // the same function again is ignored
    ASSERT_EQ(device.SetChannelCount(4), kSoundOk);
    device.playResult = kSoundNotActive;
    bool deleted = false;

    EXPECT_EQ(device.Play(new FakeReader(&deleted), -1, 1), kSoundNotActive);

    EXPECT_EQ(device.playedOn, std::vector<int32_t>{3}); // picked: the last channel
    // The event carries the picked channel 3, not the -1 that was passed. A single entry also
    // shows that the second registration was dropped.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{3, 2}};
    EXPECT_EQ(log_.events, expected);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(device.Play(nullptr, 0, 1), kSoundBadArgument);
}

TEST_F(SoundDeviceTest, ChannelCountAboveTheMaximumWrapsOntoTheDevice) {
    FakeDevice device;
    EXPECT_EQ(device.SetChannelCount(12), kSoundOk);
    // With wrapping allowed the device is asked for only its maximum of 8, while the caller still
    // sees the 12 it set.
    EXPECT_EQ(device.deviceChannels, 8);
    EXPECT_EQ(device.GetChannelCount(), 12);

    EXPECT_EQ(device.SetChannelCount(4), kSoundOk);
    int32_t channel = 5;
    EXPECT_EQ(device.CheckChannel(&channel, kPickChannel), kSoundOk);
    // 5 % 4 = 1, written back through the pointer.
    EXPECT_EQ(channel, 1);

    device.SetAllowsWrap(false);
    EXPECT_EQ(device.SetChannelCount(12), kSoundBadArgument);
    // A refused count leaves the earlier one in force.
    EXPECT_EQ(device.GetChannelCount(), 4);
    EXPECT_EQ(device.SetChannelCount(-1), kSoundBadArgument);
    ASSERT_EQ(device.SetChannelCount(8), kSoundOk);
    // Eight channels are numbered 0 to 7, so 8 is the first number out of range.
    channel = 8;
    EXPECT_EQ(device.CheckChannel(&channel, kPickChannel), kSoundBadArgument);

    // The base device has no channels to give.
    CSoundDevice base;
    EXPECT_EQ(base.SetChannelCount(2), kSoundNotSupported);
}

TEST_F(SoundDeviceTest, StopOfAllChannelsPassesWithoutChannels) {
    CNoSound device;
    EXPECT_EQ(device.Stop(kAllChannels), kSoundOk);
    EXPECT_EQ(device.Stop(0), kSoundBadArgument);
    int32_t first = -1;
    int32_t last = -1;
    ASSERT_EQ(device.SetChannelCount(3), kSoundOk);
    // Both ends are inclusive: three channels give 0 to 2, and a single channel gives itself
    // twice.
    device.ChannelRange(kAllChannels, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    device.ChannelRange(1, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(SoundDeviceTest, NotifyAnswersTheLastCallbackOrOneWithoutAny) {
    CNoSound device;
    EXPECT_EQ(device.Notify(nullptr, 0, 0), 1);
    device.AddNotifyCallback(nullptr);
    device.AddNotifyCallback(&soundtest::Record);
    // The null callback must be skipped; the 0 is the answer of Record and replaces the 1 given
    // when nobody answers.
    EXPECT_EQ(device.Notify(nullptr, 0, 0), 0);
}

TEST_F(SoundDeviceTest, ServiceStampsTheClock) {
    testsupport::TestClock clock(5000);
    CNoSound device;
    // Stays 0 until the first Service, although the clock already stands at 5000.
    EXPECT_EQ(device.GetLastServiceTime(), 0u);
    clock.Advance(70);
    EXPECT_EQ(device.Service(), kSoundOk);
    EXPECT_EQ(device.GetLastServiceTime(), 5070u);
}

TEST_F(SoundDeviceTest, ActivationHappensOncePerChange) {
    FakeDevice device;
    EXPECT_EQ(SetSoundActive(&device, 1), kSoundOk);
    EXPECT_EQ(SetSoundActive(&device, 1), kSoundOk);
    EXPECT_EQ(SetSoundActive(&device, 0), kSoundOk);
    EXPECT_EQ(SetSoundActive(&device, 0), kSoundOk);
    // Four calls reach the device twice, since setting the flag to its present value succeeds
    // without calling Activate.
    EXPECT_EQ(device.activations, (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(IsSoundActive());
}

TEST_F(SoundDeviceTest, StartupAndShutdownFollowTheActiveFlag) {
    FakeDevice device;
    device.Startup();
    device.Shutdown();
    EXPECT_TRUE(device.activations.empty());
    // The flag can be set without a device; Startup then passes 1 to Activate and Shutdown passes
    // 0.
    SetSoundActive(nullptr, 1);
    device.Startup();
    device.Shutdown();
    EXPECT_EQ(device.activations, (std::vector<int32_t>{1, 0}));
}

TEST_F(SoundDeviceTest, OutputFormatDefaultsToMono22kSixteenBits) {
    SWaveFormatEx format;
    EXPECT_EQ(GetSoundOutputFormat(nullptr, &format), kSoundOk);
    EXPECT_EQ(format, SWaveFormatEx::Pcm(1, 22050, 16));
    EXPECT_EQ(format.blockAlign, 2);
    // One channel of 16 bits makes 2 bytes a frame, and 22050 x 2 = 44100 bytes a second.
    EXPECT_EQ(format.avgBytesPerSec, 44100u);
    EXPECT_EQ(format.extraSize, 0);
}

TEST_F(SoundDeviceTest, RejectedOutputFormatRollsBack) {
    FakeDevice device;
    ASSERT_EQ(SetSoundOutputFormat(&device, 2, 44100, 16), kSoundOk);
    ASSERT_EQ(SetSoundOutputFormat(&device, 2, 44100, 16), kSoundOk); // unchanged: not applied
    EXPECT_EQ(device.applied.size(), 1u);
    device.refusedRate = 11025;

    // The caller gets the failure of the new format, even though putting the old one back
    // succeeded.
    EXPECT_EQ(SetSoundOutputFormat(&device, 1, 11025, 8), kSoundFailed);

    // Tried the new format, then applied the old one again.
    ASSERT_EQ(device.applied.size(), 3u);
    EXPECT_EQ(device.applied[1].samplesPerSec, 11025u);
    EXPECT_EQ(device.applied[2], SWaveFormatEx::Pcm(2, 44100, 16));
    SWaveFormatEx now;
    GetSoundOutputFormat(&device, &now);
    EXPECT_EQ(now, SWaveFormatEx::Pcm(2, 44100, 16));
}

CSoundDevice *MakeFailingDevice() {
    auto *device = new FakeDevice;
    device->openResult = kSoundNotActive;
    return device;
}
CSoundDevice *MakeThrowingDevice() {
    auto *device = new FakeDevice;
    device->throwOnOpen = true;
    return device;
}
CSoundDevice *MakeNothing() {
    return nullptr;
}

// Three ways to fail give three codes: the result of Open is passed on, an exception becomes
// kSoundFailed, and a maker that returns null gives kSoundNoDevice. Each must also clear the
// caller's pointer.
TEST_F(SoundDeviceTest, CreateSoundDeviceHandsOutOnlyWorkingDevices) {
    const CSoundDeviceClass failing{"Failing", &MakeFailingDevice};
    const CSoundDeviceClass throwing{"Throwing", &MakeThrowingDevice};
    const CSoundDeviceClass nothing{"Nothing", &MakeNothing};
    CSoundDevice *device = reinterpret_cast<CSoundDevice *>(&log_); // must be overwritten

    EXPECT_EQ(CreateSoundDevice(&failing, &device), kSoundNotActive);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(CreateSoundDevice(&throwing, &device), kSoundFailed);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(CreateSoundDevice(&nothing, &device), kSoundNoDevice);
    EXPECT_EQ(device, nullptr);

    // Without an audible device installed, the default is the silent one.
    ASSERT_EQ(CreateSoundDevice(nullptr, &device), kSoundOk);
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->GetRuntimeClass()->name, "CNoSound");
    // Made current so that destroying it has to clear the current device too.
    SetCurrentSoundDevice(device);
    EXPECT_EQ(DestroySoundDevice(&device), kSoundOk);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(GetCurrentSoundDevice(), nullptr); // no dangling current device
    // The pointer is null by now, and destroying nothing counts as success.
    EXPECT_EQ(DestroySoundDevice(&device), kSoundOk);
}

TEST_F(SoundDeviceTest, SoundSettingChoosesTheDeviceClass) {
    // Only class pointers are compared, so this maker never runs.
    const CSoundDeviceClass audible{"Audible", &MakeFailingDevice};
    EXPECT_EQ(SoundDeviceClassForSetting(0), NoSoundDeviceClass());
    EXPECT_EQ(SoundDeviceClassForSetting(7), NoSoundDeviceClass());
    SetDefaultSoundDeviceClass(&audible);
    EXPECT_EQ(SoundDeviceClassForSetting(0), NoSoundDeviceClass());
    // Every setting tried except 0 gives the default class, which is the silent one until another
    // is installed.
    EXPECT_EQ(SoundDeviceClassForSetting(7), &audible);
    EXPECT_EQ(SoundDeviceClassForSetting(-1), &audible);
}

TEST_F(SoundDeviceTest, CurrentDeviceGetsTheChannelNotification) {
    SetChannelNotifyFunction(&soundtest::Record);
    CNoSound device;
    ASSERT_EQ(device.SetChannelCount(1), kSoundOk);
    SetCurrentSoundDevice(&device);
    // The function is attached when the device becomes current, so clearing it afterwards does not
    // detach it and all three events still arrive.
    SetChannelNotifyFunction(nullptr);
    device.Play(new FakeReader(nullptr), 0, 1);
    EXPECT_EQ(log_.events.size(), 3u);
    EXPECT_EQ(GetCurrentSoundDevice(), &device);
}

} // namespace
