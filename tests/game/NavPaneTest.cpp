// The island hub on the sample archive, headless: the title and introduction, the sign-in, the
// island's buttons, the turns and slides, the way back from an activity and the exit.

#include "game/NavPane.h"
#include "framework/controls/XScanMgr.h"
#include "framework/controls/XScanPointer.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XPaneDialog.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSetRef.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "game/AnimSync.h"
#include "game/ChooseUserDialog.h"
#include "game/FWAmbientAnimMgr.h"
#include "game/FWAnim.h"
#include "game/FWButton.h"
#include "game/FWSequenceAnimation.h"
#include "game/HotButton.h"
#include "game/NavIds.h"
#include "game/NavModule.h"
#include "game/NavStick.h"
#include "game/StagedAnim.h"
#include "game/TiledAnim.h"
#include "game/UserNameTextBox.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/support/FrameSaver.h"
#include "tests/support/NestPadFiles.h"
#include "text/CMouseMoveTimer.h"
#include "text/CTTTextBox.h"
#include "text/CTextBox.h"
#include "text/CTextLineDesc.h"
#include "text/CToolTipManager.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "tests/game/DeletionWatch.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/IslandGameScene.h"
#include "tests/game/IslandTestSupport.h"
#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kOK = static_cast<int32_t>(MakeFourCharCode("OK  "));

// Counts the requests to quit that the game allowed.
class CountingApp : public FFarwindApp {
public:
    using FFarwindApp::FFarwindApp;
    int Quit() override {
        const int allowed = FFarwindApp::Quit();
        quits += allowed != 0 ? 1 : 0;
        return allowed;
    }
    int32_t quits = 0;
};

class NavPaneTest : public gametest::IslandGameScene<CountingApp> {
protected:
    void Launch() {
        app_ = std::make_unique<CountingApp>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        host_.RunPending();
    }
    // Runs what is waiting and the posted commands of the next idle pass.
    void Settle() {
        host_.RunPending();
        host_.Advance(20);
    }
    static NavPane *Pane() { return dynamic_cast<NavPane *>(GetCurrentPane()); }
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A child known to the game who has seen the full introduction.
    void KnownChild(const char *name) {
        SignIn(name);
        GetUserPrefs().SetLongPref(3100, 3112, 0);
        CAdultPrefs().SetLastUser(XString(name));
    }
    // From the launch (unless the game runs already) to the island with the named child signed
    // in (the first of the list when the name is empty); the introduction is skipped with a press.
    void ToTheIsland(int32_t &result) {
        if (!app_) {
            Launch();
        }
        ASSERT_NE(Pane(), nullptr);
        Click({320, 240});
        host_.ScriptModal([this] {
            ASSERT_NE(dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal()), nullptr);
            Key(13);
        });
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
        // The sign-in's sound and the greeting are over: a press goes to the buttons.
        ASSERT_TRUE(AdvanceUntil([] { return Pane() != nullptr && !Pane()->IsPlayingMedia(1); }));
        result = kOK;
    }
    // Ann, a known child, on the island with its idle animation playing.
    void AnnOnTheIdleIsland(NavPane *&pane) {
        CreateKidTracker(1);
        KnownChild("Ann");
        int32_t result = 0;
        ToTheIsland(result);
        pane = Pane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
    }
    // Starts the game on the archive in `folder` with Ann, a known child, and answers the
    // sign-in that the title's press brings.
    void LaunchAndSignIn(const std::string &folder) {
        CreateKidTracker(1);
        KnownChild("Ann");
        app_ = std::make_unique<CountingApp>(XDirSpec(XString(folder.c_str())));
        app_->Launch();
        host_.RunPending();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); });
    }
    // Waits for a turn's transition and slide to end.
    bool SlideOver() {
        return AdvanceUntil([] {
            NavPane *pane = Pane();
            return pane != nullptr && pane->GetSlideDriver() == nullptr && !pane->IsSliding() &&
                   pane->GetNextLocationButton() == nullptr;
        });
    }

    // Paints the whole window and keeps the screen as `name`.png among the island walk's
    // frames; answers the screen's pixels.
    std::vector<uint8_t> SaveFrame(const char *name) {
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        return testsupport::SaveFrame(HARROW_FRAMES_DIR, name);
    }
    // The sample archive less the resources `drop` picks, as Harrowme.ORB in a folder of the
    // temporary folder; answers that folder.
    std::string SampleWithout(const char *folder,
                              const std::function<bool(const SOrbEntry &)> &drop) {
        return SampleEdited(folder, [&drop](const SOrbEntry &entry, std::vector<uint8_t> &) {
            return !drop(entry);
        });
    }
    // The sample archive with each resource passed through `edit`, which may change its bytes
    // and answers whether to keep it.
    std::string
    SampleEdited(const char *folder,
                 const std::function<bool(const SOrbEntry &, std::vector<uint8_t> &)> &edit) {
        XOrbFetcher sample(XFileSpec(XString(gametest::SampleArchive().c_str())));
        orb::OrbArchiveWriter writer;
        for (int32_t i = 0; i < sample.GetEntryCount(); ++i) {
            const SOrbEntry &entry = sample.GetEntryAt(i);
            std::vector<uint8_t> bytes(static_cast<size_t>(entry.size));
            sample.LoadResource(entry.type, entry.id, bytes.data());
            if (edit(entry, bytes)) {
                writer.Add(entry.type, entry.id, std::move(bytes));
            }
        }
        std::filesystem::create_directories(tempDir_.Path() / folder);
        writer.Write(tempDir_.File((std::string(folder) + "/Harrowme.ORB").c_str()));
        return tempDir_.File(folder);
    }
};

