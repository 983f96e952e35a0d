#include "shell/CWApp.h"

#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XSysInfo.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XChannelSound.h"
#include "platform/Audio.h"
#include "platform/FileSystem.h"
#include "platform/Movie.h"
#include "platform/Print.h"
#include "platform/ProcessStats.h"
#include "platform/System.h"
#include "platform/ThisThread.h"
#include "platform/UserFolders.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/SingleInstance.h"
#include "resources/HelpDocuments.h"
#include "shell/AdultModule.h"
#include "shell/CDlgAbout.h"
#include "shell/CDlgSplashAVI.h"
#include "shell/CDlgSysInfo.h"
#include "shell/CSplash.h"
#include "shell/CWMainFrame.h"
#include "shell/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

void SetSampleConversion(int on) {
    SetOwnSampleFormat(on);
}

void SetForcedWaveDevice(int id) {
    platform::SetForcedAudioOutput(id);
}

bool FileExists(const XString &path) {
    return !path.IsEmpty() && platform::Exists(platform::ResolvePath(path.CStr()).string());
}

namespace {

// How long the start-up waits for the window's first paint before it goes on.
constexpr std::chrono::milliseconds kFirstPaintWait{250};

std::string FolderText(const std::string &path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

} // namespace

CWApp::CWApp(XApplication *app, platform::qt::QtHost *host, const XString &dataFolder)
    : CWXApp(app), prefs_(dataFolder), host_(host) {}

CWApp::~CWApp() {
    delete splash_;
    SetMainFrame(nullptr);
    frame_.reset();
}

// ---- InitApplication --------------------------------------------------------------------------

bool CWApp::InitApplication() {
    try {
        if (instanceGuard_ != nullptr && !instanceGuard_->Claim()) {
            otherInstance_ = true;
            return false;
        }
        const XSysInfo sys;
        const uint32_t word = static_cast<uint32_t>(sys.GetMajorVersion()) * 256 +
                              static_cast<uint32_t>(sys.GetMinorVersion());
        if ((sys.IsWindowsNT() && word < kNTVersionFloor) ||
            (sys.IsWin32s() && word < kWin32sVersionFloor)) {
            std::fprintf(stderr, "harrowmere: the system's version %u.%u is too old\n", word >> 8,
                         word & 0xFF);
            return false;
        }
        if (sys.GetScreenBitsPerPixel() < kMinimumBitsPerPixel) {
            MessageBox(kVideoText, platform::MB_OK | platform::MB_ICONSTOP);
            return false;
        }
        return true;
    } catch (const CException &e) {
        ReportException(e, 0);
        return false;
    }
}

// ---- InitInstance ---------------------------------------------------------------------------

bool CWApp::InitInstance() {
    bool settingsRead = false;
    try {
        XPrefs::SetRegistryKey(kRegistryKey);
        prefs_.SetDefaults();
        // Nothing is written to the store until the start-up is sure to go on, or writes the
        // settings back as it ends.
        struct HeldStore {
            explicit HeldStore(CWPrefs &prefs) : prefs_(prefs) {
                XPrefs::HoldKeysOnRead(true);
                prefs_.HoldSeeds(true);
            }
            ~HeldStore() { Release(); }
            void Release() {
                XPrefs::HoldKeysOnRead(false);
                prefs_.HoldSeeds(false);
            }
            CWPrefs &prefs_;
        } held(prefs_);
        prefs_.Load();
        settingsRead = true;
        if (!CheckMemory() || !CheckDiskSpace()) {
            return false;
        }
        if (!LocateResourceArchive()) {
            held.Release();
            prefs_.Save();
            return false;
        }
        // A damaged archive is bad input, not a missing disc: it leaves the store as it was.
        if (!CheckResourceArchive()) {
            settingsRead = false;
            return false;
        }
        held.Release();
        prefs_.WriteHeldSeeds();
        frame_ = CreateMainFrame();
        if (frame_ == nullptr) {
            return false;
        }
        SetMainFrame(frame_.get());
        frame_->show();
        frame_->activateWindow();
        frame_->update();
        // The sound device and the logo can wait for the window: it paints first.
        WaitForFirstPaint();
        SetSampleConversion(1);
        MakeSoundDevice();
        // The output is open or known missing: the audio library need not stay started for it.
        platform::EndAudioStartup();
        if (prefs_.GetSkipSplash() == 0) {
            try {
                ShowSplash();
            } catch (const CException &e) {
                std::fprintf(stderr, "harrowmere: the splash failed: %s\n", e.what());
            }
        }
        if (programFolder_) {
            programFolder_(XDirSpec(prefs_.GetResourceFolder()));
        }
        // Ctrl+Alt+A's module 90000 lives in the shell; the game only knows its maker.
        RegisterAdultModule(&prefs_);
        SetPoolCeiling(static_cast<uint64_t>(prefs_.GetHeapLimit()));
        return CWXApp::InitInstance();
    } catch (const CException &e) {
        ReportException(e, 0);
        if (settingsRead) {
            try {
                prefs_.Save();
            } catch (const CException &) {
                // The store could not be written either: what it held stays as it was.
            }
        }
        return false;
    }
}

bool CWApp::CheckMemory() {
    if (prefs_.GetIgnoreMemory() != 0) {
        return true;
    }
    const XSysInfo sys;
    const bool enough = sys.IsWin32s() ? sys.GetAvailableMemoryAbove(kMemoryRequirement) != 0
                                       : sys.GetMemory(XSysInfo::kAvailable) >= kMemoryRequirement;
    if (!enough) {
        std::fprintf(stderr,
                     "harrowmere: the memory check failed: less than %llu bytes are available\n",
                     static_cast<unsigned long long>(kMemoryRequirement));
    }
    return enough;
}

bool CWApp::CheckDiskSpace() {
    // The volume the game writes the children's work to: the nearest folder of that path
    // that exists already.
    std::filesystem::path folder = platform::AppDataFolder(XPrefs::GetAppTitle().CStr());
    while (!platform::IsDirectory(folder.string()) && folder.has_parent_path() &&
           folder.parent_path() != folder) {
        folder = folder.parent_path();
    }
    const std::string text = folder.string();
    uint64_t freeBytes = 0;
    if (!XSysInfo().GetDiskSpace(XString(text.c_str(), static_cast<uint32_t>(text.size())),
                                 &freeBytes, nullptr)) {
        return true; // unknown: the check is skipped
    }
    if (freeBytes < kDiskRequirement) {
        std::fprintf(stderr,
                     "harrowmere: the disk space check failed: less than %llu bytes are free "
                     "on the volume of %s\n",
                     static_cast<unsigned long long>(kDiskRequirement), text.c_str());
        return false;
    }
    return true;
}

bool CWApp::LocateResourceArchive() {
    searched_.clear();
    const auto tried = [this](const std::string &folder) {
        if (std::find(searched_.begin(), searched_.end(), folder) == searched_.end()) {
            searched_.push_back(folder);
        }
    };
    const std::string folder = FolderText(prefs_.GetResourceFolder().CStr());
    tried(folder);
    if (FileExists(XString((folder + kArchiveName).c_str()))) {
        return true;
    }
    if (dataFolderNamed_) {
        const std::string text = "The data folder " + folder + " holds no " + kArchiveName + ".";
        std::fprintf(stderr, "harrowmere: %s\n", text.c_str());
        MessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    const std::string directory = prefs_.GetResourceDirectory().CStr();
    for (;;) {
        // Read afresh each round: a disc put in at the prompt is a new volume.
        std::vector<XString> volumes;
        XSysInfo::ListDriveLetters(&volumes, platform::kDriveRemovable, 0);
        if (volumes.empty()) {
            break;
        }
        for (const XString &volume : volumes) {
            const std::string candidate = FolderText(
                platform::ResolvePath(std::string(volume.CStr()) + "/" + directory).string());
            tried(candidate);
            if (FileExists(XString((candidate + kArchiveName).c_str()))) {
                prefs_.SetResourceDrive(volume);
                return true;
            }
        }
        const XString text = LoadXString(kInsertDiscText);
        if (text.IsEmpty() ||
            MessageBox(text.CStr(), platform::MB_RETRYCANCEL | platform::MB_ICONEXCLAMATION) !=
                platform::IDRETRY) {
            break;
        }
    }
    std::string where;
    for (const std::string &searched : searched_) {
        where.append(where.empty() ? "" : ", ").append(searched);
    }
    std::fprintf(stderr,
                 "harrowmere: no %s in %s\n"
                 "  Name the data folder with --data DIR or $HARROWMERE_DATA.\n",
                 kArchiveName, where.c_str());
    return false;
}

bool CWApp::CheckResourceArchive() {
    const std::string folder = FolderText(prefs_.GetResourceFolder().CStr());
    try {
        // Opening reads and checks the whole directory; the game opens it again at its start.
        XOrbFetcher *archive = MakeOrbFetcher(
            XFileSpec(XString(platform::ResolvePath(folder + kArchiveName).string().c_str())));
        archive->Release();
        return true;
    } catch (const CException &e) {
        const std::string text =
            std::string(kArchiveName) + " in " + folder + " cannot be used: " + e.what();
        std::fprintf(stderr, "harrowmere: %s\n", text.c_str());
        MessageBox(text, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
}

std::unique_ptr<CWMainFrame> CWApp::CreateMainFrame() {
    if (host_ == nullptr) {
        return nullptr;
    }
    return std::make_unique<CWMainFrame>(host_, this, prefs_.GetFullScreen() != 0,
                                         prefs_.GetFullAccess() != 0,
                                         prefs_.GetResolutionSwitcher() != 0);
}

void CWApp::WaitForFirstPaint() {
    // A window that is not shown (minimised, no display server drawing it) does not wait long.
    // Input waits for the start-up.
    const auto deadline = std::chrono::steady_clock::now() + kFirstPaintWait;
    while (!platform::HasPainted() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::SleepMs(2);
    }
}

void CWApp::MakeSoundDevice() {
    CSoundDevice *device = nullptr;
    if (CreateSoundDevice(prefs_.GetSoundDeviceClass(), &device) != kSoundOk || device == nullptr) {
        // The channels need a device to set up on: the silent one stands in.
        std::fputs("harrowmere: no sound output could be opened; the game runs silent\n", stderr);
        CreateSoundDevice(NoSoundDeviceClass(), &device);
    }
    SetSoundDevice(device);
}

void CWApp::ShowSplash() {
    if (XSysInfo().IsWin32s()) {
        splash_ = new CSplash(true, &splash_);
        if (splash_->Create(frame_.get(), kSplashBitmap, 0, kSplashHoldMs)) {
            splash_->update();
        } else {
            delete splash_; // clears splash_
        }
        XChannelSound().Play(kSplashSound);
        return;
    }
    const std::string path =
        platform::ResolvePath(std::string(prefs_.GetInstallPath().CStr()) + kLogoFile).string();
    if (FileExists(XString(path.c_str()))) {
        RunLogo(path);
    }
}

int CWApp::RunLogo(const std::string &path) {
    // The movie plays over the game's window.
    frame_->GetFrameworkWindow();
    struct Released {
        CSoundDevice *device;
        explicit Released(CSoundDevice *d) : device(d) {
            if (device != nullptr) {
                device->ReleaseDevice();
            }
        }
        ~Released() {
            if (device != nullptr) {
                device->ReacquireDevice();
            }
        }
    } released(GetSoundDevice());
    // The movie library loads in the decoder process, started after the window's first paint
    // (InitInstance waited for it): its hundred and more shared objects, loaded beside that
    // paint, held it back. Input waits for the movie.
    platform::PrepareMovieLibrary();
    while (platform::IsMovieLibraryLoading()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        platform::SleepMs(2);
    }
    CDlgSplashAVI dialog(frame_.get());
    dialog.SetFile(path);
    return dialog.DoModal();
}

// ---- ExitInstance ---------------------------------------------------------------------------

int CWApp::ExitInstance() {
    delete splash_;
    const int result = CWXApp::ExitInstance();
    SetMainFrame(nullptr);
    frame_.reset();
    return result;
}

// ---- Commands -------------------------------------------------------------------------------

bool CWApp::DispatchMessage(const platform::HostMessage &message) {
    if (CDlgSplashAVI *logo = CDlgSplashAVI::GetRunning();
        logo != nullptr && logo->PreTranslateMessage(message)) {
        return true;
    }
    if (message.message == platform::WM_COMMAND && OnCommand(message.wParam & 0xFFFF)) {
        return true;
    }
    return CWXApp::DispatchMessage(message);
}

bool CWApp::OnCommand(uint32_t id) {
    switch (id) {
    case kSystemInfoCommand:
        OnSystemInfo();
        return true;
    case kAboutCommand:
        OnAppAbout();
        return true;
    case kResetSettingsCommand:
        prefs_.SetDefaults();
        return true;
    case kReloadSettingsCommand:
        prefs_.Load();
        return true;
    case kSaveSettingsCommand:
        prefs_.Save();
        return true;
    case kHelpContentsCommand:
    case kHelpIndexCommand:
    case kHelpFinderCommand:
        OnHelp();
        return true;
    case kPrintSetupCommand: {
        platform::PrinterChoice choice;
        choice.printerName = platform::DefaultPrinterName();
        platform::GetPrintDialog().Run(choice, true);
        return true;
    }
    case kFileNewCommand:
        // The document is always empty: a new one is the same.
        return true;
    case kFileOpenCommand: {
        // Any file opens as the empty document: nothing of it is read.
        std::string path;
        if (platform::Host *host = platform::GetHost()) {
            host->ChooseFile(false, &path);
        }
        return true;
    }
    default:
        return false;
    }
}

void CWApp::OnHelp() {
    const std::string file =
        std::string(prefs_.GetInstallPath().CStr()) + LoadXString(kHelpFileText).CStr();
    const char *document = resources::FindHelpDocument(file);
    if (document == nullptr) {
        // The file's path means nothing to the person reading: say only what is missing.
        MessageBox(kNoHelpText, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // Over the adult options when they are up, so the help shows above them.
    QWidget *owner = QApplication::activeModalWidget();
    HelpWindow help(owner != nullptr ? owner : frame_.get(), document);
    help.DoModal();
}

void CWApp::OnAppAbout() {
    CDlgAbout(frame_.get()).DoModal();
}

void CWApp::OnSystemInfo() {
    CDlgSysInfo(frame_.get()).DoModal();
}

int CWApp::MessageBox(const std::string &text, uint32_t style) {
    platform::Host *host = host_ != nullptr ? host_ : platform::GetHost();
    return host != nullptr ? host->MessageBox(text, style) : platform::IDCANCEL;
}
