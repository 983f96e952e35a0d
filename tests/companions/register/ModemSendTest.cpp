/*
 * Drives a registration send from start to finish against a scripted modem service and checks the
 * service calls, the status window, the result message and what becomes of the record file. The
 * fixture writes a service INI file and a record into a temporary folder, installs the scripted
 * modem as the process-wide service and catches result messages in a list. The scripted modem can
 * run a callback while a transmission is under way; several tests tick the status timer or press
 * Cancel from there, because the status dialog is gone once the send returns.
 */
#include "companions/register/ModemSend.h"

#include "companions/register/CModemStatusDlg.h"
#include "companions/register/CResultDlg.h"
#include "companions/register/RegisterMessages.h"
#include "platform/ProfileFile.h"
#include "tests/companions/register/RegisterTestApp.h"
#include "tests/companions/register/ScriptedModem.h"
#include "tests/support/TempDir.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::ModemRegistration;
using testsupport::ScriptedModem;

std::string Text(uint32_t id) {
    return std::string(reg::RegisterString(id));
}

// A code is cut to its low sixteen bits before the lookup. 0x10101 has the low half 0x0101, which
// is 257, so it gives the cancelled message; 0x7FFF0113 leaves 0x0113, which is 275, so it gives
// the retry-later one.
TEST(TransmissionResultMessageTest, CodesMapByTheirLowSixteenBitsReadAsSigned) {
    const struct {
        int32_t code;
        std::string expected;
    } cases[] = {
        {257, "The registration process was cancelled.  Please try again."},
        {258, "You have already registered. Thank you."},
        {264, "Registration was a Success.  Thank you for registering your Tovane product."},
        {273, "No modem was found on your system.  Please make sure the modem is properly "
              "installed on your system and try again.\n"},
        {274, Text(57350)},
        {275, "Registration failed.  Please try again later."},
        {515, "Initialization (.ini) file not found. Please reinstall the software \nand try "
              "registering again."},
        {516, "Initialization Process (INIT) not called."},
        {517, "Success - via Internet."},
        {0x10101, Text(57346)}, // only the low 16 bits count
        {0x7FFF0113, Text(57351)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TransmissionResultMessage(c.code), c.expected) << c.code;
    }
    EXPECT_EQ(Text(57350), "The modem does not detect a dial tone.  Please make sure the modem is "
                           "properly connected to the telephone wall outlet and try again.");

    // Codes outside the table print the value left after the cut, sign included: 0x8000 becomes
    // -32768 and shows as 0xffff8000, while INT32_MIN has a zero low half and shows as 0x0. 256
    // lies just below the lowest code listed above.
    const struct {
        int32_t code;
        const char *hex;
    } unknown[] = {
        {0x8000, "0xffff8000"},
        {static_cast<int32_t>(0xABCD8000u), "0xffff8000"},
        {0x12345, "0x2345"},
        {-1, "0xffffffff"},
        {0, "0x0"},
        {INT32_MIN, "0x0"},
        {256, "0x100"},
    };
    for (const auto &c : unknown) {
        EXPECT_EQ(TransmissionResultMessage(c.code),
                  std::string("Unknown Error: ") + c.hex +
                      ".  Please try again.  If you encounter repeat fails, please contact your "
                      "modem's manufacturer.")
            << c.code;
    }
}

class ModemSendTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // The version is process-wide and one test sets it to 2.4, so each test starts by
        // resetting it.
        QCoreApplication::setApplicationVersion("");
        // The fixture keeps ownership of modem_; TearDown puts back the built-in service before
        // modem_ is destroyed.
        platform::SetModemRegistration(&modem_);
        ini_ = tempDir_.Write("config/pipeline.ini", "[DEFAULTS]\nLogin1=HARROWREG\n"
                                                     "[Modem]\nToll-Free Dialing Prefix=1\n");
        record_ = tempDir_.Write("data/register/pipedlg.dat", std::string("CN\tAda\t"));
        // Wider rights than the send leaves on a record it keeps, so a test can see them narrowed
        // to owner read and write.
        std::filesystem::permissions(record_, std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::group_read);
        send_.SetResultPresenter([this](const std::string &m) { shown_.push_back(m); });
    }
    void TearDown() override { platform::SetModemRegistration(nullptr); }

    // A return of 0 doesn't mean success: a missing INI file and a missing modem give it too, so
    // the tests read the outcome from the message, the result code or the record.
    int Send(const std::string &prefix = "") {
        return send_.SendRegistrationByModem(record_, ini_, prefix);
    }
    // Reads the file again on each call; the default of ? tells a missing key from one written
    // empty.
    std::string Prefix() const {
        return platform::ProfileFile(ini_).GetString("Modem", "Toll-Free Dialing Prefix", "?");
    }
    bool RecordKept() const { return std::filesystem::exists(record_); }
    std::filesystem::perms RecordPerms() const {
        return std::filesystem::status(record_).permissions() & std::filesystem::perms::all;
    }

    // The dialogs need the application object before the send state is made.
    bool appReady_ = (testsupport::EnsureWidgetsApp(), true);
    ScriptedModem modem_;
    ModemSend send_;
    std::string ini_;
    std::string record_;
    std::vector<std::string> shown_;
};

