/*
 * Runs the registration wizard against a temporary data folder, a separate home root and a machine
 * of fixed figures, so results do not depend on the host. WizardTest makes sure a QApplication
 * exists, redirects the user folders and the message handler, then writes register.dat and its
 * art. A test may add a Tovane.ini, then calls MakeSheet and moves on with Next, which closes
 * message dialogs and keeps their text. Find and Next need the sheet that MakeSheet creates.
 */
#pragma once
// A register data folder, a Tovane.ini and a Qt application for the wizard's tests, and a way to
// answer the modal dialogs the wizard opens.

#include "companions/register/CDIB.h"
#include "companions/register/CDIBPalette.h"
#include "companions/register/CMessageDlg.h"
#include "companions/register/CMyPropertySheet.h"
#include "companions/register/CSystemInventory.h"
#include "companions/register/CWizardPage.h"
#include "companions/register/RegisterFolders.h"
#include "companions/register/RegisterMessages.h"
#include "platform/UserFolders.h"
#include "tests/support/QtModal.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wizardtest {

// The application object lives until all tests are done.
class QtAppEnvironment : public ::testing::Environment {
public:
    // Destroys the application while main is still running, not during static destruction.
    void TearDown() override { app.reset(); }
    std::unique_ptr<QApplication> app;
};

// GoogleTest owns and deletes the environment, so this pointer must not be deleted. Being inline,
// it is registered once however many test sources include the header.
inline QtAppEnvironment *const gQtApp =
    static_cast<QtAppEnvironment *>(::testing::AddGlobalTestEnvironment(new QtAppEnvironment));

inline void EnsureQtApp() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these have
    // to be static.
    static int argc = 1;
    static char name[] = "harrow-wizard-test";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        gQtApp->app = std::make_unique<QApplication>(argc, argv);
    }
}

using testsupport::OnModal;

// A machine of fixed figures: 64 MiB of memory, one 2 GB disk, a 1024 x 768 screen.
class FixedMachine : public InventorySource {
public:
    std::optional<std::string> ReadText(const std::string &path) const override {
        if (path == "/proc/meminfo") {
            return "MemTotal:       65536 kB\nMemFree:        1000 kB\n";
        }
        if (path == "/proc/self/mounts") {
            return "/dev/sda1 / ext4 rw 0 0\n";
        }
        if (path == "/proc/cpuinfo") {
            return "vendor_id\t: GenuineIntel\ncpu family\t: 5\n";
        }
        if (path == "/etc/os-release") {
            return "PRETTY_NAME=\"Test System 1\"\n";
        }
        // Any other path reads as absent rather than falling through to the host's real file.
        return std::nullopt;
    }
    std::optional<uint64_t> FileSystemBytes(const std::string &) const override {
        return 2048000000ull;
    }
    std::string CanonicalDevice(const std::string &device) const override { return device; }
    bool IsRemovableDevice(const std::string &) const override { return false; }
    std::string KernelName() const override { return "Linux"; }
    std::optional<std::pair<int, int>> ScreenSize() const override {
        return std::make_pair(1024, 768);
    }
};

class WizardTest : public ::testing::Test {
protected:
    static constexpr uint8_t kArtIndex = 200; // every art pixel; grey 200 in the default table

    // folders_ is built from temp_, so temp_ has to stay declared before it.
    WizardTest() : folders_(temp_.Path() / "data") {
        EnsureQtApp();
        platform::SetUserFoldersRootForTesting(temp_.Path() / "home");
        previous_ = reg::SetRegisterMessageHandler(
            [this](const std::string &text) { messages_.push_back(text); });
        WriteRegisterDat("[Tovane Info]\nArtFileName=Art.BMP\n"
                         "[Titles]\nNumTitles=3\nTitle0=Harrowmere Island\n"
                         "Title1=Puzzle Pier Deluxe\nTitle2=puzzle pier junior\n");
        CDIB art;
        art.Create(40, 60);
        std::fill(art.Pixels().begin(), art.Pixels().end(), kArtIndex);
        std::filesystem::create_directories(folders_.RegisterFolder());
        art.Save(folders_.RegisterFolder() / "Art.BMP");
    }
    ~WizardTest() override {
        // The sheet goes first, while the message handler and the test's user folders are still in
        // place. The handler captures this and so must be replaced before the members are
        // destroyed.
        sheet_.reset();
        reg::SetRegisterMessageHandler(previous_);
        platform::SetUserFoldersRootForTesting({});
    }

    void WriteRegisterDat(const std::string &text) {
        temp_.Write("data/register/register.dat", text);
    }
    void WriteTovaneIni(const std::string &registration) {
        std::filesystem::create_directories(folders_.WindowsFolder());
        // Write is given a path relative to the temporary folder, so the absolute ini path is cut
        // down to that. The section header is added here; callers pass only key lines.
        temp_.Write((folders_.TovaneIniPath().lexically_relative(temp_.Path())).string(),
                    "[Registration]\n" + registration);
    }
    // A Tovane.ini from which every required field is filled.
    void WriteCompleteTovaneIni() {
        WriteTovaneIni("First Name=Ada\nLast Name=Lovelace\nAddress1=1 Quay Road\n"
                       "City=Harrowmere\nState=HB\nZip=55501\nE-Mail=ada@example.org\n");
    }

    CMyPropertySheet &MakeSheet(const std::string &productName = "") {
        // A second call replaces the sheet, so references and widgets taken from the earlier one
        // are no longer valid.
        sheet_ = std::make_unique<CMyPropertySheet>(folders_, palette_);
        sheet_->SetInventorySource(&machine_);
        sheet_->SetProductName(productName);
        sheet_->show();
        return *sheet_;
    }

    // Next, answering any message with OK and noting its text.
    void Next() {
        // The watcher has to exist before next() is called and until it returns: a modal dialog
        // holds next() up until something closes it.
        const auto watcher = OnModal<CMessageDlg>([this](CMessageDlg &dialog) {
            shown_.push_back(dialog.Text());
            dialog.accept();
        });
        sheet_->next();
    }

    template <class T> T *Find(int page, int id) {
        // Controls are found by object name, which is the id in decimal: id 12 looks for "12". The
        // result is null when the page has no such child of type T.
        return sheet_->Page(page)->findChild<T *>(QString::number(id));
    }

    testsupport::TempDir temp_;
    RegisterFolders folders_;
    CDIBPalette palette_;
    FixedMachine machine_;
    std::unique_ptr<CMyPropertySheet> sheet_;
    std::vector<std::string> messages_; // the model's message boxes
    std::vector<std::string> shown_;    // the wizard's message dialog
    reg::MessageHandler previous_;
};

} // namespace wizardtest
