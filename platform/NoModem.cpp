/*
 * Reports the same no-modem code and text on every poll.
 */
#include "platform/NoModem.h"

namespace platform {

void NoModem::Poll(int32_t &resultCode, std::string &statusText) {
    resultCode = kResultNoModem;
    statusText = kStatusText;
}

} // namespace platform