TEST_F(NavPaneTest, TheTitleWaitsAPressSkipsTheIntroductionThenTheSignInAndAGuestsIntroduction) {
    Launch();
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(dynamic_cast<NavModule *>(XApplication::GetCurrentModule()), nullptr);
    EXPECT_EQ(XApplication::GetCurrentModule()->GetName(), XString("Nav"));
    EXPECT_EQ(GetCurrentCursor(), 32514u);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 0);
    EXPECT_EQ(pane->GetExitButton(), nullptr) << "only the title is built";
    // Neither quitting nor another module before a child has signed in.
    EXPECT_EQ(app_->Quit(), 0);
    app_->GoToModule(FFarwindApp::kClueModule);
    Settle();
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);

    ASSERT_NE(pane->GetIntroAnim(), nullptr);
    EXPECT_TRUE(pane->GetIntroAnim()->IsRunning());
    Click({320, 240});
    Settle();
    EXPECT_EQ(pane->GetIntroAnim(), nullptr) << "the press skipped the introduction";
    EXPECT_EQ(app_->IsIslandIntroPending(), 0);
    EXPECT_NE(pane->GetExitButton(), nullptr);
    ASSERT_NE(pane->GetCurrentMedia(), nullptr) << "the title sequence 200001 plays";

    bool dialogShown = false;
    host_.ScriptModal([&] {
        dialogShown = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal()) != nullptr;
        EXPECT_TRUE(Played(820043));
        Key(13); // the guest, selected first
    });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    EXPECT_TRUE(dialogShown);
    // A guest always gets the full introduction, which ends in Clue Central.
    EXPECT_EQ(pane->GetAnimationLayer()->GetHitTestFloor(), 10);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kClueModule; }));
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
    // Its voices: the welcome of a new detective, then the call to Clue Central.
    EXPECT_TRUE(Played(720021));
    EXPECT_TRUE(Played(720116));
    EXPECT_FALSE(Played(820045)) << "nobody is welcomed back";
}

TEST_F(NavPaneTest, AKnownChildIsGreetedAndTheIdleAnimationPlays) {
    NavPane *pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(AnnOnTheIdleIsland(pane));
    EXPECT_TRUE(Played(820043));
    EXPECT_TRUE(Played(720116)) << "no open clue: the greeting for a closed mystery";
    EXPECT_EQ(GetKidTracker()->GetCurrentUserName(), XString("Ann"));
    EXPECT_EQ(pane->GetAnimationLayer()->GetHitTestFloor() < 10, true);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
    EXPECT_EQ(GetUserPrefs().GetBoolPref(3100, 3112, 1), 0);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
    // The build read the island's picture set, then let go of it: only the set registry still
    // holds it, its pictures loaded.
    XAnimSetRef *frames = XAnimSetRef::Find(kSpriteSetType, 200000);
    ASSERT_NE(frames, nullptr);
    EXPECT_TRUE(frames->IsMemberLoaded(200200));
    EXPECT_TRUE(frames->IsMemberLoaded(200201));
    EXPECT_EQ(frames->GetRefCount(), 1);
    EXPECT_EQ(frames->GetOpenCount(), 0);
}

// The started game has its scanning manager, idle, from the start; once a child has signed in,
// Control+Alt+S scans the island: the pointer visits the four location buttons of the map in
// turn, and a switch press opens the location it shows.
TEST_F(NavPaneTest, ControlAltSScansTheLocationButtonsAndASwitchPressOpensOne) {
    struct ScanningInstalled {
        XApplication::ScanMgrMaker previous = XScanMgr::Install();
        ~ScanningInstalled() { XApplication::SetScanMgrMaker(previous); }
    } installed;
    CreateKidTracker(1);
    KnownChild("Ann");
    Launch();
    XScanMgr *scan = XScanMgr::Get();
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->GetState(), XScanMgr::kIdle);
    EXPECT_TRUE(scan->IsSuspended());
    EXPECT_EQ(scan->GetRefCount(), 0) << "nothing to scan before a child signs in";
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(scan->GetState(), XScanMgr::kStopped) << "ready for Control+Alt+S";
    EXPECT_EQ(scan->GetRefCount(), 4);
    ASSERT_NE(scan->GetPointer(), nullptr);
    ASSERT_NE(scan->GetPointer()->GetPicture(), nullptr) << "the pointing hand";
    EXPECT_EQ(scan->GetPointer()->GetPicture()->GetBounds().Width(), 32);

    XEvent toggle;
    toggle.message = platform::WM_KEYDOWN;
    toggle.wParam = 'S';
    toggle.charCode = 'S';
    toggle.controlState = 1;
    toggle.altState = 1;
    window_.KeyDown(toggle);
    EXPECT_EQ(scan->GetState(), XScanMgr::kScanning);
    const auto shown = [](XAnimation *button) {
        XRect r;
        button->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + 2 * r.bottom) / 3);
    };
    host_.Advance(10);
    for (int32_t lap = 0; lap < 2; ++lap) {
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "lap " << lap << ", button " << i);
            EXPECT_EQ(scan->GetPointer()->GetPosition(), shown(pane->GetMapButton(i)));
            EXPECT_TRUE(scan->GetPointer()->IsVisible());
            host_.Advance(static_cast<uint32_t>(scan->GetPeriod()));
        }
    }
    // Facing Clue Central the second map button is Air Show's; a mouse press is a switch press
    // wherever it lands.
    ASSERT_EQ(scan->GetPointer()->GetPosition(), shown(pane->GetMapButton(0)));
    host_.Advance(static_cast<uint32_t>(scan->GetPeriod()));
    ASSERT_EQ(scan->GetPointer()->GetPosition(), shown(pane->GetMapButton(1)));
    Click({5, 470});
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kAirShowModule; }, 5000));
    // Nothing to scan there: scanning stops at its next step and the cursor comes back.
    ASSERT_TRUE(AdvanceUntil([scan] { return scan->GetState() == XScanMgr::kStopped; }, 5000));
    EXPECT_EQ(scan->GetRefCount(), 0);
}

TEST_F(NavPaneTest, ACancelledSignInLeavesEveryButtonPressable) {
    NavPane *pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(AnnOnTheIdleIsland(pane));
    // The sign-in button asks again; Escape cancels it.
    host_.ScriptModal([this] { Key(27); });
    Click(Centre(pane->GetSignInButton()));
    Settle();
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
    EXPECT_LT(pane->GetAnimationLayer()->GetHitTestFloor(), 10);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));

    // Each map button opens its activity, and the activity's click comes back.
    for (int32_t i = 0; i < 4; ++i) {
        pane = Pane();
        ASSERT_NE(pane, nullptr);
        const int32_t command = pane->GetMapButton(i)->GetCommand();
        Click(Centre(pane->GetMapButton(i)));
        Settle();
        const int32_t expected = command == 20030   ? FFarwindApp::kRebusModule
                                 : command == 20040 ? FFarwindApp::kStadiumModule
                                 : command == 20050 ? FFarwindApp::kClueModule
                                                    : FFarwindApp::kAirShowModule;
        EXPECT_EQ(Current(), expected) << "map button " << i;
        app_->GoToModule(FFarwindApp::kIslandModule);
        Settle();
        ASSERT_EQ(Current(), FFarwindApp::kIslandModule);
    }
    // And the big location button.
    pane = Pane();
    const int32_t command = pane->GetLocationButton()->GetCommand();
    Click(Centre(pane->GetLocationButton()));
    Settle();
    EXPECT_NE(Current(), FFarwindApp::kIslandModule) << command;
}

