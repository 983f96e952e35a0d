// The Qt host and its screen view, offscreen: placement and scaling of the screen, the
// message-box button sets, the loop through Qt, and a grab of the view against the display.

#include "platform/qt/QtHost.h"
#include "platform/PaletteDisplay.h"
#include "platform/qt/QtScreenView.h"
#include "platform/qt/ScreenScale.h"
#include "tests/support/QtModal.h"
#include "tests/support/QtPump.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/QuietLoopClient.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QBackingStore>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <array>
#include <filesystem>

#include <memory>
#include <vector>

namespace platform::qt {
namespace {

TEST(ScreenScaleTest, TheLargestWholeFactorThatFitsCentred) {
    struct Case {
        QSize area;
        bool autoSize;
        int factor;
        QPoint origin;
    };
    for (const Case c :
         {Case{{1920, 1080}, true, 2, {320, 60}}, Case{{1366, 768}, true, 1, {363, 144}},
          Case{{1920, 1080}, false, 1, {640, 300}}, Case{{2560, 1440}, true, 3, {320, 0}},
          Case{{320, 200}, true, 1, {-160, -140}}}) {
        const ScreenPlacement p = PlaceScreen(c.area, {640, 480}, c.autoSize);
        EXPECT_EQ(p.factor, c.factor) << c.area.width() << "x" << c.area.height();
        EXPECT_EQ(p.origin, c.origin) << c.area.width() << "x" << c.area.height();
    }
}

TEST(ScreenScaleTest, PixelsAreLookedUpAndRepeatedNotBlended) {
    const uint8_t pixels[] = {1, 2, 0xFF, 3, 4, 0xFF}; // two rows of 2, pitch 3
    IndexedScreen screen{pixels, 2, 2, 3, {}};
    screen.lookup[1] = 0x112233;
    screen.lookup[2] = 0x445566;
    screen.lookup[3] = 0x778899;
    screen.lookup[4] = 0xAABBCC;
    for (const int factor : {1, 2, 3}) {
        QImage out;
        EXPECT_EQ(ScaleIndexed(screen, factor, QRect(1, 1, 1, 1), out), 4) << "a new image";
        ASSERT_EQ(out.size(), QSize(2 * factor, 2 * factor));
        for (int y = 0; y < 2 * factor; ++y) {
            for (int x = 0; x < 2 * factor; ++x) {
                EXPECT_EQ(out.pixel(x, y) & 0xFFFFFF,
                          screen.lookup[pixels[(y / factor) * 3 + x / factor]])
                    << factor << ": " << x << "," << y;
            }
        }
    }
}

TEST(ScreenScaleTest, OnlyTheAreaAskedForIsConverted) {
    const uint8_t pixels[] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    IndexedScreen screen{pixels, 3, 3, 3, {}};
    screen.lookup[1] = 0x00FF00;
    QImage out(6, 6, QImage::Format_RGB32);
    out.fill(0xFF000000u);
    EXPECT_EQ(ScaleIndexed(screen, 2, QRect(2, 1, 5, 5), out), 2) << "clipped to the screen";
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 4 && y >= 2;
            EXPECT_EQ(out.pixel(x, y) & 0xFFFFFF, inside ? 0x00FF00u : 0u) << x << "," << y;
        }
    }
    EXPECT_EQ(ScaleIndexed(screen, 2, QRect(-4, 0, 2, 3), out), 0);
}

// Rows long enough to go out several pixels at a time, with an area that starts and ends off
// those blocks: every pixel inside is its own, none outside is touched.
TEST(ScreenScaleTest, LongRowsConvertExactlyTheirArea) {
    constexpr int kWidth = 13;
    constexpr int kHeight = 3;
    std::array<uint8_t, kWidth * kHeight> pixels{};
    IndexedScreen screen{pixels.data(), kWidth, kHeight, kWidth, {}};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        pixels[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
        screen.lookup[static_cast<size_t>(i + 1)] = 0x010203u * static_cast<uint32_t>(i + 1);
    }
    for (const int factor : {1, 2, 3}) {
        QImage out(kWidth * factor, kHeight * factor, QImage::Format_RGB32);
        out.fill(0xFF000000u);
        const QRect area(1, 1, 10, 2);
        EXPECT_EQ(ScaleIndexed(screen, factor, area, out), 20);
        for (int y = 0; y < kHeight * factor; ++y) {
            for (int x = 0; x < kWidth * factor; ++x) {
                const QPoint at(x / factor, y / factor);
                const uint32_t expected =
                    area.contains(at)
                        ? screen.lookup[pixels[static_cast<size_t>(at.y() * kWidth + at.x())]]
                        : 0u;
                EXPECT_EQ(out.pixel(x, y), 0xFF000000u | expected)
                    << factor << ": " << x << "," << y;
            }
        }
    }
}

