// Mouse and keys from Qt to the panes, offscreen: through the scale, through the loop client,
// captured, double clicks, modal dialogs, the scanning manager and the key table.

#include "framework/core/FourCharCode.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XPaneDialog.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/PaletteDisplay.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtInput.h"
#include "shell/CWMainFrame.h"
#include "shell/CWXApp.h"
#include "shell/FrameBackground.h"
#include "tests/support/PaneLog.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> &gLog = testsupport::PaneLog();
// Presses log with the click count, and each press is tracked.
using LogPane = testsupport::LoggingPane;
using KeyTarget = testsupport::LoggingKeyTarget;

class PlainDialog : public XPaneDialog {
public:
    PlainDialog(XPane *parent, const XRect &bounds)
        : XPaneDialog(MakeFourCharCode("Dlog"), parent, bounds) {}
    void DrawContent(XDrawer &, const XRect *) override {}
};

// Takes the key with code 'Q' and nothing else.
struct QScanMgr : MScanMgr {
    void StopScanning() override {}
    void AttachWindow(XWindow *) override {}
    int HandleKey(const XEvent &event) override {
        if (event.GetKeyCode() == 'Q') {
            gLog.emplace_back("scanner took Q");
            return 1;
        }
        return 0;
    }
};

// The frame at 2x in 1920 x 1080 with two panes: left (30,30)-(100,100), right (200,30)-(300,100).
class CWXViewTest : public ::testing::Test {
protected:
    CWXViewTest() {
        testsupport::EnsureQtApp();
        gLog.clear();
        host_.SetLoopClient(&app_);
        frame_ = std::make_unique<CWMainFrame>(&host_, &app_, false, true, true);
        frame_->show();
        frame_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
        // The frame's client area, around the view, is 1920 x 1080.
        frame_->resize(1920, 1080);
        Settle();
        frame_->resize(frame_->size() + QSize(1920, 1080) - frame_->GetBackground()->size());
        Settle();
        EXPECT_EQ(frame_->GetBackground()->size(), QSize(1920, 1080));
        window_ = frame_->GetFrameworkWindow();
        top_ = std::make_unique<XTopPane>(MakeFourCharCode("TopP"), window_, XRect(0, 0, 640, 480));
        left_ = new LogPane("left", top_.get(), {30, 30, 100, 100});
        right_ = new LogPane("right", top_.get(), {200, 30, 300, 100});
    }
    ~CWXViewTest() override {
        if (XTracker *tracker = XTracker::GetCurrent()) {
            delete tracker;
        }
        top_.reset();
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(1, 1)); // no button left down
        frame_.reset();
        host_.SetLoopClient(nullptr);
    }

    QWindow *Window() const { return frame_->windowHandle(); }
    // A point of the frame's client area (the background) in the top-level window.
    QPoint At(int x, int y) const {
        return frame_->GetBackground()->mapTo(frame_.get(), QPoint(x, y));
    }
    // A point of the game's screen at 2x.
    QPoint Screen(int x, int y) const { return At(320 + 2 * x, 60 + 2 * y); }
    // Lets the loop handle what Qt handed over.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    void Click(const QPoint &p) {
        QTest::mouseClick(Window(), Qt::LeftButton, {}, p);
        Settle();
    }

    platform::qt::QtHost host_;
    CWXApp app_{nullptr};
    std::unique_ptr<CWMainFrame> frame_;
    XWindow *window_ = nullptr;
    std::unique_ptr<XTopPane> top_;
    LogPane *left_ = nullptr;
    LogPane *right_ = nullptr;
};

TEST_F(CWXViewTest, AClickArrivesThroughTheScaleAndTheReleaseEndsItsTracker) {
    ASSERT_EQ(frame_->GetView()->GetFactor(), 2);
    Click(At(421, 161)); // (421 - 320) / 2, (161 - 60) / 2 rounded down
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 20,20 x1", "left end 20,20"}));
    EXPECT_FALSE(host_.HasCapture());
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
}