TEST_F(NavPaneTest, HoveringShowsTheHandsOnlyOnceAChildHasSignedIn) {
    CreateKidTracker(1);
    KnownChild("Ann");
    Launch();
    Click({320, 240});
    Settle();
    NavPane *pane = Pane();
    ASSERT_NE(pane->GetLocationButton(), nullptr);
    SetCursorById(XCursorID(kArrowCursor));
    const XPoint location = Centre(pane->GetLocationButton());
    host_.SetMousePosition(location.x, location.y);
    Mouse(platform::WM_MOUSEMOVE, location);
    EXPECT_NE(GetCurrentCursor(), 1135u) << "moves are ignored before the sign-in";

    host_.ScriptModal([this] { Key(13); });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    EXPECT_EQ(GetCurrentCursor(), 1135u) << "resting on the location: its hand, before any move";
    XRect stick;
    pane->GetStick()->GetBounds(stick);
    const struct {
        XPoint at;
        uint32_t cursor;
    } cases[] = {
        {Centre(pane->GetLocationButton()), 1135},
        {XPoint(stick.left + 2, (stick.top + stick.bottom) / 2), 1133},
        {XPoint(stick.right - 2, (stick.top + stick.bottom) / 2), 1132},
        {Centre(pane->GetLocationButton()), 1135},
    };
    for (const auto &c : cases) {
        Mouse(platform::WM_MOUSEMOVE, c.at);
        EXPECT_EQ(GetCurrentCursor(), c.cursor) << c.at.x << "," << c.at.y;
    }
}

TEST_F(NavPaneTest, ComingBackFromRebusFacesRebusAndGreets) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    app_->GoToModule(FFarwindApp::kRebusModule);
    Settle();
    ASSERT_EQ(Current(), FFarwindApp::kRebusModule);
    device_.played.clear();
    app_->GoToModule(FFarwindApp::kIslandModule);
    Settle();
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetFacing(), 3);
    EXPECT_EQ(pane->GetSign()->GetSpriteID(), 200022);
    StagedAnimStage stage;
    ASSERT_TRUE(pane->GetBoat()->GetCurrentStage(stage));
    EXPECT_EQ(stage.key, static_cast<int32_t>(MakeFourCharCode("Rebs")));
    EXPECT_EQ(pane->GetLocationButton()->GetCommand(), 20030);
    EXPECT_EQ(pane->GetMapButton(0)->GetCommand(), 20030);
    EXPECT_TRUE(Played(720116));
}

// The greeting after a sign-in and the one on the way back from an activity each tell by their
// voice whether a listed clue ("N") is still to be won; a solved last mystery quiets the way back.
TEST_F(NavPaneTest, TheGreetingsSayWhetherAClueIsStillToBeWon) {
    constexpr int32_t kNone = 0;
    const struct {
        const char *clues;
        const char *mysteries;
        int32_t greeting;
        int32_t welcomeBack;
    } cases[] = {
        {"NNNUUUUU", "BAAAAAAAAAAAAA", 820045, 720094}, // a new detective's first mystery
        {"FFNNUUUU", "BAAAAAAAAAAAAA", 820045, 720094},
        {"FFFFUUUU", "BAAAAAAAAAAAAA", 720116, 720116}, // every clue won
        {"UUUUUUUU", "AAAAAAAAAAAAAA", 720116, 720116}, // none listed yet
        {"FFNNUUUU", "CCCCCCCCCCCCCC", 720116, kNone},  // the last mystery solved
    };
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    const auto setUp = [](const char *clues, const char *mysteries) {
        GetUserPrefs().SetStringPref(FarwindPane::kMysterySection, FarwindPane::kClueStatusKey,
                                     XString(clues));
        GetUserPrefs().SetStringPref(nav::kMysteryLogSection, nav::kMysteryLogKey,
                                     XString(mysteries));
    };
    const auto voiced = [this] {
        std::vector<int32_t> ids;
        for (const int32_t id : {820045, 720094, 720116}) {
            if (Played(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.clues) + " " + c.mysteries);
        setUp(c.clues, c.mysteries);
        device_.played.clear();
        ASSERT_NE(Pane(), nullptr);
        Pane()->HandleCommand(20230, nullptr);
        Settle();
        EXPECT_EQ(voiced(), std::vector<int32_t>{c.greeting}) << "after a sign-in";

        app_->GoToModule(FFarwindApp::kStadiumModule);
        Settle();
        ASSERT_EQ(Current(), FFarwindApp::kStadiumModule);
        setUp(c.clues, c.mysteries);
        device_.played.clear();
        app_->GoToModule(FFarwindApp::kIslandModule);
        Settle();
        EXPECT_EQ(voiced(), c.welcomeBack == kNone ? std::vector<int32_t>{}
                                                   : std::vector<int32_t>{c.welcomeBack})
            << "back from the Stadium";
    }
}

TEST_F(NavPaneTest, FourTurnsEachWayComeBackWithThePanoramaWithinATile) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    const XPoint home = pane->GetLocationButton()->GetPosition();
    const int32_t tile = pane->GetPanorama()->GetTileBounds().Width();
    ASSERT_GT(tile, 0);
    const int32_t locationCommands[4] = {20050, 20060, 20040, 20030};
    const int32_t signs[4] = {200019, 200020, 200021, 200022};
    for (int32_t command : {NavPane::kTurnUp, NavPane::kTurnDown}) {
        for (int32_t turn = 1; turn <= 4; ++turn) {
            pane->HandleCommand(command, nullptr);
            ASSERT_TRUE(SlideOver());
            const int32_t facing = command == NavPane::kTurnUp ? turn % 4 : (4 - turn) % 4;
            EXPECT_EQ(pane->GetFacing(), facing);
            EXPECT_EQ(pane->GetLocationButton()->GetCommand(), locationCommands[facing]);
            Settle();
            EXPECT_EQ(pane->GetSign()->GetSpriteID(), signs[facing]);
            XRect area;
            pane->GetPanorama()->GetBounds(area);
            EXPECT_GT(area.left + tile, 0);
            EXPECT_LT(area.right - tile, 800);
            EXPECT_LE(area.left, 0);
            EXPECT_GE(area.right, 640);
        }
        EXPECT_EQ(pane->GetFacing(), 0);
        EXPECT_EQ(pane->GetLocationButton()->GetPosition(), home);
    }
}

