#include "platform/ModemRegistration.h"

#include "platform/NoModem.h"

namespace platform {

namespace {

NoModem gNoModem;
// The send runs on the UI thread only.
ModemRegistration *gModem = nullptr;

} // namespace

ModemRegistration &GetModemRegistration() {
    return gModem != nullptr ? *gModem : gNoModem;
}

void SetModemRegistration(ModemRegistration *modem) {
    gModem = modem;
}

} // namespace platform