TEST_F(CWXViewTest, PressDoubleClickAndReleaseGiveCountsOneAndTwo) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Screen(40, 40));
    Settle();
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 10,10 x1", "left end 10,10",
                                              "left down 10,10 x2", "left end 10,10"}));

    // With double clicks off, the second press is a press.
    gLog.clear();
    frame_->GetView()->SetDoubleClicks(false);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Screen(40, 40));
    Settle();
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 10,10 x1", "left end 10,10",
                                              "left down 10,10 x1", "left end 10,10"}));
}

TEST_F(CWXViewTest, AReleaseCountsOnlyWhileCaptured) {
    platform::HostMessage release{platform::WM_LBUTTONUP, 0, platform::MakePointParam(40, 40), 0};
    new XTracker(left_);
    EXPECT_TRUE(app_.DispatchMessage(release));
    EXPECT_TRUE(gLog.empty()) << "no capture, no release";
    delete XTracker::GetCurrent();
}

TEST_F(CWXViewTest, WhileCapturedMovesAndTheReleaseOutsideTheViewReachTheTracker) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, Screen(40, 40));
    Settle();
    ASSERT_TRUE(host_.HasCapture());
    // Over the tile, left of and above the view: negative screen points, rounded down.
    QTest::mouseMove(Window(), At(301, 41));
    Settle();
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(301, 41));
    Settle();
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 10,10 x1", "left track -40,-40",
                                              "left end -40,-40"}));
    EXPECT_FALSE(host_.HasCapture());

    // Uncaptured, a press on the tile reaches nothing.
    gLog.clear();
    Click(At(10, 10));
    EXPECT_TRUE(gLog.empty());
}

TEST_F(CWXViewTest, ADoubleClickOnAnotherPaneThanTheFirstPressCountsOne) {
    Click(Screen(40, 40));
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, Screen(210, 40));
    Settle();
    ASSERT_GE(gLog.size(), 4u);
    EXPECT_EQ(gLog[2], "right down 10,10 x1") << "the press before the double click";

    // The first pane died; a pane made where it was takes no double click of it.
    gLog.clear();
    window_->MouseDown(XEvent::FromHostMessage(
        {platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(40, 40), 0}, 1));
    window_->MouseUp(XEvent::FromHostMessage(
        {platform::WM_LBUTTONUP, 0, platform::MakePointParam(40, 40), 0}, 1));
    delete left_;
    left_ = new LogPane("new", top_.get(), {30, 30, 100, 100});
    window_->MouseDown(XEvent::FromHostMessage(
        {platform::WM_LBUTTONDBLCLK, 0, platform::MakePointParam(40, 40), 0}, 2));
    EXPECT_EQ(gLog.back(), "new down 10,10 x1");
    window_->MouseUp(XEvent::FromHostMessage(
        {platform::WM_LBUTTONUP, 0, platform::MakePointParam(40, 40), 0}, 1));
}

TEST_F(CWXViewTest, AModalPaneDialogBeepsOnceForAClickOutsideIt) {
    auto *dialog = new PlainDialog(top_.get(), XRect(400, 300, 500, 400));
    // The click comes while the dialog's own loop runs, which the cancel command ends.
    QTimer::singleShot(0, frame_.get(), [&] {
        Click(Screen(40, 40));
        dialog->HandleCommand(dialog->GetCancelCommand(), nullptr);
    });
    dialog->RunModal();
    EXPECT_EQ(host_.GetBeeps(), 1);
    EXPECT_TRUE(gLog.empty()) << "the pane under the dialog takes nothing";
    delete dialog;
}

TEST_F(CWXViewTest, WithoutATopPaneInputAndPaintDoNothing) {
    top_.reset();
    Click(Screen(40, 40));
    frame_->GetView()->repaint();
    QTest::keyClick(frame_->GetView(), Qt::Key_A);
    Settle();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(host_.HasCapture());
}

TEST_F(CWXViewTest, EventsBeforeAWindowIsBoundAreIgnored) {
    top_.reset();
    CWMainFrame other(&host_, &app_, false, true, true);
    other.show();
    ASSERT_EQ(other.GetView()->GetWindow(), nullptr);
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {},
                      other.GetView()->mapTo(&other, QPoint(5, 5)));
    Settle();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(host_.HasCapture());
}

