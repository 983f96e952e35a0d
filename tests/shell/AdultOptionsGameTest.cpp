// The adult options in the game on the sample data: the game's request for them makes module
// 90000 through the registered maker, which blacks out the screen and runs the sheet; "&Play"
// brings back the module that was open, as a new module, and "&Quit" ends the game.

#include "shell/AdultModule.h"
#include "shell/CAdultDialog.h"
#include "shell/CWPrefs.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/shell/AdultOptionsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class AdultOptionsGameTest : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        testsupport::EnsureQtApp();
        wprefs_ = testsupport::LoadedStartupPrefs(tempDir_.Path() / "game");
        RegisterAdultModule(wprefs_.get());
    }
    void TearDown() override {
        SetAdultOptionsSetup({});
        app_.reset();
        GameScene::TearDown();
    }

    // The game on the sample data with the island open; the sheet answers `answer`.
    void Start(int answer) {
        AdultOptionsSetup setup = GetAdultOptionsSetup();
        setup.runSheet = [this, answer](CAdultDialog &sheet) {
            ++sheets_;
            title_ = sheet.windowTitle();
            const auto &entries = platform::PaletteDisplay::Instance().SystemPalette();
            blackBehind_ = true;
            for (int i = 10; i < 246; ++i) {
                blackBehind_ = blackBehind_ && entries[i].red == 0 && entries[i].green == 0 &&
                               entries[i].blue == 0;
            }
            XModule *module = XApplication::GetCurrentModule();
            openWhileShown_ = module != nullptr &&
                              module->GetModuleId() == FFarwindApp::kAdultModule &&
                              module->IsOpen();
            return answer;
        };
        SetAdultOptionsSetup(setup);
        app_ = std::make_unique<FFarwindApp>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        host_.RunPending();
        // As if the island's introduction were over and a child signed in: only then does the
        // island let Ctrl+Alt+A leave it.
        app_->ClearIslandIntroPending();
        app_->AllowAdultSwitch(1);
        gIslandSignedIn = 1;
    }

    std::unique_ptr<CWPrefs> wprefs_;
    std::unique_ptr<FFarwindApp> app_;
    int sheets_ = 0;
    QString title_;
    bool blackBehind_ = false;
    bool openWhileShown_ = false;
};

TEST_F(AdultOptionsGameTest, PlayReturnsToTheModuleBeforeAsANewModule) {
    Start(CAdultDialog::kPlay);
    XModule *island = XApplication::GetCurrentModule();
    ASSERT_NE(island, nullptr);
    ASSERT_EQ(island->GetModuleId(), FFarwindApp::kIslandModule);

    app_->GoToAdultOptions();
    host_.RunPending();
    EXPECT_EQ(sheets_, 1);
    EXPECT_EQ(title_, "Brainwick Harrowmere Mysteries");
    EXPECT_TRUE(openWhileShown_);
    EXPECT_TRUE(blackBehind_);
    XModule *back = XApplication::GetCurrentModule();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetModuleId(), FFarwindApp::kIslandModule);
    EXPECT_EQ(app_->GetPreviousModuleId(), FFarwindApp::kAdultModule);
    EXPECT_TRUE(host_.IsRunning());
}

TEST_F(AdultOptionsGameTest, QuitEndsTheGame) {
    Start(CAdultDialog::kQuit);
    app_->GoToAdultOptions();
    host_.RunPending();
    EXPECT_EQ(sheets_, 1);
    EXPECT_FALSE(host_.IsRunning());
}

} // namespace
