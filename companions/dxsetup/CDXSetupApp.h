#pragma once
// TOVANEDXSETUP: runs the multimedia set-up once and tells a known failure in a box captioned
// "DirectX Setup Error" with the stop icon and OK. Success (0), success asking for a restart (1),
// -10 and any code the table does not know end it silently; it never retries and never
// restarts the machine.

#include <cstdint>
#include <functional>
#include <string>

class CDXSetupApp {
public:
    // The components asked for: DirectDraw, DirectSound, DirectPlay, the display and sound
    // drivers, the play service providers, Direct3D and DirectInput.
    static constexpr uint32_t kSetupFlags = 0xA3F;
    static constexpr const char *kErrorCaption = "DirectX Setup Error";

    using SetupFunction = std::function<int32_t(void *owner, const char *root, uint32_t flags)>;
    using ErrorBox = std::function<void(const std::string &text)>;

    // The platform's set-up and a message box.
    CDXSetupApp();
    CDXSetupApp(SetupFunction setup, ErrorBox box);

    // The whole run; always false, so the program ends.
    bool InitInstance();

    // The message for a set-up result; null when there is none to show.
    static const char *SetupErrorMessage(int32_t result);

private:
    SetupFunction setup_;
    ErrorBox box_;
};