TEST_F(CWXViewTest, KeysGiveTheCharactersOfTheKeyTable) {
    KeyTarget target;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&target), 1);
    struct Case {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int virtualKey;
        int character;
    };
    const Case cases[] = {
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, "A", 'A', 'A'},
        {"Caps Lock+A", Qt::Key_A, Qt::NoModifier, "A", 'A', 'A'},
        {"Shift+Caps Lock+A", Qt::Key_A, Qt::ShiftModifier, "a", 'A', 'a'},
        {"192", Qt::Key_QuoteLeft, Qt::NoModifier, "`", 192, '`'},
        {"Caps Lock+192", Qt::Key_QuoteLeft, Qt::NoModifier, "`", 192, '`'},
        {"Shift+192", Qt::Key_AsciiTilde, Qt::ShiftModifier, "~", 192, '~'},
        {"Shift+2", Qt::Key_At, Qt::ShiftModifier, "@", '2', '@'},
        {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, "*", 106, '*'},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0},
        {"Ctrl+B", Qt::Key_B, Qt::ControlModifier, QString(QChar(2)), 'B', 'b'},
        {"unknown", Qt::Key_Launch0, Qt::NoModifier, "", 0, 0},
        // French keyboard: the 1 key types the ampersand, the 2 key e-acute.
        {"AZERTY &", Qt::Key_Ampersand, Qt::NoModifier, "&", '7', '&'},
        {"AZERTY e-acute", Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0, 0},
    };
    for (const Case &c : cases) {
        gLog.clear();
        QTest::sendKeyEvent(QTest::Press, frame_->GetView(), static_cast<Qt::Key>(c.key), c.text,
                            c.modifiers);
        QTest::sendKeyEvent(QTest::Release, frame_->GetView(), static_cast<Qt::Key>(c.key), c.text,
                            c.modifiers);
        Settle();
        // The modifier keys come first, as keys of their own.
        ASSERT_FALSE(gLog.empty()) << c.what;
        EXPECT_EQ(gLog.back(),
                  "key " + std::to_string(c.virtualKey) + " char " + std::to_string(c.character))
            << c.what;
    }
    XCmdTarget::SwitchTarget(nullptr);
}

TEST_F(CWXViewTest, AScanningManagerThatTakesAKeyKeepsItFromTheTarget) {
    const XApplication::ScanMgrMaker previous = XApplication::SetScanMgrMaker(
        []() -> std::unique_ptr<MScanMgr> { return std::make_unique<QScanMgr>(); });
    {
        testsupport::TestApplication app;
        app.Launch();
        KeyTarget target;
        ASSERT_EQ(XCmdTarget::SwitchTarget(&target), 1);
        QTest::keyClick(frame_->GetView(), Qt::Key_Q);
        QTest::keyClick(frame_->GetView(), Qt::Key_W);
        Settle();
        EXPECT_EQ(gLog, (std::vector<std::string>{"scanner took Q", "key 87 char 119"}));
        XCmdTarget::SwitchTarget(nullptr);
    }
    XApplication::SetScanMgrMaker(previous);
}

TEST_F(CWXViewTest, ALostGrabEndsTheTrackerAtTheCursorAndTheCaptureGoes) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, Screen(40, 40));
    Settle();
    ASSERT_TRUE(host_.HasCapture());
    QWidget thief(frame_.get());
    thief.show();
    thief.grabMouse();
    // Noticed at the next turn of the loop (a tick; here a message).
    host_.PostMessage(0, 0, 0);
    Settle();
    thief.releaseMouse();
    ASSERT_EQ(gLog.size(), 2u);
    EXPECT_EQ(gLog[1].rfind("left end", 0), 0u) << gLog[1];
    EXPECT_EQ(XTracker::GetCurrent(), nullptr);
    EXPECT_FALSE(host_.HasCapture());
}

// A click on the inactive window activates it; the press's tracker lives on to its release.
TEST_F(CWXViewTest, TheClickThatActivatesTheWindowKeepsItsTracker) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host_.IsMainWindowActive(); }));
    QTest::mousePress(Window(), Qt::LeftButton, {}, Screen(40, 40));
    Settle();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host_.IsMainWindowActive(); }));
    EXPECT_EQ(gLog, (std::vector<std::string>{"left down 10,10 x1"}));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, Screen(41, 41));
    Settle();
    EXPECT_EQ(gLog.back(), "left end 11,11");
}