TEST_F(ModemSendTest, CallsTheServiceInOrderAndDeletesTheRecordAfterSuccess) {
    modem_.answers = {{ModemRegistration::kResultSuccess, "Done"}};
    bool shownDuringTransmit = false;
    modem_.whileTransmitting = [&] {
        shownDuringTransmit = send_.StatusDialog() != nullptr &&
                              send_.StatusDialog()->isVisible() && send_.StatusTimerActive();
    };
    EXPECT_EQ(Send("9"), 0);

    const std::string folder = std::filesystem::path(record_).parent_path().string();
    // The service gets its paths, then the title with a version, then the country, before 209
    // transmits. The single 227 after the end of 209 is the last status poll, and its answer
    // supplies both the result code and the text left in StatusText.
    const std::vector<std::string> expected = {"225:" + ini_ + "|" + folder + "|" + folder,
                                               "100:" + ini_ + "|Tovane Online Registration|1.1",
                                               "189:United States",
                                               "209",
                                               "209 ended",
                                               "227"};
    EXPECT_EQ(modem_.calls, expected);
    EXPECT_TRUE(shownDuringTransmit);
    EXPECT_EQ(send_.StatusDialog(), nullptr);
    EXPECT_FALSE(send_.StatusTimerActive());
    EXPECT_EQ(Prefix(), "9,");
    EXPECT_EQ(shown_, std::vector<std::string>{Text(57348)});
    EXPECT_FALSE(RecordKept());
    EXPECT_EQ(send_.StatusText(), "Done");
}

