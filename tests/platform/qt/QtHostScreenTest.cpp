// The Qt host answers the screen's size and depth from Qt's primary screen.

#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenView.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace platform::qt {
namespace {

TEST(QtHostScreenTest, ThePrimaryScreenInDevicePixels) {
    // Qt knows its screens once the application object exists, so this has to come before
    // primaryScreen.
    testsupport::EnsureQtApp();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QtHost host;
    int32_t width = 0, height = 0, bits = 0;
    host.GetScreenSize(&width, &height, &bits);
    // Qt gives the size in device-independent pixels, so it is scaled and rounded to get real
    // ones: 1280 at a ratio of 1.5 is 1920.
    const double ratio = screen->devicePixelRatio();
    EXPECT_EQ(width, std::lround(screen->size().width() * ratio));
    EXPECT_EQ(height, std::lround(screen->size().height() * ratio));
    EXPECT_EQ(bits, screen->depth());
    EXPECT_GT(width, 0);
    EXPECT_GT(bits, 0);
}

} // namespace
} // namespace platform::qt
