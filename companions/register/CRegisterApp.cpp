/*
 * Holds the one application object and runs the whole program inside InitInstance: clean-up of
 * interrupted saves, the modem library's settings, then the modal dialog. The dialog keeps a
 * reference to this object and calls back for the folders, the title, the palette, the reboot
 * flag, HideMainWindow and RestartWindows. mainWindow_ points at a dialog on InitInstance's stack,
 * so it is set only while that dialog runs. Trouble in preparing the settings file never stops the
 * run; the dialog opens all the same.
 */
#include "companions/register/CRegisterApp.h"

#include "companions/register/CRegisterDlg.h"
#include "companions/register/CSystemInventory.h"
#include "companions/register/RegisterMessageBox.h"
#include "companions/register/RegisterMessages.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFile.h"
#include "platform/SystemRestart.h"
#include "platform/WholeFile.h"

#include <QWidget>

#include <utility>

namespace {

// Caps the Login1 value that is read. Only its emptiness is tested, so a cut value would give the
// same answer.
constexpr size_t kMaxValueChars = 259;
// The modem library's settings are a small INI file; anything larger is not one.
constexpr size_t kMaxLibraryIniBytes = 1024 * 1024;
// Warnings about a floppy before the restart is given up.
constexpr int kFloppyWarnings = 3;

CRegisterApp *gApp = nullptr;

using Box = RegisterMessageBox;

} // namespace

CRegisterApp::CRegisterApp(RegisterFolders folders)
    : folders_(std::move(folders)), title_(reg::RegisterString(reg::kStrAppTitle)) {
    gApp = this;
}

CRegisterApp::~CRegisterApp() {
    // A later object may have taken over gApp, so only the one it still points at may clear it.
    if (gApp == this) {
        gApp = nullptr;
    }
}

CRegisterApp *CRegisterApp::Get() {
    return gApp;
}

bool CRegisterApp::AsksForReboot(const std::vector<std::string> &arguments) {
    for (const std::string &argument : arguments) {
        if (argument.find(kRebootWord) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool CRegisterApp::InitInstance(const std::vector<std::string> &arguments) {
    rebootFlag_ = AsksForReboot(arguments) ? 1 : 0;
    CSystemInventory::Init();
    // A save killed midway may have left its temporary beside Tovane.ini or the record.
    platform::RemoveAtomicLeftovers(folders_.WindowsFolder());
    platform::RemoveAtomicLeftovers(folders_.RecordFolder());
    // Has to come before the dialog, which hands this file's path to the modem send.
    PrepareLibraryIni();
    {
        // The inner scope destroys the dialog before the profile key is deleted, and mainWindow_
        // goes back to null first so that it never points at a dead dialog.
        CRegisterDlg dialog(*this);
        mainWindow_ = &dialog;
        dialog.DoModal();
        mainWindow_ = nullptr;
    }
    platform::ProfileFile(folders_.TovaneIniPath())
        .DeleteKey("Online Registration", "Register Path");
    return false;
}

void CRegisterApp::PrepareLibraryIni() {
    const std::filesystem::path target = folders_.PipelineIniPath();
    // The file test comes first, so the profile is opened only when there is a file. An existing
    // file whose Login1 is empty counts as having no login and is replaced whole.
    const bool hasLogin =
        platform::IsRegularFile(target.string()) &&
        !platform::ProfileFile(target).GetString("DEFAULTS", "Login1", "", kMaxValueChars).empty();
    if (hasLogin) {
        return;
    }
    const std::filesystem::path source = folders_.PipelineSourcePath();
    // A missing source is passed over without a box; only a source that exists but can't be copied
    // is reported.
    if (!platform::IsRegularFile(source.string())) {
        return;
    }
    bool copied = false;
    std::string bytes;
    if (platform::ReadWholeFile(source, kMaxLibraryIniBytes, bytes) == platform::ReadStatus::ok &&
        platform::MakeDirectories(target.parent_path().string())) {
        // The exception is swallowed with copied still false, so a failed read, folder or write
        // all end in the one box below.
        try {
            platform::WriteFileAtomically(target, bytes);
            copied = true;
        } catch (const CException &) {
        }
    }
    if (!copied) {
        GetRegisterMessageBox().Show(
            nullptr, reg::FormatRegisterString(reg::kStrFailedToCopy, source.string()), title_,
            Box::Buttons::kOk, Box::Icon::kNone);
        return;
    }
    // The copy is the library's own settings file from now on: it must be writable, even when
    // the data set's file is not.
    std::error_code ec;
    // Adds the owner's bits and leaves the others alone. The overload with an error code doesn't
    // throw on a failed change, and the result is not looked at.
    std::filesystem::permissions(
        target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add, ec);
}

void CRegisterApp::HideMainWindow() {
    if (mainWindow_ != nullptr) {
        mainWindow_->hide();
        mainWindow_->update();
    }
}

void CRegisterApp::RestartWindows() {
    RegisterMessageBox &box = GetRegisterMessageBox();
    if (box.Show(nullptr, std::string(reg::RegisterString(reg::kStrRestartNow)), title_,
                 Box::Buttons::kYesNo, Box::Icon::kQuestion) != Box::IDYES) {
        return;
    }
    platform::SystemRestart &restart = platform::GetSystemRestart();
    int warnings = 0;
    while (restart.MediaInDriveA()) {
        // The drive is looked at again on each pass. With the floppy left in, passes with warnings
        // at 0, 1 and 2 warn, and the fourth finds 3 and gives up; taking it out at any point goes
        // on to the reboot.
        if (warnings == kFloppyWarnings) {
            box.Show(mainWindow_, std::string(reg::RegisterString(reg::kStrFloppyError)),
                     title_ + std::string(reg::RegisterString(reg::kStrError)), Box::Buttons::kOk,
                     Box::Icon::kStop);
            restart.EndProcess(0);
            return;
        }
        box.Show(mainWindow_, std::string(reg::RegisterString(reg::kStrFloppyWarning)),
                 title_ + std::string(reg::RegisterString(reg::kStrWarning)), Box::Buttons::kOk,
                 Box::Icon::kExclamation);
        ++warnings;
    }
    restart.Reboot();
}
