/*
 * Runs the scan manager, which moves a pointer from target to target on a timer and lets a switch
 * press, either space or a mouse button, select the current one. The fixture launches an
 * application that makes the manager, attaches it to the scene's window and registers three
 * sprites as targets. Time passes only through the host's clock, and a step happens only when the
 * timers are polled, so each test decides when the scan moves. Listeners and logging targets
 * record what the manager reports and presses.
 */
#include "framework/controls/XScanMgr.h"
#include "framework/controls/CRepeaterAnimButton.h"
#include "framework/controls/XPushButton.h"
#include "framework/controls/XScanPointRef.h"
#include "framework/controls/XScanPointer.h"
#include "framework/controls/XScanSequenceAnimationRef.h"
#include "framework/core/XTimerMgr.h"
#include "framework/display/XSequenceAnimation.h"
#include "framework/display/XTracker.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "tests/framework/controls/ControlTestSupport.h"
#include "tests/support/TestApplication.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace controltest;

class StateLog : public XScanMgr::MStateChangeListener {
public:
    void StateChanged(int32_t oldState, int32_t newState) override {
        // Stores each change as "old>new". In these tests 0 is idle, 1 is scanning and 2 is
        // stopped, so "1>2" is a scan being stopped.
        changes.push_back(std::to_string(oldState) + ">" + std::to_string(newState));
    }
    std::vector<std::string> changes;
};

class SelectLog : public XScanMgr::MSelectListener {
public:
    void Selected(const XEvent &) override { ++presses; }
    int presses = 0;
};

class CountedRepeater : public CRepeaterAnimButton {
public:
    using CRepeaterAnimButton::CRepeaterAnimButton;
    // The repeater may report other codes as well; only the click is counted.
    void Notify(int32_t code) override { clicks += code == kAnimControlClicked ? 1 : 0; }
    int clicks = 0;
};

class CommandPane : public XPane {
public:
    using XPane::XPane;
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

// A sequence animation that notes where each press reached it.
class PressedSequence : public XSequenceAnimation {
public:
    using XSequenceAnimation::XSequenceAnimation;
    // Returns true to say that the press was taken, and does not call the base class, so nothing
    // but the note results from it.
    bool DispatchMouseDown(const XEvent &event) override {
        presses.push_back(event.GetWhere());
        return true;
    }
    std::vector<XPoint> presses;
};

class XScanMgrTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        // The maker is shared by the whole process. The call hands back the previous one, which
        // TearDown restores so that later tests are not affected.
        previousMaker_ = XApplication::SetScanMgrMaker(nullptr);
        // The order matters: the maker is installed before the launch, and the manager is fetched
        // only after it.
        XScanMgr::Install();
        app_.Launch();
        scan_ = XScanMgr::Get();
        ASSERT_NE(scan_, nullptr);
        scan_->AttachWindow(&window_);
        scan_->AddStateListener(&states_);
        scan_->AddSelectListener(&selects_);
        log_.clear();
        first_ = new LoggingSprite("first", layers_.animation, kSmallSpriteId, {10, 10}, 1, &log_);
        second_ =
            new LoggingSprite("second", layers_.animation, kSmallSpriteId, {30, 10}, 1, &log_);
        third_ = new LoggingSprite("third", layers_.animation, kSmallSpriteId, {50, 10}, 1, &log_);
        // Targets are scanned in the order in which they are added, so the tests can rely on
        // first, second, third.
        for (XAnimation *animation : {first_, second_, third_}) {
            scan_->AddRef(XScanRefHandle(animation));
        }
    }
    void TearDown() override {
        // The scan is ended while the manager is still in use; scan_ is not touched again once the
        // application has finished.
        scan_->SetState(XScanMgr::kIdle);
        app_.Finish();
        XApplication::SetScanMgrMaker(previousMaker_);
        ControlScene::TearDown();
    }

    // One interval later, with the timers polled.
    void Step() {
        // The period is asked for at each step, so the wait follows the interval that is in force.
        host_.Wait(static_cast<uint32_t>(scan_->GetPeriod()));
        PollAllTimerManagers();
    }
    XPoint Pointer() const { return scan_->GetPointer()->GetPosition(); }
    // Where the pointer shows a 10 x 10 sprite at (x, y): centred across, two thirds down.
    static XPoint Expected(int32_t x, int32_t y) {
        // For a sprite at (10, 10) this gives ((10 + 10 + 10) / 2, (10 + 2 * 20) / 3) = (15, 16),
        // with the fraction dropped as in integer division.
        return XPoint((x + x + 10) / 2, (y + 2 * (y + 10)) / 3);
    }
    // The key goes in through the window and not straight to the manager, so AttachWindow() is
    // tested as well.
    void PressSpace() { window_.KeyDown(Key(' ')); }

    testsupport::TestApplication app_;
    XApplication::ScanMgrMaker previousMaker_ = nullptr;
    XScanMgr *scan_ = nullptr;
    StateLog states_;
    SelectLog selects_;
    std::vector<std::string> log_;
    LoggingSprite *first_ = nullptr;
    LoggingSprite *second_ = nullptr;
    LoggingSprite *third_ = nullptr;
};