TEST(MessageBoxTest, ButtonSetsIconsAndAnswers) {
    EXPECT_EQ(ButtonsForStyle(MB_OK), QMessageBox::Ok);
    EXPECT_EQ(ButtonsForStyle(MB_OKCANCEL | MB_ICONQUESTION),
              QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(ButtonsForStyle(MB_RETRYCANCEL), QMessageBox::Retry | QMessageBox::Cancel);
    EXPECT_EQ(ButtonsForStyle(MB_YESNO), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(IconForStyle(MB_ICONSTOP), QMessageBox::Critical);
    EXPECT_EQ(IconForStyle(MB_ICONQUESTION), QMessageBox::Question);
    EXPECT_EQ(IconForStyle(MB_ICONEXCLAMATION), QMessageBox::Warning);
    EXPECT_EQ(IconForStyle(MB_ICONINFORMATION), QMessageBox::Information);
    EXPECT_EQ(AnswerForButton(QMessageBox::Ok), IDOK);
    EXPECT_EQ(AnswerForButton(QMessageBox::Cancel), IDCANCEL);
    EXPECT_EQ(AnswerForButton(QMessageBox::Retry), IDRETRY);
    EXPECT_EQ(AnswerForButton(QMessageBox::Yes), IDYES);
    EXPECT_EQ(AnswerForButton(QMessageBox::No), IDNO);
    EXPECT_EQ(AnswerForButton(QMessageBox::NoButton), IDCANCEL);
}

// A message box belongs to the main window and shows over it, even one covering the screen.
TEST(MessageBoxTest, TheBoxIsParentedToTheMainWindowAndRaisedOverIt) {
    testsupport::EnsureQtApp();
    QtHost host;
    QWidget window;
    window.setWindowState(Qt::WindowFullScreen);
    window.show();
    host.SetMainWindow(&window);
    QWidget *parent = nullptr;
    bool onTop = false;
    auto watcher = testsupport::OnModal<QMessageBox>([&](QMessageBox &box) {
        parent = box.parentWidget();
        onTop = QApplication::topLevelAt(box.geometry().center()) == &box;
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(host.MessageBox("A resource is damaged.", MB_OK), IDOK);
    EXPECT_EQ(parent, &window);
    EXPECT_TRUE(onTop);
}

struct Counter : testsupport::QuietLoopClient {
    bool DispatchMessage(const HostMessage &m) override {
        if (m.message == WM_KEYDOWN) {
            throw CException("a handler failed");
        }
        ++dispatched;
        return true;
    }
    void ReportException(const CException &e, int) override { reported = e.what(); }
    void OnTimerMessage() override { ++ticks; }
    uint32_t GetWakeDelay() override { return wakeDelay; }
    int dispatched = 0;
    int ticks = 0;
    uint32_t wakeDelay = 0;
    std::string reported;
};

TEST(QtHostTest, RunsPostedMessagesReportsExceptionsAndQuitsWithTheCode) {
    testsupport::EnsureQtApp();
    QtHost host;
    QWidget window;
    host.SetMainWindow(&window);
    Counter client;
    host.SetLoopClient(&client);
    host.PostMessage(WM_KEYDOWN, 0x41, 0);
    host.PostMessage(WM_COMMAND, 1, 0);
    host.Quit(7);
    EXPECT_EQ(host.Run(), 7);
    EXPECT_EQ(client.dispatched, 1);
    EXPECT_EQ(client.reported, "a handler failed");
    host.SetLoopClient(nullptr);
}

// A host with its window, and a client with nothing due.
struct RestingHost {
    RestingHost() {
        host.SetMainWindow(&window);
        client.wakeDelay = LoopClient::kNothingDue;
        host.SetLoopClient(&client);
    }
    ~RestingHost() { host.SetLoopClient(nullptr); }
    // First, so the application is there before the window is made.
    bool appReady = (testsupport::EnsureQtApp(), true);
    QtHost host;
    QWidget window;
    Counter client;
};

TEST(QtHostTest, AtRestNoTimerRunsAndWorkDueSetsOneForItsTime) {
    RestingHost resting;
    QtHost &host = resting.host;
    Counter &client = resting.client;
    bool wakeAtRest = true;
    int ticksAtRest = -1;
    bool wakeForWork = false;
    int remaining = -1;
    // How long the look came after the post: a busy machine may run the next turn late, and the
    // wake-up has counted that time down.
    int64_t lookedAfterMs = 0;
    QTimer::singleShot(60, [&] {
        wakeAtRest = host.IsWakeSet();
        ticksAtRest = client.ticks;
        client.wakeDelay = 500;
        const auto posted = std::chrono::steady_clock::now();
        host.PostMessage(WM_COMMAND, 1, 0);
        QTimer::singleShot(0, [&, posted] {
            wakeForWork = host.IsWakeSet();
            remaining = host.GetWakeRemaining();
            lookedAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - posted)
                                .count();
            host.Quit(0);
        });
    });
    EXPECT_EQ(host.Run(), 0);
    EXPECT_FALSE(wakeAtRest);
    EXPECT_EQ(ticksAtRest, 0);
    EXPECT_TRUE(wakeForWork);
    // Set for the work's time, not for the next tick.
    EXPECT_GT(remaining + lookedAfterMs, 400);
    EXPECT_LE(remaining, 500);
}

// A dialog's nested loop at rest sets no wake-up either, though the main loop's idle pass waits
// for its return; a timer due in the dialog sets one for its time.
TEST(QtHostTest, AModalLoopAtRestSetsNoWakeUp) {
    RestingHost resting;
    QtHost &host = resting.host;
    Counter &client = resting.client;
    struct Dialog : Host::ModalLoop {
        bool IsModalDone() override { return done; }
        void ModalIdle() override { ++idles; }
        bool done = false;
        int idles = 0;
    } dialog;
    bool wakeAtRest = true;
    int remaining = -1;
    QTimer::singleShot(0, [&] {
        wakeAtRest = host.IsWakeSet();
        client.wakeDelay = 500;
        host.PostMessage(WM_COMMAND, 1, 0);
        QTimer::singleShot(0, [&] {
            remaining = host.IsWakeSet() ? host.GetWakeRemaining() : -1;
            dialog.done = true;
        });
    });
    host.RunModalLoop(dialog);
    EXPECT_FALSE(wakeAtRest);
    EXPECT_GE(dialog.idles, 1);
    EXPECT_GT(remaining, 400);
    EXPECT_LE(remaining, 500);
}

// A host that quits while its loop is not running (a window closed in a test, or before Run)
// must leave Qt able to run the nested loops of later modal dialogs.
TEST(QtHostTest, AQuitOutsideRunLeavesLaterModalLoopsWorking) {
    testsupport::EnsureQtApp();
    {
        QtHost host;
        QWidget window;
        host.SetMainWindow(&window);
        host.Quit(3);
        QCoreApplication::processEvents();
    }
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ran);
}

TEST(QtHostTest, AGrabOfTheViewIsTheDisplayScaled) {
    testsupport::EnsureQtApp();
    PaletteDisplay &display = PaletteDisplay::Instance();
    display.Reset(8, 6);
    Surface8 screen = display.GetSurface();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            screen.bits[y * screen.pitch + x] = static_cast<uint8_t>((x + y) % 2 == 0 ? 0 : 255);
        }
    }
    QtHost host;
    QtScreenView view(&host);
    view.SetFactor(2);
    view.resize(16, 12);
    const QImage grab = view.grab().toImage();
    std::vector<uint32_t> rgb;
    display.ToRgb(rgb);
    ASSERT_EQ(grab.size(), QSize(16, 12));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(grab.pixel(x, y) & 0xFFFFFF, rgb[(y / 2) * 8 + x / 2]) << x << "," << y;
        }
    }
    display.Reset();
}

