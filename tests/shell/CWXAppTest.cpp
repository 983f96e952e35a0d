// The host application's loop duties on the headless host: sound service cadence active and
// inactive, activation handed to the device, module switches the factory cannot make.

#include "shell/CWXApp.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XTimer.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/sound/CNoSound.h"
#include "platform/HeadlessHost.h"
#include "resources/ProgramResources.h"
#include "tests/framework/core/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class CountingDevice : public CNoSound {
public:
    int32_t Service() override {
        ++services;
        return CNoSound::Service();
    }
    int32_t Activate(int32_t active) override {
        activations.push_back(active);
        return 0;
    }
    int32_t IsWindingDown() override { return windingDown; }
    int services = 0;
    int32_t windingDown = 0;
    std::vector<int32_t> activations;
};

class CWXAppTest : public testing::Test {
protected:
    CWXAppTest() {
        device_ = new CountingDevice;
        app_.SetSoundDevice(device_);
        host_.SetLoopClient(&app_);
    }
    ~CWXAppTest() override { host_.SetLoopClient(nullptr); }

    platform::HeadlessHost host_;
    CWXApp app_{nullptr};
    CountingDevice *device_ = nullptr;
};

TEST_F(CWXAppTest, SoundIsServicedOnceOver50MsHavePassedActiveOrNot) {
    for (const bool active : {true, false}) {
        host_.SetActive(active);
        host_.RunPending();
        const int before = device_->services;
        host_.Advance(500);
        // Ticks every 10 ms, serviced when more than 50 ms passed: every 60 ms.
        EXPECT_GE(device_->services - before, 8) << "active " << active;
        EXPECT_LE(device_->services - before, 9) << "active " << active;
    }
}

TEST_F(CWXAppTest, InactiveTheLoopRunsNoIdle) {
    host_.SetActive(false);
    host_.PostMessage(platform::WM_KEYDOWN, 0x41, 0);
    host_.Advance(100);
    EXPECT_FALSE(host_.IsIdle());
    host_.SetActive(true);
    host_.Advance(10);
    EXPECT_TRUE(host_.IsIdle());
}

TEST_F(CWXAppTest, InactiveNoTimerIsPolledButTheSoundGoesOn) {
    struct Counting : XTimer {
        Counting() : XTimer(10) {}
        void Fire() override { ++fired; }
        int fired = 0;
    } timer;
    host_.Advance(100);
    EXPECT_GE(timer.fired, 9) << "active, every tick polls";
    host_.SetActive(false);
    timer.fired = 0;
    const int services = device_->services;
    host_.Advance(300);
    EXPECT_EQ(timer.fired, 0);
    EXPECT_GE(device_->services - services, 4);
}

// A continuous tracker held with the mouse standing still is polled at the cursor every tick;
// without the capture nothing polls it.
TEST_F(CWXAppTest, AHeldTrackerIsPolledWhileTheMouseStandsStill) {
    struct Held : XPane {
        explicit Held(XPane *parent) : XPane(0, parent, {10, 10, 60, 60}) {}
        int HandleMouseDown(const XEvent &) override {
            new XTracker(this, true);
            return 1;
        }
        void TrackMove(XTracker &, const XEvent &event) override {
            ++moves;
            last = event.GetWhere();
        }
        int moves = 0;
        XPoint last;
    };
    XWindow window;
    app_.SetWindow(&window);
    XTopPane top(MakeFourCharCode("TopP"), &window, {0, 0, 640, 480});
    auto *pane = new Held(&top);
    host_.SetMousePosition(20, 30);
    XEvent press = XEvent::FromHostMessage(
        {platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(20, 30), host_.Now()}, 1);
    window.MouseDown(press);
    ASSERT_TRUE(host_.HasCapture());
    host_.Advance(100);
    EXPECT_GE(pane->moves, 9);
    EXPECT_EQ(pane->last, XPoint(10, 20)) << "the cursor, in the pane's coordinates";
    host_.ReleaseCapture();
    const int moves = pane->moves;
    host_.Advance(100);
    EXPECT_EQ(pane->moves, moves);
    delete XTracker::GetCurrent();
    app_.SetWindow(nullptr);
}

