#pragma once
// A test with the sound services on a holding device: 8 device channels, a table of 4 sound
// channels, the resource chain of restest::ChainFixture for the sounds' data. Everything the
// services made is gone again after each test.

#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <memory>

namespace channeltest {

class SoundServicesFixture : public restest::ChainFixture {
protected:
    void SetUp() override {
        soundtest::ResetSoundState();
        ClearSoundCreators();
        SetCurrentSoundDevice(&device_);
        services_ = std::make_unique<XSoundServices>();
        services_->SetDeviceChannelCount(8);
        services_->SetSoundChannelTableSize(4);
    }
    void TearDown() override {
        services_.reset();
        device_.Stop(kAllChannels);
        PurgeUnusedSounds();
        ClearSoundCreators();
        soundtest::ResetSoundState();
        restest::ChainFixture::TearDown();
    }

    HoldingDevice device_;
    std::unique_ptr<XSoundServices> services_;
};

} // namespace channeltest