TEST(QtHostTest, AMovedSpriteConvertsOnlyItsRectangleUnlessTheColoursChanged) {
    testsupport::EnsureQtApp();
    PaletteDisplay &display = PaletteDisplay::Instance();
    display.Reset(640, 480);
    QtScreenView view(nullptr);
    view.SetFactor(2);
    EXPECT_EQ(view.Render(QRegion(0, 0, 2, 2)), 640 * 480) << "the first frame is whole";

    // A 32 x 24 sprite at (100, 50) moved: the host asks the view for its scaled rectangle, an
    // odd edge included.
    Surface8 screen = display.GetSurface();
    for (int y = 50; y < 74; ++y) {
        std::fill_n(screen.bits + y * screen.pitch + 100, 32, uint8_t{255});
    }
    EXPECT_EQ(view.Render(QRegion(200, 100, 63, 48)), 32 * 24);
    QtScreenView fresh(nullptr);
    fresh.SetFactor(2);
    EXPECT_EQ(view.GetFrame(), fresh.RenderFrame()) << "the kept image is the display";

    // A palette realised changes the colours of the whole screen.
    LogPalette log;
    log.entries.fill(PaletteEntry{10, 20, 30, PC_RESERVED});
    display.RealizePalette(std::make_shared<PaletteObject>(log), false);
    EXPECT_EQ(view.Render(QRegion(0, 0, 2, 2)), 640 * 480);
    display.Reset();
}