// Presses and keys that came while the program was busy are dropped when it is done.
TEST_F(CWXViewTest, InputWhileBusyIsDropped) {
    KeyTarget target;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&target), 1);
    {
        XBusyCursor busy(platform::IDC_WAIT);
        QTest::mouseClick(frame_->GetView(), Qt::LeftButton, {}, QPoint(80, 80));
        QTest::keyClick(frame_->GetView(), Qt::Key_A);
    }
    Settle();
    EXPECT_TRUE(gLog.empty()) << testing::PrintToString(gLog);
    // Keys typed at the window reach the game, whichever widget Qt would give them to.
    QTest::keyClick(Window(), Qt::Key_B);
    Settle();
    EXPECT_EQ(gLog, (std::vector<std::string>{"key 66 char 98"}));
    XCmdTarget::SwitchTarget(nullptr);
}

// The frame's window is the one movies play in; when the view goes, they close.
TEST_F(CWXViewTest, TheViewsMoviesCloseWhenItGoes) {
    ASSERT_EQ(GetMainMovieWindow(), window_);
    CMciAvi player(std::string(HARROW_TEST_MOVIES).append("/raw8.avi"), nullptr, XPoint(), XSize(),
                   0, nullptr, false);
    EXPECT_EQ(player.GetParent(), window_);
    EXPECT_EQ(GetRegisteredMovieCount(window_), 1);
    frame_->GetView()->OnDestroy();
    EXPECT_EQ(GetRegisteredMovieCount(window_), 0);
    ClearMovieRegistry();
}

// A double click made while the program was busy stays queued (only presses are dropped) but
// is early: its release arrives outside every pane, so its tracker ends without a click.
TEST_F(CWXViewTest, TheReleaseOfADoubleClickMadeWhileBusyClicksNothing) {
    struct BusyPane : LogPane {
        BusyPane(XPane *parent, QWidget *view)
            : LogPane("busy", parent, {30, 30, 100, 100}), view_(view) {}
        int HandleMouseDown(const XEvent &event) override {
            LogPane::HandleMouseDown(event);
            if (!busyOnce_) {
                busyOnce_ = true;
                XBusyCursor busy(platform::IDC_WAIT);
                QTest::mouseDClick(view_, Qt::LeftButton, {}, QPoint(80, 80));
                QTest::mouseRelease(view_, Qt::LeftButton, {}, QPoint(80, 80));
            }
            return 1;
        }
        QWidget *view_;
        bool busyOnce_ = false;
    };
    delete left_;
    left_ = new BusyPane(top_.get(), frame_->GetView());
    Click(Screen(40, 40));
    EXPECT_EQ(gLog, (std::vector<std::string>{"busy down 10,10 x1", "busy end 10,10",
                                              "busy down 10,10 x2", "busy end -32798,-32798"}));
}

TEST_F(CWXViewTest, PaintBlackBlackensTheScreen) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset(640, 480);
    platform::Surface8 screen = display.GetSurface();
    screen.bits[0] = 7;
    screen.bits[479 * screen.pitch + 639] = 9;
    EXPECT_TRUE(frame_->GetView()->PaintBlack());
    EXPECT_EQ(screen.bits[0], 0);
    EXPECT_EQ(screen.bits[479 * screen.pitch + 639], 0);
    display.Reset();
}

TEST(QtInputTest, ScreenPointsRoundTowardsMinusInfinity) {
    using platform::MakePointParam;
    using platform::qt::ScreenPointParam;
    EXPECT_EQ(ScreenPointParam({101, 101}, 2), MakePointParam(50, 50));
    EXPECT_EQ(ScreenPointParam({-1, -2}, 2), MakePointParam(-1, -1));
    EXPECT_EQ(ScreenPointParam({-3, 0}, 2), MakePointParam(-2, 0));
    EXPECT_EQ(ScreenPointParam({7, 7}, 0), MakePointParam(7, 7)) << "a factor below 1 is 1";
}

} // namespace
