// harrowmere: the game.
//
//   harrowmere [--data DIR]
//
// The data folder holds "Harrowme.ORB": DIR when given, else $HARROWMERE_DATA, else the sample
// data built with the program. The program runs on the headless host for now: it starts the
// framework on the archive, opens the first module, reports what it loaded and exits 0. A
// missing archive, or a start-up that fails, is reported on stderr with exit status 1.

#include "apps/harrowmere/HarrowmereApp.h"
#include "framework/core/XAppLoopClient.h"
#include "framework/core/XFile.h"
#include "framework/media/XMediaServices.h"
#include "framework/sound/CMilesSound.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessHost.h"
#include "resources/ProgramResources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Simulated time the headless run may take before it is taken for a hang.
constexpr uint32_t kMaxRunMs = 10 * 60 * 1000;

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
// unused dropped first.
class ProgramServices : public XMediaServices {
public:
    void ReleaseModuleCaches() override {
        StopAllSoundChannels();
        PurgeUnusedSounds();
        XMediaServices::ReleaseModuleCaches();
    }
};

// The sound device the default class makes, else (no sound card) the silent one.
CSoundDevice *MakeSoundDevice() {
    CSoundDevice *device = nullptr;
    SetDefaultSoundDeviceClass(&CMilesSound::kClass);
    if (CreateSoundDevice(DefaultSoundDeviceClass(), &device) != kSoundOk) {
        CreateSoundDevice(NoSoundDeviceClass(), &device);
    }
    return device;
}

} // namespace

int Run(int argc, char **argv) {
    std::string folder;
    if (!ChooseDataFolder(argc, argv, folder)) {
        return Usage();
    }
    if (!platform::Exists(folder + "/Harrowme.ORB")) {
        std::fprintf(stderr,
                     "harrowmere: no Harrowme.ORB in %s\n"
                     "  Name the data folder with --data DIR or $HARROWMERE_DATA.\n",
                     folder.c_str());
        return kFailed;
    }

    resources::ProgramResources tables;
    MProgramResources *previousResources = SetProgramResources(&tables);
    platform::HeadlessHost host;
    ProgramServices services;
    MFrameworkServices *previousServices = SetFrameworkServices(&services);
    CSoundDevice *soundDevice = MakeSoundDevice();
    SetCurrentSoundDevice(soundDevice);
    XSoundServices soundServices;
    MSoundChannels *previousChannels = XApplication::SetSoundChannels(&soundServices);
    XFileSoundService *previousSoundService = XFile::SetSoundService(&soundServices);
    RegisterSoundClasses();
    XAppLoopClient loop;
    host.SetLoopClient(&loop);
    HarrowmereApp app{XDirSpec(XString(folder.c_str()))};

    int status = 0;
    try {
        app.Launch();
        const uint32_t start = host.Now();
        while (host.IsRunning() && host.Now() - start < kMaxRunMs) {
            host.RunPending();
            if (host.IsRunning()) {
                host.Advance(platform::HeadlessHost::kTimerPeriodMs);
            }
        }
        if (host.IsRunning()) {
            std::fprintf(stderr, "harrowmere: still running after %u ms; stopping\n", kMaxRunMs);
            status = kFailed;
        } else {
            status = host.GetExitCode();
        }
    } catch (const CException &e) {
        std::fprintf(stderr, "harrowmere: %s\n", e.what());
        status = kFailed;
    }
    app.Finish();
    host.SetLoopClient(nullptr);
    XFile::SetSoundService(previousSoundService);
    XApplication::SetSoundChannels(previousChannels);
    DestroySoundDevice(&soundDevice);
    SetFrameworkServices(previousServices);
    SetProgramResources(previousResources);
    return status;
}

int main(int argc, char **argv) {
    // Data that claims more than the machine has ends the program with one line, not an abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("harrowmere: not enough memory to go on\n", stderr);
    }
    return kFailed;
}