// Shown in a window, the view converts straight into the window's backing store and keeps no
// scaled image of its own: the whole screen first, then only a moved sprite's rectangle; where a
// repainted rectangle's edge cuts a screen pixel, the store's pixel beside it stays untouched.
TEST(QtHostTest, APaintConvertsStraightIntoTheBackingStore) {
    testsupport::EnsureQtApp();
    PaletteDisplay &display = PaletteDisplay::Instance();
    display.Reset(64, 48);
    Surface8 screen = display.GetSurface();
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            screen.bits[y * screen.pitch + x] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
        }
    }
    QWidget window;
    window.resize(200, 120);
    QtScreenView view(nullptr, &window);
    view.SetFactor(2);
    view.setGeometry(10, 6, 128, 96);
    window.show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.windowHandle()->isExposed(); }));
    auto *store = dynamic_cast<QImage *>(window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr) << "the raster platforms paint into an image";
    const auto storeMatchesDisplay = [&] {
        std::vector<uint32_t> rgb;
        display.ToRgb(rgb);
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 128; ++x) {
                if ((store->pixel(10 + x, 6 + y) & 0xFFFFFF) != rgb[(y / 2) * 64 + x / 2]) {
                    return testing::AssertionFailure() << "at " << x << "," << y;
                }
            }
        }
        return testing::AssertionSuccess();
    };
    view.repaint();
    EXPECT_EQ(view.GetLastPaintConverted(), 64 * 48);
    EXPECT_TRUE(view.GetFrame().isNull()) << "no scaled image besides the store";
    EXPECT_TRUE(storeMatchesDisplay());

    // An 8 x 6 sprite at (10, 5) moved.
    for (int y = 5; y < 11; ++y) {
        std::fill_n(screen.bits + y * screen.pitch + 10, 8, uint8_t{255});
    }
    view.repaint(QRect(20, 10, 16, 12));
    EXPECT_EQ(view.GetLastPaintConverted(), 8 * 6);
    EXPECT_TRUE(storeMatchesDisplay());

    // A rectangle ending inside screen pixel 20 of row 5: view pixel 41 is outside it.
    std::fill_n(screen.bits + 5 * screen.pitch + 20, 1, uint8_t{17});
    store->setPixel(10 + 41, 6 + 10, 0xFF123456);
    view.repaint(QRect(40, 10, 1, 2));
    EXPECT_EQ(view.GetLastPaintConverted(), 1);
    std::vector<uint32_t> rgb;
    display.ToRgb(rgb);
    EXPECT_EQ(store->pixel(10 + 40, 6 + 10) & 0xFFFFFF, rgb[5 * 64 + 20]);
    EXPECT_EQ(store->pixel(10 + 41, 6 + 10), 0xFF123456);
    display.Reset();
}

// A busy spell's end drops the presses queued meanwhile, and Qt hands over what it holds first,
// a paint among it: that paint shows the screen as it was, for the program is mid-work, and the
// area the panes wait to paint is painted once the collecting is over, not at whatever is drawn
// next (a mode change left on the screen until the child pressed again).
TEST(QtHostTest, APaintThatCameWhileInputWasCollectedFollowsOnceItIsDone) {
    testsupport::EnsureQtApp();
    PaletteDisplay::Instance().Reset(64, 48);
    QtHost host;
    QWidget window;
    window.resize(64, 48);
    QtScreenView view(&host, &window);
    view.setGeometry(0, 0, 64, 48);
    host.SetMainWindow(&window);
    host.SetView(&view);
    struct Painter : testsupport::QuietLoopClient {
        void OnPaint() override {
            ++paints;
            host->ValidateRect({0, 0, 64, 48});
        }
        QtHost *host = nullptr;
        int paints = 0;
    } client;
    client.host = &host;
    host.SetLoopClient(&client);
    window.show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    client.paints = 0;

    host.InvalidateRect({8, 8, 40, 30});
    host.RemoveMessages(WM_LBUTTONDOWN, WM_LBUTTONDOWN);
    EXPECT_EQ(client.paints, 0) << "no pane paints while input is collected";
    testsupport::PumpUntil([&] { return client.paints > 0; });
    EXPECT_EQ(client.paints, 1) << "the waiting area was not painted";

    host.SetLoopClient(nullptr);
    host.SetView(nullptr);
    host.SetMainWindow(nullptr);
    PaletteDisplay::Instance().Reset();
}

