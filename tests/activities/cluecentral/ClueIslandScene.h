#pragma once
// The whole game on the sample archive, headless, with Clue Central registered for 70000 as
// the program registers it, and the way from the island's title to a signed-in guest.

#include "activities/cluecentral/ClueModule.h"
#include "activities/cluecentral/CluePane.h"
#include "framework/core/XDirSpec.h"
#include "tests/activities/cluecentral/ClueTestSupport.h"
#include "tests/game/IslandGameScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace cluetest {

class ClueIslandScene : public gametest::IslandGameScene<FFarwindApp> {
protected:
    void SetUp() override {
        IslandGameScene::SetUp();
        previousMaker_ = FFarwindApp::SetModuleMaker(
            FFarwindApp::kClueModule, [](XWindow *w) -> XModule * { return new ClueModule(w); });
    }
    void TearDown() override {
        IslandGameScene::TearDown();
        FFarwindApp::SetModuleMaker(FFarwindApp::kClueModule, previousMaker_);
    }

    void Launch() {
        app_ = std::make_unique<FFarwindApp>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        host_.RunPending();
    }
    static CluePane *Clue() { return CurrentCluePane(); }
    // From the title, skipped with a press, to a guest signed in: a guest always gets the
    // island's full introduction.
    void GuestSignsIn() {
        Launch();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); }); // the guest, selected first in the sign-in
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    }

    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
};

} // namespace cluetest