// 258, 264 and 517 delete the record, and so does 0x10108, whose low sixteen bits are 0x0108, or
// 264. The other codes here keep it, the unknown 999 included.
TEST_F(ModemSendTest, TheRecordStaysUnlessTheServiceTookIt) {
    const struct {
        int32_t code;
        bool kept;
    } cases[] = {{257, true}, {258, false}, {264, false}, {273, true},      {274, true},
                 {275, true}, {516, true},  {517, false}, {0x10108, false}, {999, true}};
    for (const auto &c : cases) {
        // An earlier case may have deleted the record. The poll count must also go back to zero
        // for the new single answer to be used, as one modem and one ModemSend serve the whole
        // loop.
        tempDir_.Write("data/register/pipedlg.dat", std::string("CN\t"));
        std::filesystem::permissions(record_, std::filesystem::perms::all);
        modem_.answers = {{c.code, ""}};
        modem_.polls = 0;
        Send();
        EXPECT_EQ(RecordKept(), c.kept) << c.code;
        if (c.kept) {
            EXPECT_EQ(RecordPerms(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << c.code;
        }
    }
}

TEST_F(ModemSendTest, EmptyPrefixIsWrittenEmptyAndTheProgramVersionIsSent) {
    QCoreApplication::setApplicationVersion("2.4");
    Send("");
    EXPECT_EQ(Prefix(), "");
    EXPECT_EQ(modem_.calls.at(1), "100:" + ini_ + "|Tovane Online Registration|2.4");
    // A line break typed into the prefix can't reach the INI file as one.
    Send("9\n[Evil]");
    EXPECT_EQ(Prefix(), "9 [Evil],");
    // Had the newline been written, [Evil] would have started a third section; the break became
    // one space and the comma was added after the bracket.
    EXPECT_EQ(platform::ProfileFile(ini_).GetSectionNames(),
              (std::vector<std::string>{"DEFAULTS", "Modem"}));
}

TEST_F(ModemSendTest, TimerTicksFillTheStatusControl) {
    // One answer for each poll: two timer ticks, then the poll after the transmission, which makes
    // the three 227 calls counted below.
    modem_.answers = {{0, "Dialing 1-800-555-0142"},
                      {0, std::string(400, 'x') + "\tend"},
                      {ModemRegistration::kResultSuccess, "Sent"}};
    std::vector<std::string> seen;
    modem_.whileTransmitting = [&] {
        for (int tick = 0; tick < 2; ++tick) {
            send_.OnStatusTimer();
            CModemStatusDlg *dlg = send_.StatusDialog();
            auto *edit = dlg->findChild<QLineEdit *>("1112");
            // A failed ASSERT leaves only this callback, not the test; the size check after Send
            // then stops the test before seen is indexed.
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->isReadOnly());
            EXPECT_EQ(edit->text().toStdString(), dlg->Status());
            seen.push_back(dlg->Status());
        }
    };
    Send();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Dialing 1-800-555-0142");
    EXPECT_EQ(seen[1], std::string(ModemSend::kStatusTextMax, 'x')); // cut, never overflowing
    EXPECT_EQ(std::count(modem_.calls.begin(), modem_.calls.end(), "227"), 3);
    EXPECT_EQ(shown_, std::vector<std::string>{Text(57348)});
}

// The limit counts bytes, and a cut inside a UTF-8 sequence would leave a stray lead byte. The
// two-byte character is dropped whole, which leaves 254 bytes, one below the limit.
TEST_F(ModemSendTest, StatusTextIsBlankedAndCutOnACharacterBoundary) {
    // 254 bytes, then a two-byte character that would straddle the limit.
    modem_.answers = {{0, std::string(254, 'a') + "\xc3\xa9" + "\r\n"}};
    std::string seen;
    modem_.whileTransmitting = [&] {
        send_.OnStatusTimer();
        seen = send_.StatusDialog()->Status();
    };
    Send();
    EXPECT_EQ(seen, std::string(254, 'a'));
    modem_.answers = {{0, "Line\r\nbreak"}};
    modem_.polls = 0;
    Send();
    // Carriage return and line feed each become a space, hence two.
    EXPECT_EQ(seen, "Line  break");
}

// Cancel is pressed from inside the transmission, so the stop request, 210, reaches the service
// while 209 is still running. The dialog is only hidden at that point and must stay alive, since
// the callback still uses it. The last poll still follows the cancel, and the record is kept.
TEST_F(ModemSendTest, CancelInsideTheTransmissionStopsTheServiceAndReportsIt) {
    modem_.answers = {{0, "Dialing"}};
    bool hiddenAfterCancel = false;
    modem_.whileTransmitting = [&] {
        send_.OnStatusTimer();
        auto *cancel = send_.StatusDialog()->findChild<QPushButton *>("2");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancel");
        cancel->click();
        hiddenAfterCancel = !send_.StatusDialog()->isVisible();
    };
    Send();
    EXPECT_NE(std::find(modem_.calls.begin(), modem_.calls.end(), "210 inside 209"),
              modem_.calls.end());
    EXPECT_TRUE(hiddenAfterCancel);
    EXPECT_EQ(modem_.calls.back(), "227");
    EXPECT_EQ(shown_, std::vector<std::string>{Text(57346)});
    EXPECT_TRUE(RecordKept());
}

TEST_F(ModemSendTest, WithoutTheServiceIniNothingIsCalledAndNoWindowOpens) {
    std::filesystem::remove(ini_);
    bool everShown = false;
    // The dialog exists before the send, and the presenter below reads it, so the send must not
    // destroy it until the message has been presented.
    CModemStatusDlg *dlg = send_.StatusDialog();
    ASSERT_NE(dlg, nullptr);
    send_.SetResultPresenter([&](const std::string &m) {
        everShown = dlg->isVisible();
        shown_.push_back(m);
    });
    EXPECT_EQ(Send("9"), 0);
    EXPECT_TRUE(modem_.calls.empty());
    EXPECT_FALSE(everShown);
    // Writing the prefix would have created the file again, so its absence shows that nothing was
    // written.
    EXPECT_FALSE(std::filesystem::exists(ini_));
    EXPECT_EQ(send_.ResultCode(), ModemRegistration::kResultNoIniFile);
    EXPECT_EQ(shown_, std::vector<std::string>{Text(57352)});
    EXPECT_TRUE(RecordKept());
}

TEST_F(ModemSendTest, OnLinuxTheSendEndsInNoModemAndKeepsTheRecord) {
    platform::SetModemRegistration(nullptr); // the built-in NoModem
    EXPECT_EQ(Send("9"), 0);
    EXPECT_EQ(send_.ResultCode(), ModemRegistration::kResultNoModem);
    EXPECT_EQ(shown_, std::vector<std::string>{Text(57349)});
    EXPECT_TRUE(RecordKept());
    EXPECT_EQ(RecordPerms(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(send_.StatusDialog(), nullptr);
}

TEST_F(ModemSendTest, StatusAndResultWindowsCarryTheirTemplates) {
    CModemStatusDlg status;
    EXPECT_EQ(status.windowTitle(), "Modem Transmission Status");
    EXPECT_FALSE(status.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(status.isVisible());
    status.Create();
    EXPECT_TRUE(status.isVisible());
    status.reject(); // Esc is Cancel
    EXPECT_EQ(modem_.calls, std::vector<std::string>{"210"});
    EXPECT_FALSE(status.isVisible());

    CResultDlg result(Text(57349));
    EXPECT_EQ(result.windowTitle(), "Tovane Online Registration");
    auto *edit = result.findChild<QPlainTextEdit *>("1104");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(result.MessageText(), Text(57349));
    auto *ok = result.findChild<QPushButton *>("1");
    ASSERT_NE(ok, nullptr);
    // Queued before DoModal, which blocks in its own event loop; the click is delivered once that
    // loop runs and ends it with Accepted.
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(result.DoModal(), QDialog::Accepted);
}

} // namespace
