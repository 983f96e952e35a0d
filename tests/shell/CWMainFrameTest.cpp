// The main frame offscreen: its modes from "Full Screen" and "Full Access", the screen placed
// in its middle over the tile.

#include "shell/CWMainFrame.h"
#include "platform/qt/QtHost.h"
#include "resources/ProgramResources.h"
#include "shell/CWXApp.h"
#include "shell/FrameBackground.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

void EnsureApp() {
    static int argc = 1;
    static char name[] = "harrow-shell-test";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QApplication(argc, argv);
    }
}

TEST(CWMainFrameTest, FullScreenAndFullAccessDecideTheMode) {
    EnsureApp();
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
        EXPECT_EQ(frame.GetToolBar()->isVisible(), !c.covering);
        EXPECT_EQ(frame.GetStatusBar()->isVisible(), !c.covering);
        // Covering can be turned off only where resizing is allowed.
        frame.SetCoverDesktop(!c.covering, false);
        EXPECT_EQ(frame.IsCoverDesktop(), c.resizing ? !c.covering : c.covering);
    }
}

TEST(CWMainFrameTest, TheScreenSitsCentredAtAWholeFactorOverTheTile) {
    EnsureApp();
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

} // namespace