// An output running down to rest after its last sound keeps the device's service due, so the
// service that puts it to sleep comes; a device at rest lets the loop sleep.
TEST_F(CWXAppTest, ADeviceWindingDownKeepsItsServiceDue) {
    host_.Advance(200);
    EXPECT_GT(app_.GetWakeDelay(), CWXApp::kSoundServiceMs + 1) << "at rest";
    device_->windingDown = 1;
    EXPECT_LE(app_.GetWakeDelay(), CWXApp::kSoundServiceMs + 1);
    device_->windingDown = 0;
    host_.Advance(200);
    EXPECT_GT(app_.GetWakeDelay(), CWXApp::kSoundServiceMs + 1);
}

TEST_F(CWXAppTest, ActivationSuspendsAndResumesTheDevice) {
    SetSoundActive(nullptr, 1); // the program starts active
    host_.SetActive(false);
    host_.SetActive(true);
    EXPECT_EQ(device_->activations, (std::vector<int32_t>{0, 1}));
}

TEST_F(CWXAppTest, ASwitchWithoutAnApplicationChangesNothing) {
    host_.PostMessage(platform::WM_SWITCHMODULE, 0, 424242);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning());
    EXPECT_TRUE(host_.GetReportedExceptions().empty());
}

class CWXAppStartTest : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        previous_ = SetProgramResources(&tables_);
    }
    void TearDown() override {
        SetProgramResources(previous_);
        PrefsTest::TearDown();
    }

    resources::ProgramResources tables_;
    MProgramResources *previous_ = nullptr;
};

// The memory cap and floor are kept in the settings: a missing one with its default, a present
// one as it is.
TEST_F(CWXAppStartTest, StartingKeepsTheMemoryCapAndFloor) {
    constexpr uint32_t kSpecial = 30013;
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    GetAppPrefs().SetLongPref(kSpecial, 31016, 4000000);
    platform::HeadlessHost host;
    CWXApp app(nullptr);
    host.SetLoopClient(&app);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(GetAppPrefs().GetIntPref(kSpecial, 31015, 0, kMin, kMax), 12582912);
    EXPECT_EQ(GetAppPrefs().GetIntPref(kSpecial, 31016, 0, kMin, kMax), 4000000);
    app.ExitInstance();
    host.SetLoopClient(nullptr);
}

// A person who edits the cap, the floor or the pool's ceiling changes the memory budget; the
// limits go with the program.
TEST_F(CWXAppStartTest, TheMemoryCapFloorAndPoolCeilingLimitTheBudget) {
    constexpr uint32_t kSpecial = 30013;
    XMemoryBudget &budget = XMemoryBudget::Global();
    budget.Free(budget.Allocate(1));
    const uint64_t sized = XMemoryBudget::ChooseBudget(budget.GetMemoryFigure());
    const struct {
        int32_t cap, floor;
        uint64_t ceiling, budget;
    } cases[] = {
        {4000000, 1000000, 0, 4000000},
        {-1, 30000000, 0, 30000000},
        {0, 0, 0, sized},
        {40000000, 30000000, 25000000, 25000000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cap << " " << c.floor << " " << c.ceiling);
        GetAppPrefs().SetLongPref(kSpecial, 31015, c.cap);
        GetAppPrefs().SetLongPref(kSpecial, 31016, c.floor);
        platform::HeadlessHost host;
        CWXApp app(nullptr);
        app.SetPoolCeiling(c.ceiling);
        host.SetLoopClient(&app);
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(budget.GetBudget(), c.budget);
        app.ExitInstance();
        host.SetLoopClient(nullptr);
        EXPECT_EQ(budget.GetBudget(), sized);
    }
}

} // namespace
