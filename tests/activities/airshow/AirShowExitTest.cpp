// Leaving the Air Show as a child does, with the mouse going through the host's loop: clicks
// that land while the game switches back to the island are dropped, so a double click on the
// Air Show's exit never reaches the island's exit, which ends the game.

#include "activities/airshow/AirShowModule.h"
#include "activities/airshow/AirShowPane.h"
#include "framework/core/XAppLoopClient.h"
#include "framework/core/XEvent.h"
#include "framework/core/XModule.h"
#include "framework/display/XWindow.h"
#include "game/FWButton.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/game/IslandGameScene.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The view's routing of the mouse to the framework window, on the headless host.
class MouseRoutingLoopClient : public XAppLoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &message) override {
        XWindow *window = GetWindow();
        switch (message.message) {
        case platform::WM_LBUTTONDOWN:
            window->MouseDown(XEvent::FromHostMessage(message, 1));
            return true;
        case platform::WM_LBUTTONUP:
            window->MouseUp(XEvent::FromHostMessage(message, 1));
            return true;
        case platform::WM_MOUSEMOVE:
            window->MouseMove(XEvent::FromHostMessage(message, 1));
            return true;
        default:
            return XAppLoopClient::DispatchMessage(message);
        }
    }
};

class AirShowExitTest : public gametest::IslandGameScene<FFarwindApp> {
protected:
    void SetUp() override {
        IslandGameScene::SetUp();
        routing_.SetWindow(&window_);
        host_.SetLoopClient(&routing_);
        previousMaker_ =
            FFarwindApp::SetModuleMaker(FFarwindApp::kAirShowModule, [](XWindow *w) -> XModule * {
                return new AirShowModule(w);
            });
    }
    void TearDown() override {
        IslandGameScene::TearDown();
        FFarwindApp::SetModuleMaker(FFarwindApp::kAirShowModule, previousMaker_);
    }

    static NavPane *Island() { return dynamic_cast<NavPane *>(GetCurrentPane()); }
    static AirShowPane *Air() {
        auto *module = dynamic_cast<AirShowModule *>(XApplication::GetCurrentModule());
        return module != nullptr ? module->GetPane() : nullptr;
    }
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void IntoTheAirShow() {
        SignInOnTheIsland();
        ASSERT_FALSE(HasFatalFailure());
        Island()->HandleCommand(NavPane::kTurnUp, nullptr);
        ASSERT_TRUE(AdvanceUntil([] {
            NavPane *pane = Island();
            return pane != nullptr && !pane->IsSliding() && pane->GetIdleAnim()->IsRunning() &&
                   pane->GetNextLocationButton() == nullptr;
        }));
        ASSERT_EQ(Island()->GetLocationButton()->GetCommand(), NavPane::kGoAirShow);
        Click(Centre(Island()->GetLocationButton()));
        // Its introduction over and the first problem's schedule up.
        const bool opened = AdvanceUntil([] {
            AirShowPane *pane = Air();
            return pane != nullptr && pane->GetOpenFlightLog() != nullptr &&
                   !pane->HasBusyCursor() && !pane->IsPlayingMedia(1);
        });
        for (const std::string &box : host_.GetMessageBoxes()) {
            ADD_FAILURE() << "message: " << box;
        }
        ASSERT_TRUE(opened);
        host_.Advance(500);
    }

    // Presses and releases at the given offsets from now, all at one point, as the window
    // system would deliver them.
    void ClicksAt(XPoint at, const std::vector<std::pair<uint32_t, uint32_t>> &pressRelease) {
        host_.SetMousePosition(at.x, at.y);
        const int32_t point =
            platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
        const uint32_t now = host_.Now();
        for (const auto &[press, release] : pressRelease) {
            host_.PostInputAt(now + press, platform::WM_LBUTTONDOWN, 1, point);
            host_.PostInputAt(now + release, platform::WM_LBUTTONUP, 0, point);
        }
    }

    MouseRoutingLoopClient routing_;
    FFarwindApp::ModuleMaker previousMaker_ = nullptr;
};

TEST_F(AirShowExitTest, ClicksDuringTheSwitchToTheIslandAreDropped) {
    ASSERT_NO_FATAL_FAILURE(IntoTheAirShow());
    FWButton *exit = Air()->GetButton(AirShowPane::kExit);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->IsVisible());
    // The island's exit sits where the Air Show's does: the second click would end the game.
    const XPoint at = Centre(exit);
    // A double click, 150 ms between the presses; then two more clicks while the switch runs.
    ClicksAt(at, {{0, 60}, {150, 210}, {300, 360}, {450, 510}});
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 5000));
    host_.Advance(3000);
    EXPECT_TRUE(host_.IsRunning()) << "the game ended";
    ASSERT_EQ(Current(), FFarwindApp::kIslandModule);
    ASSERT_NE(Island(), nullptr);
    EXPECT_EQ(Island()->GetGoodbyeAnim(), nullptr) << "the island says goodbye";
    EXPECT_TRUE(Island()->GetExitButton()->IsVisible());

    // Once the island shows, a click on its exit is the child's own: the goodbye plays.
    ClicksAt(Centre(Island()->GetExitButton()), {{0, 60}});
    host_.Advance(200);
    EXPECT_NE(Island()->GetGoodbyeAnim(), nullptr);
}

} // namespace
