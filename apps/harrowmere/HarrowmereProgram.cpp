#include "apps/harrowmere/HarrowmereProgram.h"

#include "apps/harrowmere/ActivityModules.h"
#include "apps/harrowmere/HarrowmereApp.h"
#include "framework/controls/StockControls.h"
#include "framework/controls/XScanMgr.h"
#include "framework/core/XFile.h"
#include "framework/display/XDisplayServices.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "platform/Audio.h"
#include "platform/DataFolderOption.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Movie.h"
#include "platform/Print.h"
#include "platform/QuitSignals.h"
#include "platform/qt/DisplayCheck.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtPrintBackend.h"
#include "platform/qt/QtPrintDialog.h"
#include "platform/qt/SingleInstance.h"
#include "resources/CursorTable.h"
#include "resources/ProgramResources.h"
#include "shell/CWApp.h"
#include "shell/CWMainFrame.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fputs("usage: harrowmere [--data DIR] [--verbose]\n"
               "  DIR holds Harrowme.ORB; without it $HARROWMERE_DATA, else the sample data.\n"
               "  --verbose (or $HARROWMERE_VERBOSE=1) lists the archive's resources on start.\n",
               stderr);
    return kUsage;
}

// The data folder the options and the environment name, or the sample data's. An empty
// --data is a mistake, not a request for the sample data.
bool ChooseDataFolder(int argc, char **argv, std::string &folder) {
    const platform::DataFolderOption option = platform::ParseDataFolderOption(argc, argv);
    if (!option.rest.empty()) {
        return false;
    }
    if (option.given && option.named.empty()) {
        std::fputs("harrowmere: --data names no folder\n", stderr);
        return false;
    }
    folder = option.Folder(HARROW_SAMPLE_DATA_DIR);
    return !folder.empty();
}

// The media layer's services; a closing module's sounds are stopped and the ones it leaves
// unused dropped first. The stock controls join the display layer's stock panes, so the
// application's start-up registers them all.
class ProgramServices : public XDisplayServices {
public:
    ProgramServices() { InstallStockControlClasses(); }
    void ReleaseModuleCaches() override {
        StopAllSoundChannels();
        PurgeUnusedSounds();
        XDisplayServices::ReleaseModuleCaches();
    }
};

// The start-up's message boxes: the host's, or the answers the options give.
class ProgramApp : public CWApp {
public:
    ProgramApp(XApplication *app, platform::qt::QtHost *host, const XString &folder,
               const HarrowmereOptions &options)
        : CWApp(app, host, folder), options_(options) {}

protected:
    int MessageBox(const std::string &text, uint32_t style) override {
        return options_.messageBox ? options_.messageBox(text, style)
                                   : CWApp::MessageBox(text, style);
    }

private:
    const HarrowmereOptions &options_;
};

} // namespace