TEST_F(NavPaneTest, APressEndsASlideAndATurnDuringASlideIsNotUndoneByItsLateEnd) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    pane->HandleCommand(NavPane::kTurnUp, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] {
        return pane->GetSlideDriver() != nullptr && !pane->GetSlideDriver()->IsSuspended();
    }));
    host_.Advance(400);
    // A press mid-slide ends it and reaches no button.
    Click({320, 200});
    Settle();
    EXPECT_EQ(pane->GetSlideDriver(), nullptr);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
    EXPECT_EQ(pane->GetFacing(), 1);
    EXPECT_EQ(pane->GetLocationButton()->GetPosition(), XPoint(120, 37));
    EXPECT_EQ(pane->GetLocationButton()->GetCommand(), 20060);

    // Two turns one right after the other: the first slide's end comes late and is ignored.
    pane->HandleCommand(NavPane::kTurnDown, nullptr);
    pane->HandleCommand(NavPane::kTurnDown, nullptr);
    EXPECT_NE(pane->GetSlideDriver(), nullptr);
    EXPECT_NE(pane->GetNextLocationButton(), nullptr);
    Settle();
    EXPECT_NE(pane->GetNextLocationButton(), nullptr) << "the late end left this turn alone";
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 3);
    EXPECT_EQ(pane->GetLocationButton()->GetCommand(), 20030);
    EXPECT_EQ(pane->GetLocationButton()->GetPosition(), XPoint(112, 57));
}

TEST_F(NavPaneTest, TheExitPlaysTheGoodbyeThenQuits) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    Click(Centre(pane->GetExitButton()));
    Settle();
    ASSERT_NE(pane->GetGoodbyeAnim(), nullptr);
    EXPECT_FALSE(pane->GetExitButton()->IsVisible());
    EXPECT_EQ(app_->quits, 0);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
    EXPECT_TRUE(pane->GetExitButton()->IsVisible());
    EXPECT_EQ(app_->quits, 1);
}

// A switch asked for while the sign-in dialog runs its own loop would take the island, and the
// dialog with it, down under that loop: it waits until the dialog has closed, then happens.
TEST_F(NavPaneTest, ASwitchAskedForDuringTheSignInWaitsForTheDialogToClose) {
    CreateKidTracker(1);
    KnownChild("Ann");
    Launch();
    Click({320, 240});
    host_.ScriptModal([this] {
        // As when the island may be left already (the adult switch, a measuring run).
        app_->ClearIslandIntroPending();
        gIslandSignedIn = 1;
        ASSERT_NE(app_->GoToModule(FFarwindApp::kRebusModule), 0);
    });
    bool heldWhileOpen = false;
    host_.ScriptModal([&] {
        heldWhileOpen = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal()) != nullptr &&
                        Current() == FFarwindApp::kIslandModule;
        Key(13);
    });
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kRebusModule; }));
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_EQ(host_.GetModalStepsLeft(), 0u);
    EXPECT_EQ(XPaneDialog::GetTopModal(), nullptr);
}

// A guest's introduction drives the pane's sequence animation; leaving the island (as the adult
// switch does) or ending the program while it plays takes the pane, its media and its layers
// down, each once.
TEST_F(NavPaneTest, LeavingOrQuittingDuringTheIntroductionEndsItsMediaOnce) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "leave");
        Launch();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); });
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
        ASSERT_TRUE(AdvanceUntil([] {
            NavPane *pane = Pane();
            return pane != nullptr && pane->GetCurrentMedia() != nullptr &&
                   pane->GetCurrentMedia()->GetSequenceId() == 720021 &&
                   pane->GetSequenceAnimation()->IsRunning();
        }));
        if (!quit) {
            app_->GoToModule(FFarwindApp::kRebusModule);
            Settle();
            EXPECT_EQ(Current(), FFarwindApp::kRebusModule);
            host_.Advance(500);
        }
        app_.reset();
        EXPECT_EQ(XApplication::GetCurrentModule(), nullptr);
        host_.Advance(500);
    }
}

TEST_F(NavPaneTest, TipsWaitForTheSignInThenShowAfterARestOnTheStick) {
    CreateKidTracker(1);
    KnownChild("Ann");
    Launch();
    Click({320, 240});
    Settle();
    NavPane *pane = Pane();
    ASSERT_NE(pane->GetTips(), nullptr);
    EXPECT_FALSE(pane->GetTips()->IsEnabled()) << "no tips before a child has signed in";
    host_.ScriptModal([this] { Key(13); });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetTips()->IsEnabled(); }));

    XRect stick;
    pane->GetStick()->GetBounds(stick);
    const CToolTipRecord *left = pane->GetTips()->FindTipAt(XPoint(stick.left + 1, stick.top + 2));
    const CToolTipRecord *right =
        pane->GetTips()->FindTipAt(XPoint(stick.right - 1, stick.top + 2));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->textId, 291001);
    EXPECT_EQ(right->textId, 291002);
    // The buttons' tips live on the island's plain animation layer.
    XRect exit;
    pane->GetExitButton()->GetBounds(exit);
    const XPoint middle(exit.left + exit.Width() / 2, exit.top + exit.Height() / 2);
    const CToolTipRecord *exitTip = pane->GetTips()->FindTipAt(middle);
    ASSERT_NE(exitTip, nullptr);
    EXPECT_EQ(exitTip->textId, 291000);

    host_.SetMousePosition(stick.right - 2, stick.top + 2);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetTips()->IsShown(); }, 2000));
    // "Turn the boat right": the "g" shows its descender inside the box's frame.
    {
        CTTTextBox *box = pane->GetTips()->GetTipBox();
        XPixelMap *map = box->GetPixelMap();
        const CTextLineDesc *line = box->GetLines().First();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(line, nullptr);
        XLocker lock(*map);
        const auto PixelOf = [](XPixelMap &m, int32_t x, int32_t y) {
            return *m.GetPixelAddress(x, y);
        };
        const uint8_t frame = PixelOf(*map, 0, 0);
        bool below = false;
        for (int32_t y = line->baseline + line->displayOffset + 1; y < map->GetHeight() - 1; ++y) {
            for (int32_t x = 1; x < map->GetWidth() - 1; ++x) {
                below = below || PixelOf(*map, x, y) == frame;
            }
        }
        EXPECT_TRUE(below) << "no ink below the baseline";
    }
    // A press hides it, and it stays hidden while the cursor rests there.
    Mouse(platform::WM_LBUTTONDOWN, XPoint(stick.right - 2, stick.top + 2));
    EXPECT_FALSE(pane->GetTips()->IsShown());
    EXPECT_EQ(pane->GetTips()->GetHeldTip(), right);
    Mouse(platform::WM_LBUTTONUP, XPoint(stick.right - 2, stick.top + 2));
    host_.Advance(1500);
    EXPECT_FALSE(pane->GetTips()->IsShown());
}