TEST_F(XScanMgrTest, PointerStepsRoundRobinOverTheScannableTargets) {
    // The hidden sprite stays in the list of targets and is passed over when the scan steps, so
    // the pointer goes from x = 10 to x = 50 and wraps round.
    second_->SetVisible(false);
    scan_->SetState(XScanMgr::kScanning);
    EXPECT_EQ(states_.changes, std::vector<std::string>{"0>1"});
    EXPECT_LT(host_.GetCursorCount(), 0); // the system cursor hides while scanning

    PollAllTimerManagers(); // due at once
    EXPECT_EQ(Pointer(), Expected(10, 10));
    EXPECT_TRUE(scan_->GetPointer()->IsVisible());
    Step();
    EXPECT_EQ(Pointer(), Expected(50, 10));
    Step();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    // Nothing happens between intervals.
    host_.Wait(500);
    PollAllTimerManagers();
    EXPECT_EQ(Pointer(), Expected(10, 10));

    // With no target scannable the pointer stays.
    first_->SetActive(false);
    third_->SetVisible(false);
    Step();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    EXPECT_TRUE(log_.empty() || log_.back().find("takes") == std::string::npos);
}

// A sequence animation has no bounds of its own: the pointer shows it at its tracks, and the
// switch press reaches it there; hidden, it is passed over like any animation.
TEST_F(XScanMgrTest, ASequenceAnimationIsShownAndPressedAtItsTracks) {
    scan_->ClearRefs();
    auto *sequence = new PressedSequence(layers_.animation, 2);
    sequence->GetTrack(0)->SetSpriteIDAndMoveTo(kSmallSpriteId, {60, 30});
    sequence->GetTrack(1)->SetSpriteIDAndMoveTo(kSmallSpriteId, {40, 30});
    XRect tracks;
    sequence->GetTracksBounds(tracks);
    // Each track shows a 10 x 10 sprite, at (60, 30) and (40, 30), so together they span (40, 30)
    // to (70, 40).
    ASSERT_EQ(tracks, XRect(40, 30, 70, 40));
    scan_->AddRef(XScanRefHandle(first_));
    scan_->AddRef(XScanRefHandle(sequence));
    // A handle made from a sequence animation must hold the kind of reference that measures the
    // tracks.
    EXPECT_NE(dynamic_cast<XScanSequenceAnimationRef *>(
                  XScanRefHandle(static_cast<XSequenceAnimation *>(sequence)).Get()),
              nullptr);

    scan_->SetState(XScanMgr::kScanning);
    PollAllTimerManagers();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    Step();
    // (40 + 70) / 2 = 55 and (30 + 2 * 40) / 3 = 36. The press below has to arrive at this same
    // point.
    EXPECT_EQ(Pointer(), XPoint(55, 36)) << "centred across the tracks, two thirds down";
    PressSpace();
    EXPECT_EQ(sequence->presses, std::vector<XPoint>{XPoint(55, 36)});

    sequence->SetVisible(false);
    // The press ended the cycle, so this poll starts again at the first target. The steps after it
    // find the sequence hidden and come back to the same sprite.
    PollAllTimerManagers();
    Step();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    Step();
    EXPECT_EQ(Pointer(), Expected(10, 10));
}

