// The Qt host's clipboard text, offscreen.

#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenView.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace platform::qt {
namespace {

// Clipboard text comes back in the framework's Western code page, what it cannot hold as "?";
// a clipboard without text gives no answer and leaves the caller's text alone.
TEST(QtHostClipboardTest, GivesTheTextInTheWesternCodePage) {
    testsupport::EnsureQtApp();
    QtHost host;
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    struct Case {
        QString put;
        bool answered;
        std::string text;
    };
    for (const Case &c : {Case{QString(), false, "before"},
                          Case{QString::fromUtf8("\xC3\x87"
                                                 "a va"),
                               true,
                               "\xC7"
                               "a va"},
                          Case{QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC."), true, "??."},
                          Case{QString(), false, "before"}}) {
        clipboard->clear();
        if (!c.put.isNull()) {
            clipboard->setText(c.put);
        }
        std::string text = "before";
        EXPECT_EQ(host.GetClipboardText(&text), c.answered) << c.put.toStdString();
        EXPECT_EQ(text, c.text) << c.put.toStdString();
    }
}

} // namespace
} // namespace platform::qt