// The sample archive without any 'ANIM' or 'MSR ': the island still opens, signs in, turns and
// ends.
TEST_F(NavPaneTest, WithoutItsAnimationsAndMediaTheIslandStillWorks) {
    const std::string bare = SampleWithout("bare", [](const SOrbEntry &entry) {
        return entry.type == MakeFourCharCode("ANIM") || entry.type == MakeFourCharCode("MSR ") ||
               entry.type == kSpriteSetType;
    });
    CreateKidTracker(1);
    KnownChild("Ann");
    // Without an introduction the sign-in comes at once.
    host_.ScriptModal([this] { Key(13); });
    app_ = std::make_unique<CountingApp>(XDirSpec(XString(bare.c_str())));
    app_->Launch();
    host_.RunPending();
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    EXPECT_EQ(XAnimSetRef::Find(kSpriteSetType, 200000), nullptr) << "no set: nothing preloaded";
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(NavPane::kTurnUp, nullptr);
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 1);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->IsAdultSwitchAllowed() != 0; }));
    pane->HandleCommand(NavPane::kExit, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
}

// Every button of the island against its table, at each of the four facings.
TEST_F(NavPaneTest, TheLocationMapAndStickFollowTheirTablesAtEveryFacing) {
    struct MapRow {
        int32_t command;
        XPoint at;
        int32_t normal;
        int32_t pressed;
        int32_t hot;
        int32_t tip;
    };
    struct Facing {
        int32_t command;
        int32_t tip;
        int32_t image;
        XPoint at;
        int32_t sign;
        int32_t idle;
        char stage[5];
        MapRow map[4];
    };
    // clang-format off
    const Facing facings[4] = {
        {20050, 291004, 200005, {154, 26}, 200019, 210044, "Clue",
         {{20050, {307, 317}, 200051, 200055, 200059, 291004},
          {20060, {412, 367}, 200065, 200069, 200073, 291007},
          {20040, {308, 449}, 200088, 200096, 200092, 291006},
          {20030, {239, 365}, 200082, 200078, 200086, 291005}}},
        {20060, 291007, 200001, {120, 37}, 200020, 210035, "Airs",
         {{20060, {311, 316}, 200063, 200067, 200071, 291007},
          {20040, {412, 361}, 200089, 200097, 200093, 291006},
          {20030, {309, 449}, 200076, 200080, 200084, 291005},
          {20050, {238, 360}, 200054, 200058, 200062, 291004}}},
        {20040, 291006, 200013, {174, 34}, 200021, 210041, "Stad",
         {{20040, {303, 316}, 200087, 200091, 200095, 291006},
          {20030, {410, 364}, 200077, 200085, 200081, 291005},
          {20050, {298, 449}, 200052, 200056, 200060, 291004},
          {20060, {237, 360}, 200066, 200070, 200074, 291007}}},
        {20030, 291005, 200009, {112, 57}, 200022, 210038, "Rebs",
         {{20030, {303, 318}, 200075, 200079, 200083, 291005},
          {20050, {412, 365}, 200053, 200057, 200061, 291004},
          {20060, {302, 450}, 200064, 200072, 200068, 291007},
          {20040, {238, 369}, 200090, 200098, 200094, 291006}}},
    };
    // clang-format on
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetTips()->IsEnabled(); }));
    const auto tipAt = [pane](XAnimation *animation) {
        const CToolTipRecord *tip = pane->GetTips()->FindTipAt(Centre(animation));
        return tip != nullptr ? tip->textId : 0;
    };
    for (int32_t facing = 0; facing < 4; ++facing) {
        SCOPED_TRACE(facing);
        if (facing > 0) {
            pane->HandleCommand(NavPane::kTurnUp, nullptr);
            ASSERT_TRUE(SlideOver());
            Settle();
        }
        ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
        const Facing &f = facings[facing];
        ASSERT_EQ(pane->GetFacing(), facing);
        HotButton *location = pane->GetLocationButton();
        EXPECT_EQ(location->GetCommand(), f.command);
        EXPECT_EQ(location->GetPosition(), f.at);
        EXPECT_EQ(location->GetImages().normal, f.image);
        EXPECT_EQ(location->GetImages().pressed, f.image);
        EXPECT_EQ(location->GetHotId(), 1135);
        EXPECT_EQ(location->GetRolloverMode(), HotButton::kCursorMode);
        EXPECT_EQ(location->GetOrder(), -20);
        EXPECT_EQ(tipAt(location), f.tip);
        EXPECT_EQ(pane->GetSign()->GetSpriteID(), f.sign);
        ASSERT_NE(pane->GetIdleAnim()->CurrentSequence(), nullptr);
        EXPECT_EQ(pane->GetIdleAnim()->CurrentSequence()->GetID(), f.idle);
        StagedAnimStage stage;
        ASSERT_TRUE(pane->GetBoat()->GetCurrentStage(stage));
        EXPECT_EQ(stage.key, static_cast<int32_t>(MakeFourCharCode(f.stage)));
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            HotButton *button = pane->GetMapButton(i);
            const MapRow &row = f.map[i];
            EXPECT_EQ(button->GetCommand(), row.command);
            EXPECT_EQ(button->GetPosition(), row.at);
            EXPECT_EQ(button->GetImages().normal, row.normal);
            EXPECT_EQ(button->GetImages().pressed, row.pressed);
            EXPECT_EQ(button->GetHotId(), row.hot);
            EXPECT_EQ(button->GetRolloverMode(), HotButton::kImageMode);
            EXPECT_TRUE(button->IsVisible());
            EXPECT_EQ(tipAt(button), row.tip);
        }
    }

    // The stick: at rest at (87, 307) in front of the panorama; the left half pushes left with
    // its sound, rests with the other and turns one location down.
    NavStick *stick = pane->GetStick();
    EXPECT_EQ(stick->GetSpriteID(), 200044);
    EXPECT_EQ(stick->GetPosition(), XPoint(87, 307));
    EXPECT_EQ(stick->GetOrder(), 5);
    XRect bounds;
    stick->GetBounds(bounds);
    const XPoint left(bounds.left + 1, (bounds.top + bounds.bottom) / 2);
    device_.played.clear();
    Mouse(platform::WM_LBUTTONDOWN, left);
    EXPECT_EQ(stick->GetSpriteID(), 200043);
    EXPECT_EQ(device_.played, std::vector<int32_t>{230000});
    Mouse(platform::WM_MOUSEMOVE, XPoint(bounds.right - 1, left.y));
    EXPECT_EQ(stick->GetSpriteID(), 200045);
    Mouse(platform::WM_MOUSEMOVE, left);
    Mouse(platform::WM_LBUTTONUP, left);
    EXPECT_EQ(stick->GetSpriteID(), 200044);
    EXPECT_EQ(device_.played, (std::vector<int32_t>{230000, 230000, 230000, 230001}));
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 2);
}

