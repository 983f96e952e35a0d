// The bitmap splash on the settable clock: its hold time, its minimum time against input, the
// right clicks that keep it longer, and the bitmap it shows.

#include "shell/CSplash.h"
#include "platform/Messages.h"
#include "resources/ProgramResources.h"
#include "shell/CBitmapExt.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Each test opens a splash through Show, moves clock_ by hand and then calls OnTimer or sends
// input, so time passes only where a test says so. The splash holds the address of splash_ and
// sets it to null when it closes itself, which is how the tests see that it has gone. The pointer
// a test keeps from Show outlives that moment only because the deletion is deferred until the
// fixture's destructor delivers it.
class CSplashTest : public ::testing::Test {
protected:
    CSplashTest() { testsupport::EnsureQtApp(); }
    // An auto-deleting splash whose pointer the test holds, as the application does.
    CSplash *Show(int32_t minimum, int32_t hold) {
        splash_ = new CSplash(true, &splash_);
        EXPECT_TRUE(splash_->Create(nullptr, 1021, minimum, hold));
        return splash_;
    }
    // After a close splash_ is null and the delete does nothing; otherwise it removes a splash
    // still open. With no event loop running, deferred deletions must be delivered by hand.
    ~CSplashTest() override {
        delete splash_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testsupport::TestClock clock_;
    CSplash *splash_ = nullptr;
};

TEST_F(CSplashTest, WithNoMinimumKeysNeverCloseItAndTheHoldTimeDoes) {
    CSplash *splash = Show(0, 3000);
    EXPECT_TRUE(splash->HasTimer());
    // One short of the hold time of 3000, so OnTimer must leave it open, and one more closes it.
    clock_.Advance(2999);
    for (const uint32_t message : {platform::WM_KEYDOWN, platform::WM_LBUTTONDOWN,
                                   platform::WM_MBUTTONUP, platform::WM_KEYUP}) {
        EXPECT_FALSE(splash->PreTranslateMessage(message));
    }
    splash->OnTimer();
    EXPECT_TRUE(splash->isVisible());
    clock_.Advance(1);
    splash->OnTimer();
    EXPECT_EQ(splash_, nullptr) << "the owner's pointer is cleared when it goes";
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(CSplashTest, AfterItsMinimumAKeyClosesItAndIsTaken) {
    CSplash *splash = Show(2000, 3000);
    clock_.Advance(1999);
    EXPECT_FALSE(splash->PreTranslateMessage(platform::WM_KEYDOWN));
    EXPECT_TRUE(splash->IsOpen());
    // 1999 + 1 reaches the minimum of 2000 but not the hold time of 3000, so the close comes from
    // the key alone.
    clock_.Advance(1);
    // A key pressed on the splash: taken, so nothing else sees it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(splash, &key));
    EXPECT_TRUE(key.isAccepted());
    EXPECT_EQ(splash_, nullptr);
}

TEST_F(CSplashTest, ThreeRightClicksMakeThreeSecondsSix) {
    CSplash *splash = Show(0, 3000);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(splash, Qt::RightButton);
    }
    // The three clicks together add 3000 to the hold time of 3000.
    EXPECT_EQ(splash->GetHoldTime(), 6000);
    clock_.Advance(5999);
    splash->OnTimer();
    EXPECT_TRUE(splash->IsOpen());
    clock_.Advance(1);
    splash->OnTimer();
    EXPECT_EQ(splash_, nullptr);
}

TEST_F(CSplashTest, TheHoldTimeIsAtLeastTheMinimumAndBothZeroRunsNoTimer) {
    CSplash *splash = Show(4000, 1000);
    EXPECT_EQ(splash->GetHoldTime(), 4000);
    delete splash_;
    splash = Show(0, 0);
    EXPECT_FALSE(splash->HasTimer());
    clock_.Advance(100000);
    splash->OnTimer();
    EXPECT_TRUE(splash->IsOpen()) << "no hold time: it stays until the program closes it";
}

TEST_F(CSplashTest, ItShowsBitmap1021CentredAndFailsWithoutABitmap) {
    const CBitmapExt bitmap(1021);
    ASSERT_FALSE(bitmap.IsEmpty());
    EXPECT_EQ(bitmap.GetSize(), QSize(400, 240));
    EXPECT_EQ(CBitmapExt(0).GetSize(), QSize(0, 0));
    EXPECT_EQ(CBitmapExt(4242).GetSize(), QSize(0, 0));

    CSplash *splash = Show(0, 3000);
    // 400 + 2 by 240 + 2: one pixel of border on each side, hence the 1 + in the pixel compared
    // below.
    EXPECT_EQ(splash->size(), QSize(402, 242)) << "the picture and its border";
    const QImage shown = splash->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1 + 200, 1 + 5), bitmap.GetImage().pixelColor(200, 5));

    // This one lives on the stack, so it must not delete itself.
    CSplash missing(false, nullptr);
    EXPECT_FALSE(missing.Create(nullptr, 4242, 0, 3000));
    EXPECT_FALSE(missing.isVisible());
}

} // namespace
