#pragma once
// The modem-registration service: it dials the registration line, sends the record file it finds
// in the folder it is given, and reports a status text and a result code while it works.
//
// The calls come in one order for a send: Configure, Open, SetCountry, Transmit, then Poll for
// the outcome. Transmit returns only when the transmission has ended; meanwhile the program's
// event loop keeps running, so the caller's status timer (which calls Poll) and a Cancel button
// (which calls Stop) run inside Transmit, re-entrantly.
//
// No such service exists on Linux, so the installed backend is NoModem until a program installs
// another: every send ends at once in kResultNoModem, which the program reports as "no modem".

#include <cstdint>
#include <string>

namespace platform {

class ModemRegistration {
public:
    // The result codes the program tells apart (the service may answer any other).
    static constexpr int32_t kResultCancelled = 257;
    static constexpr int32_t kResultAlreadyRegistered = 258;
    static constexpr int32_t kResultSuccess = 264;
    static constexpr int32_t kResultNoModem = 273;
    static constexpr int32_t kResultNoDialTone = 274;
    static constexpr int32_t kResultFailed = 275;
    static constexpr int32_t kResultNoIniFile = 515;
    static constexpr int32_t kResultNotInitialised = 516;
    static constexpr int32_t kResultSuccessViaInternet = 517;

    virtual ~ModemRegistration() = default;

    // The service's settings file and the folder that holds the record file (given twice: where
    // it is read from and where the service may keep its own files).
    virtual void Configure(const std::string &iniPath, const std::string &dataFolder,
                           const std::string &workFolder) = 0;
    // Opens the service for this program: its settings file, the program's title and version.
    virtual void Open(const std::string &iniPath, const std::string &appTitle,
                      const std::string &versionText) = 0;
    // The country whose dialling rules apply.
    virtual void SetCountry(const std::string &country) = 0;
    // Runs the whole transmission; returns when it has ended.
    virtual void Transmit() = 0;
    // The current result code and status text.
    virtual void Poll(int32_t &resultCode, std::string &statusText) = 0;
    // Asks a transmission under way to stop; Transmit then returns as usual.
    virtual void Stop() = 0;
};

// The installed service; not owned. Null restores NoModem.
ModemRegistration &GetModemRegistration();
void SetModemRegistration(ModemRegistration *modem);

} // namespace platform
