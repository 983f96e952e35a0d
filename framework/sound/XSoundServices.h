#pragma once
// What the application and the file code ask of the sound layer, on the current device:
// - the application's start-up gives the device its channel count (MSoundChannels);
// - long file reads keep the device serviced (XFileSoundService).
// The program installs one with XApplication::SetSoundChannels and XFile::SetSoundService.
//
// The table of shared channels belongs to the channel layer, which derives from this class to
// size and free it; here those two requests have nothing to act on.

#include "framework/core/XApplication.h"
#include "framework/core/XFile.h"

class XSoundServices : public MSoundChannels, public XFileSoundService {
public:
    // CUserException when there is no current device or it refuses the count.
    void SetDeviceChannelCount(int32_t count) override;
    void SetSoundChannelTableSize(int32_t) override {}
    void FreeSoundChannelTable() override {}

    // The current device's last service time; 0 without a device.
    uint32_t LastServiceTime() const override;
    // Services the current device, when there is one.
    void Service() override;
};
