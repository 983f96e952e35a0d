#pragma once
// register's application: one run of start-up, the main dialog and, when the installer asked for
// it, the restart.
//
// InitInstance, in order: the reboot request from the command line; the system inventory's
// version word; the modem library's pipeline.ini, copied from register's pipeline.32 when it is
// missing or has no login; the main dialog, run modally; after it, "Register Path" removed from
// Tovane.ini [Online Registration]. It answers false, and ExitInstance answers 0: the program
// always exits with 0.
//
// The request to restart is "RebootTRUE", case-sensitive, anywhere in an argument (inside a
// longer word too), but never in the program's own path: a folder of that name must not restart
// the machine.
//
// Every box this object shows is captioned with the application title (string 57344).

#include "companions/register/CDIBPalette.h"
#include "companions/register/RegisterFolders.h"

#include <string>
#include <vector>

class CRegisterDlg;
class QWidget;

class CRegisterApp {
public:
    static constexpr const char *kRebootWord = "RebootTRUE";

    // The one application object; `folders` names the data set.
    explicit CRegisterApp(RegisterFolders folders);
    ~CRegisterApp();
    CRegisterApp(const CRegisterApp &) = delete;
    CRegisterApp &operator=(const CRegisterApp &) = delete;

    // The application object while one exists, else null.
    static CRegisterApp *Get();

    // The whole run (see above); `arguments` are the command line's words after the program.
    bool InitInstance(const std::vector<std::string> &arguments);
    int ExitInstance() { return 0; }

    // Hides the main window, when there is one.
    void HideMainWindow();
    // Asks whether to restart now; with a floppy in drive A: warns three times, then shows the
    // error and ends the process with 0; else restarts, which may be refused (nothing happens).
    void RestartWindows();

    // Whether any of the arguments asks for a restart.
    static bool AsksForReboot(const std::vector<std::string> &arguments);
    // Prepares the modem library's INI file (start-up step 3).
    void PrepareLibraryIni();

    const std::string &Title() const { return title_; }
    int RebootFlag() const { return rebootFlag_; }
    // Start-up sets the flag from the command line; a caller without one may set it.
    void SetRebootFlag(int flag) { rebootFlag_ = flag; }
    CDIBPalette &Palette() { return palette_; }
    const RegisterFolders &Folders() const { return folders_; }
    QWidget *MainWindow() const { return mainWindow_; }

private:
    RegisterFolders folders_;
    std::string title_;
    CDIBPalette palette_;
    int rebootFlag_ = 0;
    QWidget *mainWindow_ = nullptr;
};