TEST_F(XScanMgrTest, SpaceSelectsTheCurrentTargetOnceThenRescansFromTheFirst) {
    scan_->SetState(XScanMgr::kScanning);
    PollAllTimerManagers();
    Step();
    EXPECT_EQ(Pointer(), Expected(30, 10));
    log_.clear();

    PressSpace();
    EXPECT_EQ(log_, std::vector<std::string>{"second takes"});
    EXPECT_FALSE(scan_->GetPointer()->IsVisible());
    // A selection leaves no current target until the scan starts again, so a second press before
    // the next poll has nothing to select.
    EXPECT_TRUE(scan_->GetCurrentRef().IsEmpty());
    // The scan starts again from the first target at the next poll.
    PollAllTimerManagers();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    EXPECT_EQ(log_.size(), 1u);

    // A mouse press anywhere is a switch press too: it never reaches the panes.
    window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, {55, 15}));
    window_.MouseUp(Mouse(platform::WM_LBUTTONUP, {55, 15}));
    EXPECT_EQ(log_, (std::vector<std::string>{"second takes", "first takes"}));
}

TEST_F(XScanMgrTest, ControlAltSTogglesScanningOnlyOnceStarted) {
    XEvent toggle = Key('s', true, true).KeyForm();
    // The key is taken even while idle, so it goes no further, but it does not start a scan. The
    // recorded changes below hold no entry for it.
    EXPECT_EQ(scan_->HandleKey(toggle), 1);
    EXPECT_EQ(scan_->GetState(), XScanMgr::kIdle);
    EXPECT_EQ(scan_->HandleKey(Key(' ').KeyForm()), 0); // space outside scanning is not taken

    scan_->SetState(XScanMgr::kScanning);
    // Both cases of the letter toggle. Stopping brings the cursor count back to 0, which undoes
    // the hiding done when the scan started.
    EXPECT_EQ(window_.KeyDown(Key('S', true, true)), 1);
    EXPECT_EQ(scan_->GetState(), XScanMgr::kStopped);
    EXPECT_EQ(host_.GetCursorCount(), 0);
    EXPECT_TRUE(scan_->IsSuspended());
    EXPECT_EQ(window_.KeyDown(Key('s', true, true)), 1);
    EXPECT_EQ(scan_->GetState(), XScanMgr::kScanning);
    EXPECT_EQ(states_.changes, (std::vector<std::string>{"0>1", "1>2", "2>1"}));

    // An interval of 0 stops; so does a step with no targets.
    scan_->SetInterval(0);
    EXPECT_EQ(scan_->GetState(), XScanMgr::kStopped);
    // The interval is set back to a nonzero value first, so the stop checked at the end comes from
    // the empty list and not from the 0.
    scan_->SetInterval(500);
    scan_->SetState(XScanMgr::kScanning);
    scan_->ClearRefs();
    PollAllTimerManagers();
    EXPECT_EQ(scan_->GetState(), XScanMgr::kStopped);
}

TEST_F(XScanMgrTest, SwitchActivatedProgressionWaitsForAPressEachCycle) {
    scan_->SetSwitchActivated(1);
    scan_->SetState(XScanMgr::kScanning);
    EXPECT_TRUE(scan_->IsWaiting());
    // A full period passes and still no target becomes current: in this mode time alone does not
    // begin a cycle.
    Step();
    EXPECT_TRUE(scan_->GetCurrentRef().IsEmpty());

    PressSpace(); // only starts the cycle
    EXPECT_TRUE(log_.empty());
    PollAllTimerManagers();
    EXPECT_EQ(Pointer(), Expected(10, 10));
    PressSpace();
    EXPECT_EQ(log_, std::vector<std::string>{"first takes"});
    // The selection ends the cycle and the manager waits for a press again, where the timed mode
    // would rescan at the next poll.
    EXPECT_TRUE(scan_->IsWaiting());
    EXPECT_FALSE(scan_->GetPointer()->IsVisible());
    Step();
    EXPECT_FALSE(scan_->GetPointer()->IsVisible());
}

