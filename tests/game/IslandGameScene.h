#pragma once
// The whole game on a sample archive, headless: a game scene with a sound device that logs the
// sounds played (and ends each at once while the test waits), the game's application object
// (of the test's class `App`), and helpers to press, type and wait on the settable clock.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/display/MRollover.h"
#include "framework/sound/XSoundServices.h"
#include "game/FFarwindApp.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/IslandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

namespace gametest {

// An activity's module for a walk: the walk's own pane, and a failure to open reported as the
// walk's failure, with its reason.
template <class Module, class Pane> class WalkModule : public Module {
public:
    using Module::Module;
    void Open() override {
        try {
            Module::Open();
        } catch (const std::exception &failure) {
            ADD_FAILURE() << "the activity did not open: " << failure.what();
            throw;
        }
    }

protected:
    Pane *NewPane(XTopPane *topPane) override { return new Pane(topPane); }
};

template <class App> class IslandGameScene : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        SetCurrentSoundDevice(&device_);
        sounds_ = std::make_unique<XSoundServices>();
        sounds_->SetDeviceChannelCount(8);
        sounds_->SetSoundChannelTableSize(4);
    }
    void TearDown() override {
        if (app_) {
            app_->AllowAdultSwitch(1);
            gIslandSignedIn = 1;
            app_.reset();
        }
        MRollover::ClearCurrent();
        sounds_.reset();
        device_.Stop(kAllChannels);
        PurgeUnusedSounds();
        GameScene::TearDown();
    }

    static int32_t Current() {
        XModule *module = XApplication::GetCurrentModule();
        return module != nullptr ? module->GetModuleId() : 0;
    }
    bool AdvanceUntil(const std::function<bool()> &holds, uint32_t limit = 60000) {
        for (uint32_t spent = 0; spent <= limit; spent += 10) {
            if (holds()) {
                return true;
            }
            // Every sound ends as soon as it has begun.
            device_.Stop(kAllChannels);
            host_.Advance(10);
        }
        return holds();
    }
    void Mouse(uint32_t message, XPoint at) {
        if (moveHostMouse_) {
            host_.SetMousePosition(at.x, at.y);
        }
        XEvent event;
        event.message = message;
        event.lParam =
            platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
        event.clickCount = 1;
        if (message == platform::WM_LBUTTONDOWN) {
            window_.MouseDown(event);
        } else if (message == platform::WM_LBUTTONUP) {
            window_.MouseUp(event);
        } else {
            window_.MouseMove(event);
        }
    }
    void Click(XPoint at) {
        Mouse(platform::WM_LBUTTONDOWN, at);
        Mouse(platform::WM_LBUTTONUP, at);
    }
    void Key(uint32_t code) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = code;
        event.charCode = static_cast<int32_t>(code);
        window_.KeyDown(event);
    }
    // Ann, a known child, signed in on the sample archive's island, its greeting over.
    void SignInOnTheIsland() {
        CreateKidTracker(1);
        SignIn("Ann");
        GetUserPrefs().SetLongPref(3100, 3112, 0);
        CAdultPrefs().SetLastUser(XString("Ann"));
        app_ = std::make_unique<App>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        host_.RunPending();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); });
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
        ASSERT_TRUE(AdvanceUntil([] {
            auto *pane = dynamic_cast<NavPane *>(GetCurrentPane());
            return pane != nullptr && !pane->IsPlayingMedia(1);
        }));
    }
    bool Played(int32_t id) const {
        return std::find(device_.played.begin(), device_.played.end(), id) != device_.played.end();
    }

    // Whether a press also moves the host's mouse, which the tip timers and trackers read.
    bool moveHostMouse_ = false;
    islandtest::LoggingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    std::unique_ptr<App> app_;
};

} // namespace gametest
