// The main frame offscreen: its modes from "Full Screen" and "Full Access", the screen placed
// in its middle over the tile.

#include "shell/CWMainFrame.h"
#include "framework/core/FourCharCode.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/sound/CNoSound.h"
#include "platform/qt/QtHost.h"
#include "resources/ProgramResources.h"
#include "shell/CWXApp.h"
#include "shell/FrameBackground.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>

#include <vector>

namespace {

TEST(CWMainFrameTest, FullScreenAndFullAccessDecideTheMode) {
    testsupport::EnsureQtApp();
    struct Case {
        bool fullScreen;
        bool fullAccess;
        bool resizing;
        bool covering;
    };
    for (const Case c : {Case{true, false, false, true}, Case{true, true, true, true},
                         Case{false, false, true, false}, Case{false, true, true, false}}) {
        platform::qt::QtHost host;
        CWXApp app(nullptr);
        CWMainFrame frame(&host, &app, c.fullScreen, c.fullAccess, true);
        frame.show();
        EXPECT_EQ(frame.IsResizingAllowed(), c.resizing) << c.fullScreen << c.fullAccess;
        EXPECT_EQ(frame.IsCoverDesktop(), c.covering) << c.fullScreen << c.fullAccess;
        // Hidden bars are not built yet: they would start the font database before the first
        // paint.
        EXPECT_EQ(frame.findChildren<QToolBar *>().isEmpty(), c.covering);
        EXPECT_EQ(frame.findChildren<QStatusBar *>().isEmpty(), c.covering);
        EXPECT_EQ(frame.GetToolBar()->isVisible(), !c.covering);
        EXPECT_EQ(frame.GetStatusBar()->isVisible(), !c.covering);
        if (c.covering) {
            // Whether or not a window manager honours the full-screen request.
            EXPECT_EQ(frame.geometry(), frame.screen()->geometry());
        }
        // Covering can be turned off only where resizing is allowed.
        frame.SetCoverDesktop(!c.covering, false);
        EXPECT_EQ(frame.IsCoverDesktop(), c.resizing ? !c.covering : c.covering);
    }
}

// Changing the frameless flag hides a shown window; every toggle must end with it shown again,
// covering the screen or clamped to it.
TEST(CWMainFrameTest, EveryCoverToggleLeavesTheWindowShown) {
    testsupport::EnsureQtApp();
    platform::qt::QtHost host;
    CWXApp app(nullptr);
    CWMainFrame frame(&host, &app, true, false, true);
    frame.show();
    ASSERT_FALSE(frame.IsResizingAllowed());
    frame.SetAllowResizing(true);
    const QRect screen = frame.screen()->geometry();
    for (const bool on : {false, true, false, false, true, true, false, true}) {
        frame.SetCoverDesktop(on, on == frame.IsCoverDesktop());
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.isVisible()) << "covering " << on;
        EXPECT_EQ(frame.IsCoverDesktop(), on);
        if (on) {
            EXPECT_EQ(frame.geometry(), screen);
        } else {
            EXPECT_TRUE(screen.contains(frame.geometry()))
                << "clamped to the screen " << frame.geometry().x() << "," << frame.geometry().y()
                << " " << frame.geometry().width() << "x" << frame.geometry().height() << " in "
                << screen.width() << "x" << screen.height();
            EXPECT_FALSE(frame.geometry().isEmpty());
        }
    }
}

TEST(CWMainFrameTest, TheScreenSitsCentredAtAWholeFactorOverTheTile) {
    testsupport::EnsureQtApp();
    resources::ProgramResources tables;
    MProgramResources *previous = SetProgramResources(&tables);
    platform::qt::QtHost host;
    CWXApp app(nullptr);
    CWMainFrame frame(&host, &app, false, true, true);
    frame.show();
    frame.GetBackground()->resize(1366, 768);
    EXPECT_EQ(frame.GetView()->geometry(), QRect(363, 144, 640, 480));
    frame.GetBackground()->resize(1920, 1080);
    EXPECT_EQ(frame.GetView()->geometry(), QRect(320, 60, 1280, 960));
    EXPECT_EQ(frame.GetView()->GetFactor(), 2);
    frame.SetAutoSize(false, true);
    EXPECT_EQ(frame.GetView()->GetFactor(), 1);
    EXPECT_FALSE(frame.GetBackground()->GetTile().isNull()) << "bitmap 1016 is the tile";
    EXPECT_TRUE(FrameBackground::LoadProgramBitmap(4242).isNull());
    SetProgramResources(previous);
}

