#pragma once
// What the application and the file code ask of the sound layer, on the current device:
// - the application's start-up sizes the channel array and the table of shared channels, and
//   its shut-down frees the table (MSoundChannels);
// - long file reads keep the device serviced (XFileSoundService).
// The program installs one with XApplication::SetSoundChannels and XFile::SetSoundService.
//
// Making one routes the devices' reader events to the channels (SetChannelNotifyFunction, and
// the current device when there is one) and gives sound sets the sound member store; destroying
// it frees the table and puts the previous member store back.

#include "framework/core/XApplication.h"
#include "framework/core/XFile.h"
#include "framework/sound/XSoundMemberStore.h"

class MAnimSetMembers;

class XSoundServices : public MSoundChannels, public XFileSoundService {
public:
    XSoundServices();
    ~XSoundServices() override;
    XSoundServices(const XSoundServices &) = delete;
    XSoundServices &operator=(const XSoundServices &) = delete;

    // SetSoundChannelCount: CUserException when there is no current device or it refuses.
    void SetDeviceChannelCount(int32_t count) override;
    // SetChannelTableSize.
    void SetSoundChannelTableSize(int32_t count) override;
    // FreeChannelTable.
    void FreeSoundChannelTable() override;

    // The current device's last service time; 0 without a device.
    uint32_t LastServiceTime() const override;
    // Services the current device, when there is one.
    void Service() override;

    XSoundMemberStore &GetMemberStore() { return members_; }

private:
    XSoundMemberStore members_;
    MAnimSetMembers *previousStore_;
};
