#pragma once
// The scene the file dialogs and the grow slides run in: a headless window with a 640 x 480 text
// layer pane as the current pane, the dialogs' sprites numbered from a base id, the runners'
// texts, a temporary folder (also the user folders' root, so the adult options are the test's
// own), the game's application object (for the adult switch), and mouse and key helpers in the
// pane's coordinates. Steps run inside a dialog's loop are scripted with Step.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLoopClient.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XLayerStack.h"
#include "game/FFarwindApp.h"
#include "platform/UserFolders.h"
#include "tests/activities/services/SavedWorkFixtures.h"
#include "tests/framework/display/LayerTestSupport.h"
#include "tests/support/TempDir.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runnertest {

using namespace layertest;

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr uint8_t kFaceColour = 30;
constexpr int32_t kBackdropId = 2;

// The pane the dialogs stand on; it logs the commands that reach it.
class LoggingTextPane : public CTextLayerPane {
public:
    using CTextLayerPane::CTextLayerPane;
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        commands.push_back(command);
        return CTextLayerPane::HandleCommand(command, sender);
    }
    std::vector<int32_t> commands;
};

class RunnerScene : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        platform::SetUserFoldersRootForTesting(dir_.Path() / "user");
        XPrefs::SetRegistryKey("Tovane");
        XPrefs::SetAppTitle("Harrowmere");
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Kim");
        app_ = std::make_unique<FFarwindApp>(XDirSpec(XString(dir_.Path().c_str())));
        top_.SetBounds({0, 0, kScreenWidth, kScreenHeight}, false);
        delete pane_;
        textPane_ = new LoggingTextPane(&top_, XRect(0, 0, kScreenWidth, kScreenHeight), 0);
        pane_ = textPane_;
        layers_ = BuildLayerStack(pane_, [](XLayerPane &pane, XLayer *below) -> XAnimationLayer * {
            return new CTextAnimationLayer(pane, true, below);
        });
        textPane_->SetTextLayers(layers_.background, layers_.staticLayer,
                                 dynamic_cast<CTextAnimationLayer *>(layers_.animation), nullptr);
        PutImage(kBackdropId, kScreenWidth, kScreenHeight, [](int32_t, int32_t) { return 40; });
        layers_.background->SetPictureID(kBackdropId);
        SetCurrentPane(textPane_);
        host_.SetLoopClient(&client_);
        pane_->FlushDamage();
    }

    void TearDown() override {
        RunPostedCallbacks();
        XCmdTarget::SwitchTarget(nullptr);
        host_.SetLoopClient(nullptr);
        SetCurrentPane(nullptr);
        LayerScene::TearDown();
        app_.reset();
        DeleteKidTracker();
        platform::SetUserFoldersRootForTesting({});
        XPrefs::SetRegistryKey("");
    }

    void PutText(int32_t id, const std::string &text) {
        fetcher_->Put(restest::Code("TEXT"), id, text);
    }
    // A sprite strip of `frames` frames of w x h, frame i of the colour + i.
    void PutStrip(int32_t id, int32_t frames, int32_t w, int32_t h, uint8_t colour) {
        PutImage(id, w * frames, h, [=](int32_t x, int32_t) { return colour + x / w; });
    }

    void Down(XPoint p, int32_t clicks = 1) {
        host_.SetMousePosition(p.x, p.y);
        window_.MouseDown(MouseEvent(platform::WM_LBUTTONDOWN, p, clicks));
    }
    void Move(XPoint p) {
        host_.SetMousePosition(p.x, p.y);
        window_.MouseMove(MouseEvent(platform::WM_MOUSEMOVE, p));
    }
    void Up(XPoint p) { window_.MouseUp(MouseEvent(platform::WM_LBUTTONUP, p)); }
    void Click(XPoint p, int32_t clicks = 1) {
        Down(p, clicks);
        Up(p);
    }
    void Drag(XPoint from, XPoint to) {
        Down(from);
        Move(from + XPoint(1, 1));
        Move(to);
        Up(to);
    }
    void Key(uint32_t vk, int32_t c = 0) {
        XEvent raw;
        raw.message = platform::WM_KEYDOWN;
        raw.wParam = vk;
        raw.charCode = c;
        window_.KeyDown(raw.KeyForm());
    }
    void Type(const std::string &text) {
        for (char c : text) {
            Key(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), c);
        }
    }
    // A step for the dialog's own loop, run when it has nothing else to do.
    void Step(std::function<void()> step) { host_.ScriptModal(std::move(step)); }

    bool AdultSwitchAllowed() const { return app_->IsAdultSwitchAllowed() != 0; }
    XDirSpec Folder(const std::string &name) const {
        return XDirSpec(XString((dir_.Path() / name).c_str()));
    }
    // A work asking for the cell, its 64 x 64 thumbnail of one colour.
    void PutWork(const std::string &relative, XPoint cell, const std::string &title,
                 uint8_t colour) {
        dir_.Write(relative, savedworks::UniformWork(cell.x, cell.y, title, colour));
    }

    testsupport::TempDir dir_;
    XLoopClient client_;
    std::unique_ptr<FFarwindApp> app_;
    LoggingTextPane *textPane_ = nullptr;
};

} // namespace runnertest