TEST(CWMainFrameTest, ACloseIsRefusedWhileTheApplicationCannotQuit) {
    testsupport::EnsureQtApp();
    platform::qt::QtHost host;
    CWXApp shell(nullptr);
    host.SetLoopClient(&shell);
    testsupport::TestApplication app;
    app.Launch();
    app.moduleMayLeave = false;
    {
        CWMainFrame frame(&host, &shell, false, true, true);
        frame.show();
        EXPECT_FALSE(frame.close());
        EXPECT_TRUE(frame.isVisible());
        EXPECT_TRUE(host.GetLoop().IsRunning());
        app.moduleMayLeave = true;
        EXPECT_TRUE(frame.close());
        QCoreApplication::processEvents();
        EXPECT_FALSE(host.GetLoop().IsRunning()) << "closing ends the loop";
    }
    app.Finish();
    host.SetLoopClient(nullptr);
}

class CountingDevice : public CNoSound {
public:
    int32_t Activate(int32_t active) override {
        activations.push_back(active);
        return 0;
    }
    std::vector<int32_t> activations;
};

// A pane whose press starts a tracker that counts its ends.
class EndCounter : public XPane {
public:
    explicit EndCounter(XPane *parent) : XPane(0, parent, {0, 0, 100, 100}) {}
    int HandleMouseDown(const XEvent &) override {
        new XTracker(this);
        return 1;
    }
    void TrackEnd(XTracker &, const XEvent &) override { ++ends; }
    int ends = 0;
};

// A modal Qt dialog takes the activation from the main window: the device is suspended, the
// tracker of a press ends; closing it gives the activation back.
TEST(CWMainFrameTest, AModalDialogDeactivatesTheGame) {
    testsupport::EnsureQtApp();
    platform::qt::QtHost host;
    CWXApp shell(nullptr);
    auto *device = new CountingDevice;
    shell.SetSoundDevice(device);
    SetSoundActive(nullptr, 1);
    host.SetLoopClient(&shell);
    {
        CWMainFrame frame(&host, &shell, false, true, true);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        EXPECT_TRUE(host.IsMainWindowActive());
        XWindow *window = frame.GetFrameworkWindow();
        XTopPane top(MakeFourCharCode("TopP"), window, {0, 0, 640, 480});
        auto *pane = new EndCounter(&top);
        window->MouseDown(XEvent::FromHostMessage(
            {platform::WM_LBUTTONDOWN, 0, platform::MakePointParam(5, 5), 0}, 1));
        ASSERT_NE(XTracker::GetCurrent(), nullptr);

        QDialog dialog(&frame);
        dialog.setModal(true);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsMainWindowActive(); }));
        EXPECT_EQ(pane->ends, 1);
        EXPECT_EQ(XTracker::GetCurrent(), nullptr);
        EXPECT_FALSE(host.HasCapture());

        dialog.close();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.IsMainWindowActive(); }));
        EXPECT_EQ(device->activations, (std::vector<int32_t>{0, 1}));
    }
    host.SetLoopClient(nullptr);
}

// A dialog of its own (no parent, as the adult sheet is) gives the keys back when it closes:
// the main window is active again and the game's view has the focus, with no click.
TEST(CWMainFrameTest, AClosedDialogGivesTheKeysBackToTheGame) {
    testsupport::EnsureQtApp();
    platform::qt::QtHost host;
    CWXApp shell(nullptr);
    {
        CWMainFrame frame(&host, &shell, false, true, true);
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsMainWindowActive(); }));
        dialog.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.IsMainWindowActive(); }));
        EXPECT_TRUE(frame.GetView()->hasFocus());
    }
}

// With no window manager nothing activates a window shown again or clicked: the frame asks for
// the activation itself after each covering toggle and at a press in the view, and counts as
// active from then on, so the game's timers never wait for a focus event that may not come.
TEST(CWMainFrameTest, AToggleOrAPressMakesTheGameActiveAtOnce) {
    testsupport::EnsureQtApp();
    platform::qt::QtHost host;
    CWXApp shell(nullptr);
    {
        CWMainFrame frame(&host, &shell, false, true, true);
        frame.show();
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsMainWindowActive(); }));
        QTest::mousePress(frame.GetView(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(host.IsMainWindowActive()) << "at the press";
        QTest::mouseRelease(frame.GetView(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

        for (const bool on : {true, false, true}) {
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsMainWindowActive(); }));
            frame.SetCoverDesktop(on, false);
            EXPECT_TRUE(host.IsMainWindowActive()) << "covering " << on;
        }
    }
}

} // namespace
