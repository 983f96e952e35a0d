#pragma once
// register's application and main dialog under test: the wizard's data folder, a message box
// that answers from a script and notes every box, a restart service that notes its calls, and a
// print backend that may name a default printer.

#include "companions/register/CRegisterApp.h"
#include "companions/register/CRegisterDlg.h"
#include "companions/register/RegisterMessageBox.h"
#include "companions/register/WizardAnswers.h"
#include "platform/Print.h"
#include "platform/SystemRestart.h"
#include "tests/companions/register/WizardFixture.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace regapptest {

struct ShownBox {
    std::string text;
    std::string caption;
    RegisterMessageBox::Buttons buttons;
    RegisterMessageBox::Icon icon;
};

// Answers Yes-No boxes from `answers` in turn (No once they run out), OK boxes with OK.
class ScriptedBox final : public RegisterMessageBox {
public:
    int Show(QWidget *, const std::string &text, const std::string &caption, Buttons buttons,
             Icon icon) override {
        shown.push_back({text, caption, buttons, icon});
        if (buttons == Buttons::kOk) {
            return IDOK;
        }
        if (answers.empty()) {
            return IDNO;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<ShownBox> shown;
};

class FakeRestart final : public platform::SystemRestart {
public:
    bool MediaInDriveA() override {
        ++driveChecks;
        return floppy;
    }
    bool Reboot() override {
        ++reboots;
        return false;
    }
    void EndProcess(int code) override { endedWith.push_back(code); }

    bool floppy = false;
    int driveChecks = 0;
    int reboots = 0;
    std::vector<int> endedWith;
};

class PrinterBackend final : public platform::PrintBackend {
public:
    std::unique_ptr<platform::PrintJob> OpenJob(const platform::PrinterChoice &) override {
        return nullptr;
    }
    std::string DefaultPrinterName() override { return name; }
    std::string name;
};

// The main dialog with the wizard, the send and the form replaced by notes.
class ScriptedDlg final : public CRegisterDlg {
public:
    using CRegisterDlg::CRegisterDlg;

    int RunSheet(WizardAnswers &pages) override {
        ++sheetRuns;
        if (!finish) {
            return 1;
        }
        pages = answers;
        return 0;
    }
    void SendByModem(const std::filesystem::path &dataFilePath) override {
        sent.push_back(dataFilePath);
    }
    void PrintForm() override {
        ++printed;
        printedLastName = Answers().LastName;
    }

    bool finish = true;
    WizardAnswers answers;
    int sheetRuns = 0;
    std::vector<std::filesystem::path> sent;
    int printed = 0;
    std::string printedLastName;
};

class RegisterAppTest : public wizardtest::WizardTest {
protected:
    RegisterAppTest() {
        SetRegisterMessageBox(&box_);
        platform::SetSystemRestart(&restart_);
        platform::SetPrintBackend(&printer_);
        printer_.name = "Office";
        app_ = std::make_unique<CRegisterApp>(folders_);
    }
    ~RegisterAppTest() override {
        app_.reset();
        platform::SetPrintBackend(nullptr);
        platform::SetSystemRestart(nullptr);
        SetRegisterMessageBox(nullptr);
    }

    // A filled home registration, sent by modem unless `print`.
    static WizardAnswers HomeAnswers(bool print) {
        WizardAnswers answers;
        answers.home.firstName = "Ada";
        answers.home.lastName = "Lovelace";
        answers.home.address1 = "1 Quay Road";
        answers.home.city = "Harrowmere";
        answers.home.state = "HB";
        answers.home.zip = "55501";
        answers.submit.print = print ? 1 : 0;
        return answers;
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox &shown : box_.shown) {
            texts.push_back(shown.text);
        }
        return texts;
    }

    ScriptedBox box_;
    FakeRestart restart_;
    PrinterBackend printer_;
    std::unique_ptr<CRegisterApp> app_;
};

} // namespace regapptest
