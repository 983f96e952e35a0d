#pragma once
// The modem-registration service of a machine that has none: it takes every setting, transmits
// nothing, and answers "no modem" (ModemRegistration::kResultNoModem).

#include "platform/ModemRegistration.h"

namespace platform {

class NoModem final : public ModemRegistration {
public:
    static constexpr const char *kStatusText = "No modem found.";

    void Configure(const std::string &, const std::string &, const std::string &) override {}
    void Open(const std::string &, const std::string &, const std::string &) override {}
    void SetCountry(const std::string &) override {}
    void Transmit() override {}
    void Poll(int32_t &resultCode, std::string &statusText) override;
    void Stop() override {}
};

} // namespace platform
