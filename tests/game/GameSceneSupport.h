#pragma once
// The scene the game shell's tests run in: the config and data folders in a temporary folder,
// a headless host with the program's loop client and a framework window, the display layer's
// services, and the sample archive's fonts and colours. What the game keeps for the whole
// program (the current pane and target, the fetchers, the award counters, the language flag,
// the adult module's maker) is put back after each test.

#include "framework/core/XAppLoopClient.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XKidTracker.h"
#include "framework/display/XDisplayServices.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XSpriteRef.h"
#include "game/FFarwindApp.h"
#include "game/FarwindPane.h"
#include "game/NavPane.h"
#include "platform/HeadlessHost.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextLayerPane.h"

#include <string>

namespace gametest {

inline std::string SampleArchive() {
    return std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB");
}

class GameScene : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        ResetGameState();
        previousServices_ = SetFrameworkServices(&services_);
        EnableColorTranslation(false);
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        host_.SetLoopClient(&loop_);
        loop_.SetWindow(&window_);
    }
    void TearDown() override {
        if (XApplication *app = XApplication::GetApplication()) {
            app->Finish();
        }
        host_.SetLoopClient(nullptr);
        DeleteKidTracker();
        ResetGameState();
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
        SetFrameworkServices(previousServices_);
        SetGamma(0.0); // the start-up loads the adult gamma; the next test loads its own
        testsupport::PrefsTest::TearDown();
    }

    static void ResetGameState() {
        textmodtest::ResetTextState();
        FarwindPane::ResetAwardCounters();
        FFarwindApp::SetAdultModuleMaker(nullptr);
        gNonAmericanText = 0;
        gIslandSignedIn = 0;
        // The game's start-up sets the display gamma; 0 reads it again from the settings.
        SetGamma(0.0);
        RunPostedCallbacks();
    }

    // A signed-in child, with the kid tracker made first when there is none.
    void SignIn(const char *name) {
        if (GetKidTracker() == nullptr) {
            CreateKidTracker(1);
        }
        GetKidTracker()->AddUser(XString(name));
        GetKidTracker()->SetCurrentUser(XString(name));
    }

    pixeltest::DisplayPalette palette_;
    platform::HeadlessHost host_;
    XDisplayServices services_;
    MFrameworkServices *previousServices_ = nullptr;
    XWindow window_;
    XAppLoopClient loop_;
};

} // namespace gametest
