#pragma once
// CWApp: the game's host application, and the program's start-up. It holds the start-up
// settings (CWPrefs) and runs, before the message loop:
//
// InitApplication: one copy per user (a later start brings the first copy's window forward and
// ends with status 0); a system version at least 3.5 on the NT line and 3.1 under the 32-bit
// layer of the 3.x host (below: ends without a word); a screen of at least 8 bits per pixel
// ("Video must support minimum of 256 colors.").
//
// InitInstance, in order: the registry key name "Tovane"; the settings (defaults, then the
// store); at least 0x700000 bytes of available memory unless "Ignore Memory Requirements" is
// set; at least 0x80000 free bytes on the volume of the children's data folder, where the game
// writes; the archive "Harrowme.ORB" (LocateResourceArchive); the main frame; the sound device
// "Sound SAL" names, else the silent one; the splash unless "Skip Splash Screen" is set (the
// bitmap splash under the 3.x host, else the movie "Logo.avi" of the install folder, with the
// sound device released meanwhile); then the framework starts with the resource folder as the
// game's program folder. The memory and disk checks end the start-up without a message box;
// each writes one line naming itself on stderr.
//
// LocateResourceArchive looks in the resource folder, then in "ResourceDirectory" on each
// mounted volume that is not removable (the list read afresh at each round, so a disc put in
// at the prompt is found); found on a volume, that volume becomes the resource path. Else it
// asks "Please insert the CD-ROM." with Retry and Cancel; Cancel writes the settings back and
// names the folders searched on stderr. A data folder the person named that turns out not to
// hold the archive is reported by name instead (box and stderr), with no disc prompt: a disc
// would not mend a mistyped folder. An archive that is found but damaged is reported with the
// reason (box and stderr) by CheckResourceArchive, before the frame and the splash.
//
// Commands the application answers: 5006 system information, 57664 about box, 5013/5014/5015
// reload, save and reset the settings, 57666/57670/57668 help (the help file cannot be opened
// here: a message says so), 57606 the print dialog's printer set-up, 57600 and 57601 (the
// document is always empty: new does nothing, open asks for a file and reads nothing).

#include "shell/CWPrefs.h"
#include "shell/CWXApp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSplash;
class CWMainFrame;
class XDirSpec;

namespace platform::qt {
class QtHost;
class SingleInstance;
} // namespace platform::qt

// The switches of the sound layer the start-up sets: the own-format switch of the audible
// device, and the audio output to open (-1: the system's choice).
void SetSampleConversion(int on);
void SetForcedWaveDevice(int id);
// Whether an entry of that name exists, found whatever its case.
bool FileExists(const XString &path);

class CWApp : public CWXApp {
public:
    static constexpr const char *kRegistryKey = "Tovane";
    static constexpr const char *kArchiveName = "Harrowme.ORB";
    static constexpr const char *kLogoFile = "Logo.avi";
    static constexpr uint32_t kNTVersionFloor = 0x305;
    static constexpr uint32_t kWin32sVersionFloor = 0x301;
    static constexpr int32_t kMinimumBitsPerPixel = 8;
    static constexpr uint64_t kMemoryRequirement = 0x700000;
    static constexpr uint64_t kDiskRequirement = 0x80000;
    static constexpr int32_t kSplashBitmap = 1021;
    static constexpr int32_t kSplashHoldMs = 3000;
    static constexpr int32_t kSplashSound = 680000;
    static constexpr uint32_t kInsertDiscText = 1045;
    static constexpr uint32_t kHelpFileText = 2004;
    // Said when the program has no document for its help file.
    static constexpr const char *kNoHelpText = "Help is not available for this game.";
    static constexpr const char *kVideoText = "Video must support minimum of 256 colors.";

    enum Command : uint32_t {
        kSystemInfoCommand = 5006,
        kReloadSettingsCommand = 5013,
        kSaveSettingsCommand = 5014,
        kResetSettingsCommand = 5015,
        kFileNewCommand = 57600,
        kFileOpenCommand = 57601,
        kPrintSetupCommand = 57606,
        kAboutCommand = 57664,
        kHelpContentsCommand = 57666,
        kHelpFinderCommand = 57668,
        kHelpIndexCommand = 57670,
    };

    // `app` is the game's application object; the frame is made on `host` (null: no frame can
    // be made, for tests that stop before); `dataFolder` is the folder the program was started
    // with (its install folder).
    CWApp(XApplication *app, platform::qt::QtHost *host, const XString &dataFolder);
    ~CWApp() override;

    // The copy-per-user guard (null: every start is the first).
    void SetInstanceGuard(platform::qt::SingleInstance *guard) { instanceGuard_ = guard; }
    // Hands the game's application object its program folder (the resource folder) before the
    // framework starts; the game never sees the shell.
    void SetProgramFolderHandler(std::function<void(const XDirSpec &)> handler) {
        programFolder_ = std::move(handler);
    }

    // The data folder was named by the person (an option or the environment), not chosen.
    void SetDataFolderNamed(bool named) { dataFolderNamed_ = named; }

    virtual bool InitApplication();
    bool InitInstance() override;
    int ExitInstance() override;
    bool LocateResourceArchive();
    // Opens the archive LocateResourceArchive found and reads its directory: a damaged one (empty,
    // cut short, impossible counts) is reported in a box with the reason, and on stderr, before
    // anything is shown, and ends the start-up as a missing one does.
    bool CheckResourceArchive();
    // Whether InitApplication ended because another copy runs (the program then exits 0).
    bool FoundOtherInstance() const { return otherInstance_; }

    CWPrefs &GetPrefs() { return prefs_; }
    CWMainFrame *GetFrame() const { return frame_.get(); }
    CSplash *GetSplash() const { return splash_; }
    // The folders LocateResourceArchive looked in, in order.
    const std::vector<std::string> &GetSearchedFolders() const { return searched_; }

    // A command of the application's map; false for any other id.
    virtual bool OnCommand(uint32_t id);
    bool DispatchMessage(const platform::HostMessage &message) override;

protected:
    // The host's message box; tests answer it.
    virtual int MessageBox(const std::string &text, uint32_t style);
    // Step 8: the frame over the settings' window mode; null when it cannot be made.
    virtual std::unique_ptr<CWMainFrame> CreateMainFrame();
    // The about box and the system-information dialog, modal over the main window.
    virtual void OnAppAbout();
    virtual void OnSystemInfo();
    // Plays the logo movie in its dialog, the sound device released meanwhile; the dialog's
    // answer.
    virtual int RunLogo(const std::string &path);

private:
    bool CheckMemory();
    bool CheckDiskSpace();
    void WaitForFirstPaint();
    void MakeSoundDevice();
    void ShowSplash();
    // The help commands: the help file's document in a help window, modal over the adult
    // options when they are up, else over the main window.
    void OnHelp();

    CWPrefs prefs_;
    platform::qt::QtHost *host_;
    platform::qt::SingleInstance *instanceGuard_ = nullptr;
    std::function<void(const XDirSpec &)> programFolder_;
    std::unique_ptr<CWMainFrame> frame_;
    CSplash *splash_ = nullptr;
    bool otherInstance_ = false;
    bool dataFolderNamed_ = false;
    std::vector<std::string> searched_;
};
