#pragma once
// The whole game on the sample archive, headless, with Clue Central registered for 70000 as
// the program registers it: launch, the island's title and sign-in, and helpers to press, type
// and wait on the settable clock.

#include "activities/cluecentral/ClueModule.h"
#include "activities/cluecentral/CluePane.h"
#include "framework/core/XDirSpec.h"
#include "framework/display/MRollover.h"
#include "framework/sound/XSoundServices.h"
#include "game/FFarwindApp.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/IslandTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace cluetest {

class ClueIslandScene : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        SetCurrentSoundDevice(&device_);
        sounds_ = std::make_unique<XSoundServices>();
        sounds_->SetDeviceChannelCount(8);
        sounds_->SetSoundChannelTableSize(4);
        previousMaker_ = FFarwindApp::SetModuleMaker(
            FFarwindApp::kClueModule, [](XWindow *w) -> XModule * { return new ClueModule(w); });
        CluePane::SetFirstVisit(true);
    }
    void TearDown() override {
        if (app_) {
            app_->AllowAdultSwitch(1);
            gIslandSignedIn = 1;
            app_.reset();
        }
        FFarwindApp::SetModuleMaker(FFarwindApp::kClueModule, previousMaker_);
        CluePane::SetFirstVisit(true);
        MRollover::ClearCurrent();
        sounds_.reset();
        device_.Stop(kAllChannels);
        PurgeUnusedSounds();
        GameScene::TearDown();
    }

    void Launch() {
        app_ = std::make_unique<FFarwindApp>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        host_.RunPending();
    }
    static int32_t Current() {
        XModule *module = XApplication::GetCurrentModule();
        return module != nullptr ? module->GetModuleId() : 0;
    }
    static CluePane *Clue() { return CluePane::GetCurrent(); }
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
        XEvent event;
        event.message = message;
        event.lParam =
            platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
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
    bool Played(int32_t id) const {
        return std::find(device_.played.begin(), device_.played.end(), id) != device_.played.end();
    }
    // From the title, skipped with a press, to a guest signed in: a guest always gets the
    // island's full introduction.
    void GuestSignsIn() {
        Launch();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); }); // the guest, selected first in the sign-in
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    }

    islandtest::LoggingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    std::unique_ptr<FFarwindApp> app_;
    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
};

} // namespace cluetest
