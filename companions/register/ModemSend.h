#pragma once
// Sending the registration by modem: the main dialog's send state and the send itself.
//
// SendRegistrationByModem hands the record file to the installed modem-registration service
// (platform/ModemRegistration.h): it writes the dial-out prefix into the service's INI file,
// configures and opens the service, shows the status window, runs the transmission while a
// 500 ms timer copies the service's status into that window, and tells the outcome in the
// result box.
//
// The record file is the purchaser's registration. It is deleted only when the service took it
// (success, success via internet, or already registered); after any other outcome it stays,
// readable by its owner only, so a later send or another sender can still deliver it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class CModemStatusDlg;
class QTimer;

// The purchaser's message for a result code. Only the low 16 bits count, read as a signed
// number; a code the table does not know gives the unknown-error text with that number in
// lower-case hexadecimal, sign-extended to 32 bits.
std::string TransmissionResultMessage(int32_t resultCode);

class ModemSend {
public:
    static constexpr int kStatusPeriodMs = 500;
    // The longest status text shown; a longer one is cut.
    static constexpr size_t kStatusTextMax = 255;
    // The version the service is told when the program has none.
    static constexpr const char *kDefaultVersionText = "1.1";

    using ResultPresenter = std::function<void(const std::string &message)>;

    ModemSend();
    ~ModemSend();
    ModemSend(const ModemSend &) = delete;
    ModemSend &operator=(const ModemSend &) = delete;

    // The whole send of the record file at `dataFilePath`, through the service whose INI file is
    // `pipelineIniPath`, dialling out with `dialingPrefix` (as typed; empty for none). Always 0.
    int SendRegistrationByModem(const std::filesystem::path &dataFilePath,
                                const std::filesystem::path &pipelineIniPath,
                                const std::string &dialingPrefix);

    // The status timer's tick: the service's current result and status, shown in the status
    // window.
    void OnStatusTimer();

    // The status window: made with the send state, shown only during a transmission, gone once
    // a send has ended.
    CModemStatusDlg *StatusDialog() const { return statusDlg_.get(); }
    bool StatusTimerActive() const;

    int32_t ResultCode() const { return resultCode_; }
    const std::string &StatusText() const { return statusText_; }

    // Who shows the outcome; by default the result box, run modally.
    void SetResultPresenter(ResultPresenter presenter) { presenter_ = std::move(presenter); }

private:
    void PollService();

    std::unique_ptr<CModemStatusDlg> statusDlg_;
    std::unique_ptr<QTimer> statusTimer_;
    std::string statusText_;
    int32_t resultCode_ = 0;
    ResultPresenter presenter_;
};