// Started from a running NestPad: its signed-in child, no sign-in dialog, the NestPad exit.
TEST_F(NavPaneTest, InNestPadModeTheSignInIsSkippedAndTheExitSaysGoodbyeToNestPad) {
    testsupport::TempDir nestPad;
    testsupport::StartKidTrackerOnNestPad(nestPad);
    ASSERT_EQ(GetKidTracker()->UsesNestPad(), 1);
    // Carl, NestPad's signed-in child, has had the full introduction.
    GetUserPrefs().SetLongPref(3100, 3112, 0);
    bool dialogShown = false;
    host_.ScriptModal([&] {
        dialogShown = true;
        Key(27);
    });
    Launch();
    Click({320, 240}); // skips the introduction
    Settle();
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    EXPECT_FALSE(dialogShown);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
    EXPECT_STREQ(GetKidTracker()->GetCurrentUserName().CStr(), "Carl");
    EXPECT_STREQ(pane->GetNameBox()->GetText().ToXString().CStr(), "Carl");
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
    EXPECT_EQ(pane->GetAnimationLayer()->GetHitTestFloor() < 10, true)
        << "the greeting, no full introduction";

    // The sign-in button is dimmed and has no tip; a press on it opens nothing.
    HotButton *signIn = pane->GetSignInButton();
    EXPECT_EQ(signIn->GetState(), FWButton::kDimmed);
    const CToolTipRecord *tip = pane->GetTips()->FindTipAt(Centre(signIn));
    EXPECT_TRUE(tip == nullptr || tip->textId != 291003);
    Click(Centre(signIn));
    Settle();
    EXPECT_FALSE(dialogShown);

    FWButton *exit = pane->GetExitButton();
    EXPECT_EQ(exit->GetImages().normal, 200106);
    EXPECT_EQ(exit->GetImages().pressed, 200107);
    Click(Centre(exit));
    Settle();
    ASSERT_NE(pane->GetGoodbyeAnim(), nullptr);
    ASSERT_NE(pane->GetGoodbyeAnim()->CurrentSequence(), nullptr);
    EXPECT_EQ(pane->GetGoodbyeAnim()->CurrentSequence()->GetID(), 210060);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
}

// The walk from the introduction to the goodbye on the sample archive, with the screen kept as
// a PNG picture at each step (in the build's "island-frames" folder, or $HARROW_FRAMES_DIR), so a
// person can look at what a headless run showed.
TEST_F(NavPaneTest, AWalkAroundTheIslandLeavesItsFramesAsPictures) {
    CreateKidTracker(1);
    // A name with a descender, to see it whole in the list and the name box.
    KnownChild("Maya");
    std::vector<std::vector<uint8_t>> frames;
    const auto frame = [&](const char *name) {
        frames.push_back(SaveFrame(name));
        // A screen of one colour is no frame.
        const std::vector<uint8_t> &pixels = frames.back();
        EXPECT_NE(std::count(pixels.begin(), pixels.end(), pixels.front()),
                  static_cast<std::ptrdiff_t>(pixels.size()))
            << name;
    };
    Launch();
    host_.Advance(500);
    frame("01-introduction");
    Click({320, 240});
    host_.ScriptModal([&] {
        frame("02-sign-in");
        // A name wider than its field scrolls inside it: what stands left of the field keeps its
        // pixels, and the name, shortened until it fits, shows from its first letter.
        auto *dialog = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal());
        if (dialog == nullptr || dialog->GetNameBox() == nullptr) {
            ADD_FAILURE() << "no sign-in with a name field";
            Key(13);
            return;
        }
        UserNameTextBox &name = *dialog->GetNameBox();
        const XPoint at = name.LocalToWindow(XPoint(0, 0));
        const int32_t dialogLeft = dialog->LocalToWindow(XPoint(0, 0)).x;
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        const auto leftOfField = [&](const std::vector<uint8_t> &screen) {
            std::vector<uint8_t> strip;
            for (int32_t y = at.y; y < at.y + name.BoundsHeight(); ++y) {
                strip.insert(strip.end(), screen.begin() + y * width + dialogLeft,
                             screen.begin() + y * width + at.x);
            }
            return strip;
        };
        const std::vector<uint8_t> beside = leftOfField(frames.back());
        Key(9);
        for (int32_t i = 0; i < ChooseUserDialog::kNameMaxLength; ++i) {
            Key('W');
        }
        const std::vector<uint8_t> longName = SaveFrame("02-sign-in-long-name");
        EXPECT_GT(name.GetScroll(), 0) << "the name is wider than its field";
        EXPECT_EQ(leftOfField(longName), beside) << "drawn left of the name field";
        while (name.GetText().GetLength() > 3) {
            Key(platform::VK_BACK);
        }
        const std::vector<uint8_t> shortened = SaveFrame("02-sign-in-shortened-name");
        EXPECT_LT(name.GetScroll(), 0) << "back to its unscrolled place";
        EXPECT_EQ(leftOfField(shortened), beside) << "drawn left of the name field";
        // Emptied, Tab goes back to the list's remembered child.
        while (!name.GetText().IsEmpty()) {
            Key(platform::VK_BACK);
        }
        Key(9);
        Key(13);
    });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    NavPane *pane = Pane();
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
    frame("03-clue-central");
    pane->HandleCommand(NavPane::kTurnUp, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] {
        return pane->GetSlideDriver() != nullptr && !pane->GetSlideDriver()->IsSuspended();
    }));
    host_.Advance(NavPane::kSlideSteps * NavPane::kSlidePeriodMs / 2);
    frame("04-mid-slide");
    ASSERT_TRUE(SlideOver());
    Settle();
    frame("05-air-show");
    for (const char *name : {"06-stadium", "07-rebus"}) {
        pane->HandleCommand(NavPane::kTurnUp, nullptr);
        ASSERT_TRUE(SlideOver());
        Settle();
        frame(name);
    }
    Click(Centre(pane->GetExitButton()));
    host_.Advance(300);
    frame("08-goodbye");
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));

    // Each location, the slide between two of them and the dialog over the island differ.
    ASSERT_EQ(frames.size(), 8u);
    for (size_t a = 1; a < 7; ++a) {
        for (size_t b = a + 1; b < 7; ++b) {
            EXPECT_NE(frames[a], frames[b]) << a << " and " << b;
        }
    }
    EXPECT_TRUE(host_.GetMessageBoxes().empty()) << host_.GetMessageBoxes().front();
}

