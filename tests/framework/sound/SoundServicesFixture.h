#pragma once
// The sound services on a holding device, as a fixture (with the resource chain of
// restest::ChainFixture for the sounds' data) or for a scene with another base. Everything the
// services made is gone again after each test.

#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include <memory>

namespace channeltest {

// The sound services on `device`, for scenes whose base fixture is another: 8 device channels
// and a table of 4 sound channels, over a fresh process-wide sound state.
inline std::unique_ptr<XSoundServices> StartSoundServices(HoldingDevice &device) {
    soundtest::ResetSoundState();
    ClearSoundCreators();
    SetCurrentSoundDevice(&device);
    auto services = std::make_unique<XSoundServices>();
    services->SetDeviceChannelCount(8);
    services->SetSoundChannelTableSize(4);
    return services;
}

// Ends what StartSoundServices began: the services, every play and every sound they made.
inline void StopSoundServices(std::unique_ptr<XSoundServices> &services, HoldingDevice &device) {
    services.reset();
    device.Stop(kAllChannels);
    PurgeUnusedSounds();
    ClearSoundCreators();
    soundtest::ResetSoundState();
}

class SoundServicesFixture : public restest::ChainFixture {
protected:
    void SetUp() override { services_ = StartSoundServices(device_); }
    void TearDown() override {
        StopSoundServices(services_, device_);
        restest::ChainFixture::TearDown();
    }

    HoldingDevice device_;
    std::unique_ptr<XSoundServices> services_;
};

} // namespace channeltest
