#pragma once
// The scene of the Rebus pane tests: the game's scene with an application whose program folder
// is the test's temporary folder, the sample archive, the pane's texts (reserve name, rebus
// folder, board extension), a signed-in child with a folder on the disk, and a small island
// module to come back to. The pane is opened by a plain module that builds it on its layers.

#include "activities/rebus/pane/RebusPane.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XTopPane.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/ActivityTestApps.h"
#include "tests/game/GameSceneSupport.h"
#include "text/CTextModule.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace rebuspanetest {

inline constexpr uint32_t kText = MakeFourCharCode("TEX ");
inline constexpr const char *kReserveName = "RbResv";

// A pane with its furniture but no board, whose mode a test sets (through its game).
class BarePane : public RebusPane {
public:
    using RebusPane::MakeFurniture;
    using RebusPane::RebusPane;
    bool HasBoard() const override { return withBoard; }
    bool BoardHasContent() const override { return boardContent; }

    bool withBoard = false;
    bool boardContent = false;
};

// A text module of the Rebus's id that puts a bare pane on its animation layer.
class BarePaneModule : public CTextModule {
public:
    explicit BarePaneModule(XWindow *window) : CTextModule(window, 50000) { SetFadeOnOpen(0); }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        pane = new BarePane(topPane);
        SetPane(pane);
        return pane;
    }
    void Initialize() override {
        CTextModule::Initialize();
        pane->MakeFurniture(GetLayers().animation);
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }

    BarePane *pane = nullptr;
};

// The application, writing down the modules asked for instead of switching.
class RecordingApp : public gametest::FolderApp {
public:
    using FolderApp::FolderApp;
    int GoToModule(int32_t moduleId) override {
        requested.push_back(moduleId);
        return 1;
    }
    std::vector<int32_t> requested;
};

class RebusPaneScene : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(gametest::SampleArchive().c_str()))));
        fetcher_ = new restest::MemoryFetcher();
        if (withTexts_) {
            fetcher_->Put(kText, RebusPane::kReserveNameText, kReserveName);
            fetcher_->Put(kText, RebusPane::kRebusFolderText, "Rebus");
            fetcher_->Put(kText, RebusPane::kBoardExtensionText, "reb");
        }
        AddResourceFetcher(fetcher_);
        SignIn("Ann");
        app_ = std::make_unique<RecordingApp>(XDirSpec(XString(tempDir_.Path().string().c_str())));
        app_->Launch();
    }
    void TearDown() override {
        app_->Finish();
        RunPostedCallbacks();
        app_.reset();
        GameScene::TearDown();
    }

    // The pane on a module of its own (null when the module did not open).
    BarePane *OpenBarePane() {
        auto *module = new BarePaneModule(&window_);
        app_->InstallModule(module);
        return XApplication::GetCurrentModule() == module ? module->pane : nullptr;
    }
    static std::filesystem::path ChildFolder() {
        return std::filesystem::path(GetKidTracker()->GetCurrentUserFolder().GetPath().CStr());
    }
    static void WriteFile(const std::filesystem::path &path, const std::string &bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Without them the sample archive's texts serve.
    bool withTexts_ = true;
    std::unique_ptr<RecordingApp> app_;
    restest::MemoryFetcher *fetcher_ = nullptr;
};

} // namespace rebuspanetest