// A name typed into the sign-in's name box, the window drawn after each key as it would be (only
// the typed part, from the letter's left edge), and then drawn whole: the box's frame stays black
// all round, with no pixel of the picture behind showing through at a letter's edge.
TEST_F(NavPaneTest, TypingANameLeavesTheNameBoxFrameWhole) {
    CreateKidTracker(1);
    KnownChild("Maya");
    Launch();
    host_.Advance(500);
    Click({320, 240});
    UserNameTextBox *name = nullptr;
    host_.ScriptModal([&] {
        auto *dialog = dynamic_cast<ChooseUserDialog *>(XPaneDialog::GetTopModal());
        name = dialog != nullptr ? dialog->GetNameBox() : nullptr;
        Key(9);
    });
    for (const char c : std::string("JILL WYATT")) {
        host_.ScriptModal([&, c] {
            Key(c);
            window_.Update();
        });
    }
    host_.ScriptModal([&] {
        if (name == nullptr) {
            ADD_FAILURE() << "no sign-in with a name field";
            Key(13);
            return;
        }
        ASSERT_EQ(std::string(name->GetText().CStr()), "JILL WYATT");
        const XPoint at = name->LocalToWindow(XPoint(0, 0));
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        const int32_t w = name->BoundsWidth();
        const int32_t h = name->BoundsHeight();
        // The frame's pixels (box-local x,y) that are not black on the screen.
        const auto notBlack = [&] {
            const std::vector<uint8_t> screen = testsupport::ScreenPixels();
            const auto &palette = platform::PaletteDisplay::Instance().SystemPalette();
            std::string found;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    if (y != 0 && y != h - 1 && x != 0 && x != w - 1) {
                        continue;
                    }
                    const auto &e =
                        palette[screen[static_cast<size_t>((at.y + y) * width + at.x + x)]];
                    if (e.red != 0 || e.green != 0 || e.blue != 0) {
                        found += " " + std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
            return found;
        };
        EXPECT_EQ(notBlack(), "") << "typed key by key";
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        EXPECT_EQ(notBlack(), "") << "drawn whole";
        while (!name->GetText().IsEmpty()) {
            Key(platform::VK_BACK);
        }
        Key(9);
        Key(13);
    });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
}

// The island's idle animation and its panorama are missing from the archive: the idle
// animation's resource message (a missing picture only shows nothing), and the island goes on.
TEST_F(NavPaneTest, AMissingIslandResourceIsReportedAndTheIslandGoesOn) {
    const std::string folder = SampleWithout(
        "missing", [](const SOrbEntry &entry) { return entry.id == 210044 || entry.id == 200041; });
    LaunchAndSignIn(folder);
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    ASSERT_TRUE(AdvanceUntil([] { return !Pane()->IsPlayingMedia(1); }));
    Settle();
    ASSERT_FALSE(host_.GetMessageBoxes().empty());
    for (const std::string &box : host_.GetMessageBoxes()) {
        EXPECT_EQ(box, "Unable to find or load a resource!\nID: 210044, Type: 'ANIM'");
    }
    NavPane *pane = Pane();
    pane->HandleCommand(NavPane::kTurnDown, nullptr);
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 3);
    pane->HandleCommand(NavPane::kExit, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
}

// A damaged resource of each kind the island meets (its panorama, the sound of a turn, its idle
// animation, the letters of the child's name) is reported in one message, and the island still
// turns and ends.
struct DamagedResource {
    const char *kind;
    uint32_t type;
    int32_t id;
};

class NavPaneDamagedTest : public NavPaneTest,
                           public testing::WithParamInterface<DamagedResource> {};

TEST_P(NavPaneDamagedTest, IsReportedOnceAndTheIslandGoesOn) {
    const DamagedResource damaged = GetParam();
    const std::string folder =
        SampleEdited("damaged", [&damaged](const SOrbEntry &entry, std::vector<uint8_t> &bytes) {
            if (entry.type == damaged.type && entry.id == damaged.id) {
                // Cut short, with what is left scrambled.
                bytes.resize(std::min<size_t>(bytes.size(), 24));
                for (uint8_t &byte : bytes) {
                    byte = static_cast<uint8_t>(byte ^ 0x5A);
                }
            }
            return true;
        });
    LaunchAndSignIn(folder);
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    ASSERT_TRUE(AdvanceUntil([] { return Pane() != nullptr && !Pane()->IsPlayingMedia(1); }));
    NavPane *pane = Pane();
    pane->HandleCommand(NavPane::kTurnDown, nullptr);
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 3);
    Settle();
    window_.Invalidate(window_.GetClientRect());
    window_.Update();

    const std::vector<std::string> &boxes = host_.GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string("none") : boxes.back());
    EXPECT_NE(boxes.front().find(std::to_string(damaged.id)), std::string::npos) << boxes.front();
    ASSERT_TRUE(AdvanceUntil([&] { return app_->IsAdultSwitchAllowed() != 0; }));
    pane->HandleCommand(NavPane::kExit, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
}