int RunHarrowmere(int argc, char **argv, const std::function<void(CWMainFrame &)> &started,
                  const HarrowmereOptions &options) {
    // "--verbose" may stand anywhere; the other options name the data folder.
    const char *verboseEnv = std::getenv("HARROWMERE_VERBOSE");
    bool verbose =
        verboseEnv != nullptr && *verboseEnv != '\0' && std::strcmp(verboseEnv, "0") != 0;
    std::vector<char *> folderArgs;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--verbose") == 0) {
            verbose = true;
        } else {
            folderArgs.push_back(argv[i]);
        }
    }
    folderArgs.push_back(nullptr);
    std::string folder;
    if (!ChooseDataFolder(static_cast<int>(folderArgs.size()) - 1, folderArgs.data(), folder)) {
        return Usage();
    }

    // The audio library starts beside Qt's own start; the sound device's start-up ends the hold.
    platform::BeginAudioStartup();
    struct AudioStartupEnd {
        ~AudioStartupEnd() { platform::EndAudioStartup(); }
    } audioStartupEnd;
    // Without a display Qt would abort the process. The check's connection stays open until Qt
    // has its own.
    std::shared_ptr<void> checkConnection;
    if (std::string reason; !platform::CanOpenDisplay(reason, checkConnection)) {
        std::fprintf(stderr, "harrowmere: %s\n", reason.c_str());
        return kFailed;
    }
    // From here a shutdown's or a logout's signal ends the game as its window's close does
    // (the host listens once it is made); the watchdog outlives Qt's own end.
    platform::QuitSignals quitSignals("harrowmere");
    QApplication qtApp(argc, argv);
    checkConnection.reset();
    QApplication::setApplicationName("Harrowmere");
    // The movie library loads when the logo is due (CWApp::RunLogo): loading its shared
    // objects any earlier held the start-up's own loading and faults back.
    QApplication::setQuitOnLastWindowClosed(false);

    resources::ProgramResources tables;
    MProgramResources *previousResources = SetProgramResources(&tables);
    platform::QtPrintBackend printBackend;
    platform::SetPrintBackend(&printBackend);
    platform::QtPrintDialog printDialog;
    platform::SetPrintDialog(&printDialog);
    platform::qt::QtHost host;
    host.ListenForQuitSignals(&quitSignals);
    // The program's own cursors (the island's hands) come from its resource tables.
    for (uint32_t id : resources::CursorIds()) {
        const resources::CursorImage cursor = resources::FindCursor(id);
        host.AddProgramCursor(id, cursor.width, cursor.height, cursor.hotX, cursor.hotY,
                              cursor.pixels.data());
    }
    ProgramServices services;
    MFrameworkServices *previousServices = SetFrameworkServices(&services);
    XSoundServices soundServices;
    MSoundChannels *previousChannels = XApplication::SetSoundChannels(&soundServices);
    XFileSoundService *previousSoundService = XFile::SetSoundService(&soundServices);
    RegisterSoundClasses();
    // The application's start-up makes the single-switch scanning manager, idle.
    const XApplication::ScanMgrMaker previousScanMaker = XScanMgr::Install();
    // The audible device is the default; without a sound output the start-up takes the
    // silent one.
    const CSoundDeviceClass *previousDeviceClass = SetDefaultSoundDeviceClass(&CMilesSound::kClass);

    int status = kFailed;
    {
        // The two application objects, the game's first.
        RegisterActivityModules();
        HarrowmereApp app;
        app.SetVerbose(verbose);
        ProgramApp shell(&app, &host, XString(folder.c_str()), options);
        shell.SetDataFolderNamed(folder != HARROW_SAMPLE_DATA_DIR);
        shell.SetProgramFolderHandler(
            [&app](const XDirSpec &programFolder) { app.SetDataFolder(programFolder); });
        platform::qt::SingleInstance instance("harrowmere", options.instanceFolder);
        instance.SetRaiseHandler([&shell] {
            if (CWMainFrame *frame = shell.GetFrame()) {
                frame->show();
                frame->raise();
                frame->activateWindow();
            }
        });
        shell.SetInstanceGuard(&instance);
        host.SetLoopClient(&shell);
        if (!shell.InitApplication()) {
            status = shell.FoundOtherInstance() ? 0 : kFailed;
            if (shell.FoundOtherInstance()) {
                // That window may be on another display than this start's.
                std::fputs("harrowmere: the game is already running; its window was brought "
                           "forward\n",
                           stderr);
            }
        } else {
            if (shell.InitInstance()) {
                if (started) {
                    started(*shell.GetFrame());
                }
                // A quit asked for during the start-up opens no module first.
                status = platform::QuitSignals::GetSignal() == 0 ? host.Run() : 0;
            }
            shell.ExitInstance();
            // Ended as the system asked, whatever the start-up had come to.
            if (platform::QuitSignals::GetSignal() != 0) {
                status = 0;
            }
        }
        host.SetLoopClient(nullptr);
    }
    SetDefaultSoundDeviceClass(previousDeviceClass);
    XApplication::SetScanMgrMaker(previousScanMaker);
    XFile::SetSoundService(previousSoundService);
    XApplication::SetSoundChannels(previousChannels);
    SetFrameworkServices(previousServices);
    platform::SetPrintDialog(nullptr);
    platform::SetPrintBackend(nullptr);
    SetProgramResources(previousResources);
    return status;
}
