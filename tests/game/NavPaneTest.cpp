// The island hub on the sample archive, headless: the title and introduction, the sign-in, the
// island's buttons, the turns and slides, the way back from an activity and the exit.

#include "game/NavPane.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XPaneDialog.h"
#include "framework/media/XOrbFetcher.h"
#include "game/AnimSync.h"
#include "game/ChooseUserDialog.h"
#include "game/FWButton.h"
#include "game/HotButton.h"
#include "game/NavModule.h"
#include "game/NavStick.h"
#include "game/StagedAnim.h"
#include "game/TiledAnim.h"
#include "platform/Messages.h"
#include "text/CToolTipManager.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include "tests/game/GameSceneSupport.h"
#include "tests/game/IslandTestSupport.h"
#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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

class NavPaneTest : public gametest::GameScene {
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
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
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
    // A child known to the game who has seen the full introduction.
    void KnownChild(const char *name) {
        SignIn(name);
        GetUserPrefs().SetLongPref(3100, 3112, 0);
        CAdultPrefs().SetLastUser(XString(name));
    }
    // From the launch to the island with the named child signed in (the first of the list when
    // the name is empty); the introduction is skipped with a press.
    void ToTheIsland(int32_t &result) {
        Launch();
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
    // Waits for a turn's transition and slide to end.
    bool SlideOver() {
        return AdvanceUntil([] {
            NavPane *pane = Pane();
            return pane != nullptr && pane->GetSlideDriver() == nullptr && !pane->IsSliding() &&
                   pane->GetNextLocationButton() == nullptr;
        });
    }

    islandtest::LoggingDevice device_;
    std::unique_ptr<XSoundServices> sounds_;
    std::unique_ptr<CountingApp> app_;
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
}

TEST_F(NavPaneTest, AKnownChildIsGreetedAndTheIdleAnimationPlays) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
    EXPECT_TRUE(Played(820043));
    EXPECT_TRUE(Played(720116)) << "no open clue: the greeting for a closed mystery";
    EXPECT_EQ(GetKidTracker()->GetCurrentUserName(), XString("Ann"));
    EXPECT_EQ(pane->GetAnimationLayer()->GetHitTestFloor() < 10, true);
    EXPECT_EQ(app_->IsAdultSwitchAllowed(), 1);
    EXPECT_EQ(GetUserPrefs().GetBoolPref(3100, 3112, 1), 0);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
}

TEST_F(NavPaneTest, ACancelledSignInLeavesEveryButtonPressable) {
    CreateKidTracker(1);
    KnownChild("Ann");
    int32_t result = 0;
    ToTheIsland(result);
    NavPane *pane = Pane();
    ASSERT_TRUE(AdvanceUntil([&] { return pane->GetIdleAnim()->IsRunning(); }, 5000));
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
    Mouse(platform::WM_MOUSEMOVE, Centre(pane->GetLocationButton()));
    EXPECT_NE(GetCurrentCursor(), 1135u) << "moves are ignored before the sign-in";

    host_.ScriptModal([this] { Key(13); });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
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
}

// The sample archive without any 'ANIM' or 'MSR ': the island still opens, signs in, turns and
// ends.
TEST_F(NavPaneTest, WithoutItsAnimationsAndMediaTheIslandStillWorks) {
    {
        XOrbFetcher sample(XFileSpec(XString(gametest::SampleArchive().c_str())));
        orb::OrbArchiveWriter writer;
        for (int32_t i = 0; i < sample.GetEntryCount(); ++i) {
            const SOrbEntry &entry = sample.GetEntryAt(i);
            if (entry.type == MakeFourCharCode("ANIM") || entry.type == MakeFourCharCode("MSR ")) {
                continue;
            }
            std::vector<uint8_t> bytes(static_cast<size_t>(entry.size));
            sample.LoadResource(entry.type, entry.id, bytes.data());
            writer.Add(entry.type, entry.id, std::move(bytes));
        }
        std::filesystem::create_directories(tempDir_.Path() / "bare");
        writer.Write(tempDir_.File("bare/Harrowme.ORB"));
    }
    CreateKidTracker(1);
    KnownChild("Ann");
    // Without an introduction the sign-in comes at once.
    host_.ScriptModal([this] { Key(13); });
    app_ = std::make_unique<CountingApp>(XDirSpec(XString(tempDir_.File("bare").c_str())));
    app_->Launch();
    host_.RunPending();
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    NavPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    pane->HandleCommand(NavPane::kTurnUp, nullptr);
    ASSERT_TRUE(SlideOver());
    EXPECT_EQ(pane->GetFacing(), 1);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->IsAdultSwitchAllowed() != 0; }));
    pane->HandleCommand(NavPane::kExit, nullptr);
    ASSERT_TRUE(AdvanceUntil([&] { return app_->quits != 0; }));
}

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

} // namespace