INSTANTIATE_TEST_SUITE_P(EachKind, NavPaneDamagedTest,
                         testing::Values(DamagedResource{"picture", kPcxImageType, 200041},
                                         DamagedResource{"sound", kWaveSoundType, 230008},
                                         DamagedResource{"sequence", MakeFourCharCode("ANIM"),
                                                         210044},
                                         DamagedResource{"font", kPcxImageType, 200101}),
                         [](const testing::TestParamInfo<DamagedResource> &param) {
                             return std::string(param.param.kind);
                         });

// ---- AnimSync -------------------------------------------------------------------------------

class SyncListener : public XMsgListener<long> {
public:
    void ListenToMessage(long &message) override { heard.push_back(message); }
    std::vector<long> heard;
};

TEST_F(NavPaneTest, AnimSyncMakesUpMissedStepsAndFinishesTheWayAtOnce) {
    XAnimation a;
    XAnimation b;
    AnimSync sync(80, 0);
    SyncListener listener;
    sync.AddListener(&listener);
    sync.AddAnimation(&a, 20, 0);
    sync.AddAnimation(&b, 16, 1);
    EXPECT_TRUE(sync.IsSuspended());
    ASSERT_EQ(sync.Start(1, 2, 40), 1);
    EXPECT_EQ(sync.Start(1, 2, 40), 0) << "refused while running";
    host_.Advance(250); // three periods, whatever the polls
    sync.Fire();
    EXPECT_EQ(sync.GetRemainingSteps(), 37);
    EXPECT_EQ(a.GetPosition(), XPoint(60, 0));
    EXPECT_EQ(b.GetPosition(), XPoint(48, 6));
    sync.Finish();
    EXPECT_EQ(a.GetPosition(), XPoint(800, 0));
    EXPECT_EQ(b.GetPosition(), XPoint(640, 80));
    EXPECT_EQ(listener.heard, std::vector<long>{AnimSync::kDoneMessage});
    EXPECT_TRUE(sync.IsSuspended());
}

// A sync made to delete itself goes once its listeners heard 'DONE' (also when one finishes it
// again or deletes it meanwhile, or its maker deletes it early), and only it; one kept by its
// maker stays.
TEST_F(NavPaneTest, AnimSyncDeletesItselfWhenDoneOnlyWhenMadeTo) {
    enum class OnDone { kNothing, kFinishAgain, kDelete, kDeleteEarly };
    struct Case {
        const char *name;
        int32_t deleteWhenDone;
        OnDone onDone;
        int deletionsWhenDone;
    };
    const Case cases[] = {
        {"kept by its maker", 0, OnDone::kNothing, 0},
        {"deletes itself", 1, OnDone::kNothing, 1},
        {"finished again by a listener", 1, OnDone::kFinishAgain, 1},
        {"deleted by a listener", 1, OnDone::kDelete, 1},
        {"deleted before it is done", 1, OnDone::kDeleteEarly, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XAnimation a;
        int deletions = 0;
        // Owned here only while the case says so.
        std::unique_ptr<AnimSync> owned =
            std::make_unique<gametest::Watched<AnimSync>>(&deletions, 80, c.deleteWhenDone);
        AnimSync *sync = owned.get();
        if (c.deleteWhenDone != 0) {
            static_cast<void>(owned.release());
        }
        struct Listener : XMsgListener<long> {
            std::function<void()> react;
            int heard = 0;
            void ListenToMessage(long &) override {
                ++heard;
                react();
            }
        } listener;
        listener.react = [&] {
            if (c.onDone == OnDone::kFinishAgain) {
                sync->Finish();
            } else if (c.onDone == OnDone::kDelete) {
                std::unique_ptr<AnimSync>(sync).reset();
            }
        };
        sync->AddListener(&listener);
        sync->AddAnimation(&a, 2, 0);
        ASSERT_EQ(sync->Start(1, 0, 5), 1);
        if (c.onDone == OnDone::kDeleteEarly) {
            host_.Advance(200);
            std::unique_ptr<AnimSync>(sync).reset();
            EXPECT_EQ(deletions, 1);
        }
        host_.Advance(80 * 5 + 200); // the steps, then the firing that finishes
        EXPECT_EQ(deletions, c.deletionsWhenDone);
        if (c.onDone != OnDone::kDeleteEarly) {
            EXPECT_EQ(listener.heard, 1);
            EXPECT_EQ(a.GetPosition(), XPoint(10, 0));
        }
        owned.reset();
        EXPECT_EQ(deletions, 1) << "deleted once";
    }
}

// The island at rest asks the loop for no wake-up: with the idle animation stopped, nothing
// queued and the cursor still, only the ambient manager's next play is due, and none once its
// quiet time is over. A cursor that moves is polled at once, then the island rests again.
TEST_F(NavPaneTest, AStillIslandAsksForNoWakeUp) {
    NavPane *pane = nullptr;
    ASSERT_NO_FATAL_FAILURE(AnnOnTheIdleIsland(pane));
    EXPECT_LE(host_.GetWakeDelay(), 1000u) << "the idle animation moves";
    pane->HandleCommand(NavPane::kStopIdle, nullptr);
    host_.Advance(20);
    EXPECT_GT(host_.GetWakeDelay(), 1000u) << "only the ambient play waits";

    host_.Advance(FWAmbientAnimMgr::kQuietAfterMs + FWAmbientAnimMgr::kLongestMs);
    device_.Stop(kAllChannels);
    host_.Advance(20);
    EXPECT_EQ(host_.GetWakeDelay(), platform::LoopClient::kNothingDue);
    host_.ClearInvalidations();
    host_.Advance(10000);
    EXPECT_TRUE(host_.GetInvalidations().empty());
    EXPECT_EQ(host_.GetWakeDelay(), platform::LoopClient::kNothingDue);

    host_.SetMousePosition(5, 5);
    EXPECT_LE(host_.GetWakeDelay(), static_cast<uint32_t>(CMouseMoveTimer::kPeriodMs));
    host_.Advance(CMouseMoveTimer::kPeriodMs);
    EXPECT_EQ(host_.GetWakeDelay(), platform::LoopClient::kNothingDue);
}

} // namespace
