/*
 * Runs one modem transmission of the record file and reports its outcome. SendRegistrationByModem
 * prepares the service, starts the status timer and calls Transmit; each tick polls the service
 * and refreshes the status window. A last poll after Transmit fixes the result code, which selects
 * both the message shown and the fate of the record file. Without the service's INI file the
 * service is not called, but the message and the file handling still follow.
 */
#include "companions/register/ModemSend.h"

#include "companions/register/CModemStatusDlg.h"
#include "companions/register/CResultDlg.h"
#include "companions/register/RegText.h"
#include "companions/register/RegisterMessages.h"
#include "platform/ModemRegistration.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <system_error>

namespace {

using Modem = platform::ModemRegistration;

struct ResultText {
    int16_t code;
    uint32_t stringId;
};

constexpr ResultText kResultTexts[] = {
    {Modem::kResultCancelled, reg::kStrResultCancelled},
    {Modem::kResultAlreadyRegistered, reg::kStrResultAlreadyRegistered},
    {Modem::kResultSuccess, reg::kStrResultSuccess},
    {Modem::kResultNoModem, reg::kStrResultNoModem},
    {Modem::kResultNoDialTone, reg::kStrResultNoDialTone},
    {Modem::kResultFailed, reg::kStrResultFailed},
    {Modem::kResultNoIniFile, reg::kStrResultNoIniFile},
    {Modem::kResultNotInitialised, reg::kStrResultNotInitialised},
    {Modem::kResultSuccessViaInternet, reg::kStrResultSuccessViaInternet},
};

// The outcomes after which the service holds the registration, so the record file has done its
// work.
bool ServiceTookTheRecord(int32_t resultCode) {
    // Only the low half counts, as in TransmissionResultMessage, so both judge the same code:
    // 0x1FFFF becomes -1.
    const auto code = static_cast<int16_t>(resultCode & 0xFFFF);
    return code == Modem::kResultSuccess || code == Modem::kResultSuccessViaInternet ||
           code == Modem::kResultAlreadyRegistered;
}

// The status as the service gave it, fit for one line of the status window: at most
// kStatusTextMax bytes, never cut inside a UTF-8 character, control characters blanked.
std::string ShownStatus(const std::string &status) {
    size_t length = std::min(status.size(), ModemSend::kStatusTextMax);
    if (length < status.size()) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
        // character's first byte. If a two-byte character fills bytes 254 and 255 of a longer
        // status, the cut at 255 falls inside it and moves to 254.
        while (length > 0 && (static_cast<unsigned char>(status[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    return reg::BlankControls(std::string_view(status).substr(0, length));
}

std::string VersionText() {
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    return version.empty() ? ModemSend::kDefaultVersionText : version;
}

void ShowInResultBox(const std::string &message) {
    CResultDlg box(message);
    box.DoModal();
}

} // namespace

std::string TransmissionResultMessage(int32_t resultCode) {
    const auto code = static_cast<int16_t>(resultCode & 0xFFFF);
    for (const ResultText &entry : kResultTexts) {
        if (entry.code == code) {
            return std::string(reg::RegisterString(entry.stringId));
        }
    }
    char hex[16];
    // The code is widened with its sign before printing: a low half of 0xFFFB is -5 and prints as
    // fffffffb. Eight digits and the terminator fit the buffer.
    std::snprintf(hex, sizeof hex, "%x", static_cast<uint32_t>(static_cast<int32_t>(code)));
    std::string text(reg::RegisterString(reg::kStrResultUnknown));
    const size_t at = text.find("%x");
    if (at != std::string::npos) {
        text.replace(at, 2, hex);
    }
    return text;
}

ModemSend::ModemSend()
    : statusDlg_(std::make_unique<CModemStatusDlg>()), statusTimer_(std::make_unique<QTimer>()),
      presenter_(ShowInResultBox) {
    statusTimer_->setInterval(kStatusPeriodMs);
    QObject::connect(statusTimer_.get(), &QTimer::timeout, [this] { OnStatusTimer(); });
}

// Defined here, where CModemStatusDlg and QTimer are complete types, because the unique_ptr
// members must be able to delete them.
ModemSend::~ModemSend() = default;

bool ModemSend::StatusTimerActive() const {
    return statusTimer_->isActive();
}

int ModemSend::SendRegistrationByModem(const std::filesystem::path &dataFilePath,
                                       const std::filesystem::path &pipelineIniPath,
                                       const std::string &dialingPrefix) {
    Modem &modem = platform::GetModemRegistration();
    std::error_code ec;
    const bool serviceUsed = std::filesystem::is_regular_file(pipelineIniPath, ec);
    if (!serviceUsed) {
        resultCode_ = Modem::kResultNoIniFile;
    } else {
        // A control character could not be stored in the INI file; a blank can.
        const std::string prefix = reg::BlankControls(dialingPrefix);
        // The comma follows only a real prefix: "9" is stored as "9,", while an empty prefix stays
        // empty and overwrites one left by an earlier send.
        platform::ProfileFile(pipelineIniPath)
            .WriteString("Modem", "Toll-Free Dialing Prefix", prefix.empty() ? "" : prefix + ",");

        const std::string iniPath = pipelineIniPath.string();
        const std::string dataFolder = dataFilePath.parent_path().string();
        modem.Configure(iniPath, dataFolder, dataFolder);
        modem.Open(iniPath, std::string(reg::RegisterString(reg::kStrAppTitle)), VersionText());
        modem.SetCountry("United States");

        // A previous send has destroyed the window, so a further send needs a new one.
        if (!statusDlg_) {
            statusDlg_ = std::make_unique<CModemStatusDlg>();
        }
        statusDlg_->Create();
        statusTimer_->start();

        statusText_.clear();
        // Ticks arrive only while the event loop runs during this call, since a QTimer fires from
        // the loop of its thread.
        modem.Transmit();

        statusDlg_.reset();
        statusTimer_->stop();
        // The last tick may be up to a period old, or may never have come, so the final result is
        // fetched here before it is used.
        PollService();
    }

    // The record file is dealt with only after the presenter returns; with the default modal box,
    // that is once the purchaser has closed it. The presenter must not be empty, since calling an
    // empty std::function throws.
    presenter_(TransmissionResultMessage(resultCode_));

    if (ServiceTookTheRecord(resultCode_)) {
        std::filesystem::remove(dataFilePath, ec);
    } else if (std::filesystem::exists(dataFilePath, ec)) {
        std::filesystem::permissions(
            dataFilePath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, ec);
    }
    return 0;
}

void ModemSend::PollService() {
    std::string status;
    platform::GetModemRegistration().Poll(resultCode_, status);
    statusText_ = ShownStatus(status);
}

void ModemSend::OnStatusTimer() {
    PollService();
    // The window may be gone already; the poll still updates the result and the text.
    if (statusDlg_) {
        statusDlg_->SetStatusControlText(statusText_);
        statusDlg_->UpdateData();
    }
}