TEST_F(XScanMgrTest, ATargetThatDoesNotRescanLeavesLaterPressesToTheListeners) {
    // The test keeps its own handle so that it can change the target's options and later name it
    // to RemoveRef().
    XScanRefHandle keep(new XScanPointRef({70, 40}));
    keep->SetRescans(0);
    keep->SetHidesPointer(0);
    scan_->ClearRefs();
    scan_->AddRef(keep);
    scan_->SetState(XScanMgr::kScanning);
    PollAllTimerManagers();
    // A point target is shown exactly at its point; the rule of centre and two thirds down applies
    // to things with bounds.
    EXPECT_EQ(Pointer(), XPoint(70, 40));

    PressSpace();
    // The first press goes to the target and not to the listeners. As the target does not rescan,
    // the manager is then suspended, and the next two presses reach the listeners instead.
    EXPECT_EQ(selects_.presses, 0);
    EXPECT_TRUE(scan_->GetPointer()->IsVisible());
    EXPECT_TRUE(scan_->IsSuspended());
    PressSpace();
    PressSpace();
    EXPECT_EQ(selects_.presses, 2);

    // Removing the current target empties it.
    scan_->RemoveRef(keep);
    EXPECT_TRUE(scan_->GetCurrentRef().IsEmpty());
    EXPECT_EQ(scan_->GetRefCount(), 0);
}

TEST_F(XScanMgrTest, SelectingControlsClicksThemOnceWithoutTracking) {
    auto *arrow = new CountedRepeater(kStripId(3), 3, XPoint(), layers_.animation, 400, 400);
    arrow->MoveTo({70, 40});
    auto *panel = new CommandPane(MakeFourCharCode("panl"), &top_, XRect(0, 60, 40, 80));
    auto *ok = new XPushButton(MakeFourCharCode("OK  "), panel, {5, 5}, kStripId(3), 3);
    scan_->ClearRefs();
    // The casts name the base class from which each handle is made: one target is an animation,
    // the other a pane.
    scan_->AddRef(XScanRefHandle(static_cast<XAnimation *>(arrow)));
    scan_->AddRef(XScanRefHandle(static_cast<XBasicPane *>(ok)));
    scan_->SetState(XScanMgr::kScanning);

    PollAllTimerManagers();
    PressSpace();
    EXPECT_EQ(arrow->clicks, 1);
    // No tracker is left behind, so the click was complete at once and does not wait for a release
    // that a switch never sends.
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);

    PollAllTimerManagers(); // rescanned: the arrow again
    Step();
    // The pane's point is in window coordinates: (0 + 5 + 5, 60 + 5 + 6).
    EXPECT_EQ(Pointer(), XPoint(10, 71));
    PressSpace();
    EXPECT_EQ(panel->commands,
              std::vector<int32_t>{static_cast<int32_t>(MakeFourCharCode("OK  "))});
    // The push button has sprung back, as it does after a mouse click.
    EXPECT_EQ(ok->GetValue(), 0);
    EXPECT_EQ(XBaseTracker::GetCurrentTracker(), nullptr);
}

TEST_F(XScanMgrTest, PointerIsComposedOverThePixelsBeneathIt) {
    pane_->SetID(MakeFourCharCode("PixM"));
    scan_->SetPointerPictureID(kStripId(1)); // 10 x 10 of 50, its top-left pixel transparent
    scan_->ClearRefs();
    scan_->AddRef(XScanRefHandle(new XScanPointRef({20, 20})));
    host_.ClearInvalidations();
    scan_->SetState(XScanMgr::kScanning);
    PollAllTimerManagers();
    ASSERT_FALSE(host_.GetInvalidations().empty());

    XPixelMap target(XSize(120, 80));
    XPixelMapDrawer drawer(target);
    // The background must not be 0 here, or the corner check below could not tell a copied pixel
    // from an empty one.
    ASSERT_NE(pixeltest::PixelAt(Screen(), 12, 16), 0); // the composed background
    scan_->DrawPointer(drawer, nullptr);
    // The transparent corner shows the screen buffer beneath (window (20, 20) is the pane's
    // (12, 16)); the rest is the picture.
    EXPECT_EQ(pixeltest::PixelAt(target, 20, 20), pixeltest::PixelAt(Screen(), 12, 16));
    EXPECT_EQ(pixeltest::PixelAt(target, 21, 20), 50);
    // The picture's top-left corner lies on the target point (20, 20), so (29, 29) is the last
    // pixel of its 10 x 10.
    EXPECT_EQ(pixeltest::PixelAt(target, 29, 29), 50);
}

} // namespace
