#include "apps/harrowmere/HarrowmereProgram.h"

#include "apps/harrowmere/ActivityModules.h"
#include "apps/harrowmere/HarrowmereApp.h"
#include "framework/controls/StockControls.h"
#include "framework/core/XFile.h"
#include "framework/display/XDisplayServices.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Print.h"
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
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage() {
    std::fputs("usage: harrowmere [--data DIR]\n"
               "  DIR holds Harrowme.ORB; without it $HARROWMERE_DATA, else the sample data.\n",
               stderr);
    return kUsage;
}

// The data folder the options and the environment name, or the sample data's. An empty
// --data is a mistake, not a request for the sample data.
bool ChooseDataFolder(int argc, char **argv, std::string &folder) {
    folder.clear();
    bool given = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else if (std::strncmp(argv[i], "--data=", 7) == 0) {
            folder = argv[i] + 7;
        } else {
            return false;
        }
        given = true;
    }
    if (given && folder.empty()) {
        std::fputs("harrowmere: --data names no folder\n", stderr);
        return false;
    }
    if (!given) {
        const char *env = std::getenv("HARROWMERE_DATA");
        folder = env != nullptr && *env != '\0' ? env : HARROW_SAMPLE_DATA_DIR;
    }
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
    std::string folder;
    if (!ChooseDataFolder(argc, argv, folder)) {
        return Usage();
    }

    // Without a display Qt would abort the process.
    if (std::string reason; !platform::CanOpenDisplay(reason)) {
        std::fprintf(stderr, "harrowmere: %s\n", reason.c_str());
        return kFailed;
    }
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName("Harrowmere");
    QApplication::setQuitOnLastWindowClosed(false);

    resources::ProgramResources tables;
    MProgramResources *previousResources = SetProgramResources(&tables);
    platform::QtPrintBackend printBackend;
    platform::SetPrintBackend(&printBackend);
    platform::QtPrintDialog printDialog;
    platform::SetPrintDialog(&printDialog);
    platform::qt::QtHost host;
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
    // The audible device is the default; without a sound output the start-up takes the
    // silent one.
    const CSoundDeviceClass *previousDeviceClass = SetDefaultSoundDeviceClass(&CMilesSound::kClass);

    int status = kFailed;
    {
        // The two application objects, the game's first.
        RegisterActivityModules();
        HarrowmereApp app;
        ProgramApp shell(&app, &host, XString(folder.c_str()), options);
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
        } else {
            if (shell.InitInstance()) {
                if (started) {
                    started(*shell.GetFrame());
                }
                status = host.Run();
            }
            shell.ExitInstance();
        }
        host.SetLoopClient(nullptr);
    }
    SetDefaultSoundDeviceClass(previousDeviceClass);
    XFile::SetSoundService(previousSoundService);
    XApplication::SetSoundChannels(previousChannels);
    SetFrameworkServices(previousServices);
    platform::SetPrintDialog(nullptr);
    platform::SetPrintBackend(nullptr);
    SetProgramResources(previousResources);
    return status;
}