// Answers the next file dialog while the watcher lives: selects `name` and accepts, or cancels
// when `name` is empty.
std::unique_ptr<QTimer> AnswerFileDialog(const QString &name) {
    return testsupport::OnModal<QFileDialog>([name](QFileDialog &dialog) {
        if (name.isEmpty()) {
            dialog.reject();
        } else {
            dialog.selectFile(name);
            QMetaObject::invokeMethod(&dialog, "accept");
        }
    });
}

TEST(QtHostTest, TheFileChooserAnswersThePathOrACancel) {
    testsupport::EnsureQtApp();
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.Write("chosen.txt", std::string("x"));
    QtHost host;
    std::string path;
    auto answer = AnswerFileDialog(QString::fromStdString(file.string()));
    ASSERT_TRUE(host.ChooseFile(false, &path));
    EXPECT_EQ(std::filesystem::path(path), file);
    path.clear();
    answer = AnswerFileDialog(QString());
    EXPECT_FALSE(host.ChooseFile(false, &path));
    EXPECT_TRUE(path.empty());
}

TEST(QtHostCursorTest, TheProgramsCursorsShowOnceGivenAndOthersFallBack) {
    testsupport::EnsureQtApp();
    QtHost host;
    QtScreenView view(&host);
    host.SetView(&view);
    EXPECT_FALSE(host.SetCursor(1132)) << "not given yet";
    // A 3 x 2 hand: black, white and clear pixels, hot spot at (2, 1).
    const uint8_t pixels[] = {1, 2, 0, 0, 1, 2};
    host.AddProgramCursor(1132, 3, 2, 2, 1, pixels);
    ASSERT_TRUE(host.SetCursor(1132));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(2, 1));
    const QImage image = view.cursor().pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);

    EXPECT_TRUE(host.SetCursor(IDC_WAIT));
    EXPECT_EQ(view.cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(host.SetCursor(1133));
    host.ShowCursor(false);
    host.SetCursor(1132);
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor) << "hidden stays hidden";
    host.SetView(nullptr);
}

// The pointer's position comes from the view's own mouse events, scaled to the screen, not from
// a question to the window system at every poll; a pointer that left the view is asked once.
TEST(QtHostPointerTest, ThePositionIsTheViewsLastMouseEvent) {
    testsupport::EnsureQtApp();
    QtHost host;
    QtScreenView view(&host);
    host.SetView(&view);
    view.SetFactor(2);
    view.resize(1280, 960);
    view.show();
    QCursor::setPos(view.mapToGlobal(QPoint(600, 400)));
    const auto send = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, view.mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    struct Case {
        QEvent::Type type;
        QPoint at;
        int32_t x;
        int32_t y;
    };
    for (const Case c : {Case{QEvent::MouseMove, {200, 100}, 100, 50},
                         Case{QEvent::MouseButtonPress, {41, 61}, 20, 30},
                         Case{QEvent::MouseButtonRelease, {1000, 3}, 500, 1}}) {
        send(c.type, c.at);
        int32_t x = -1;
        int32_t y = -1;
        host.GetMousePosition(&x, &y);
        EXPECT_EQ(x, c.x) << c.at.x();
        EXPECT_EQ(y, c.y) << c.at.y();
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    int32_t x = -1;
    int32_t y = -1;
    host.GetMousePosition(&x, &y);
    EXPECT_EQ(QPoint(x, y), QPoint(300, 200)) << "where the window system has the pointer";
    host.SetView(nullptr);
}

// The pointer leaving the view brings no mouse message, yet a poll that sleeps while the pointer
// stands still (the tool tips') must see it gone: the loop takes a turn and asks again.
TEST(QtHostPointerTest, ThePointerLeavingTheViewWakesTheLoopToAskAgain) {
    RestingHost resting;
    QtHost &host = resting.host;
    QtScreenView view(&host);
    host.SetView(&view);
    bool wakeAtRest = true;
    int remaining = -1;
    QTimer::singleShot(60, [&] { // the host's first turns are over
        wakeAtRest = host.IsWakeSet();
        resting.client.wakeDelay = 300; // what the poll answers once it sees the pointer gone
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&view, &leave);
        QTimer::singleShot(0, [&] {
            remaining = host.IsWakeSet() ? host.GetWakeRemaining() : -1;
            host.Quit(0);
        });
    });
    EXPECT_EQ(host.Run(), 0);
    host.SetView(nullptr);
    EXPECT_FALSE(wakeAtRest);
    EXPECT_GT(remaining, 200);
    EXPECT_LE(remaining, 300);
}

} // namespace
} // namespace platform::qt
