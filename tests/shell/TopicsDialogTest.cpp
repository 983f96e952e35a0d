// The topic chooser: its geometry per activity, the keys, letters and clicks that select, the
// grow bar following each choice, Cancel putting the bar back, and the pictures drawn for it.

#include "shell/TopicsDialog.h"

#include "platform/qt/dialogs/QtDialogBuilder.h"
#include "resources/GrowSlidePictures.h"
#include "shell/CGrowBar.h"
#include "shell/CGrowPage.h"
#include "tests/shell/AdultPageTestSupport.h"
#include "tests/support/IconContrast.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

// Delivers a key press straight to the widget and returns once it has been handled, so the next
// line can check the result. Letters need `text`; the movement keys are sent with it empty. No
// release follows, so a choice has to be made on the press.
void Key(QWidget *widget, int key, const QString &text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
}

// The position is local to the widget. The release reports no button still held, as Qt does once
// the left button is up.
void Click(QWidget *widget, int x, int y) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class TopicsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureQtApp();
        parent_ = std::make_unique<QWidget>();
    }
    // The bar of an activity, at `level`.
    CGrowBar *Bar(int32_t kind, int32_t level) {
        // Bar values count from 1 and topics from 0, hence the `+ 1`: level 14 puts the bar at 15,
        // and the dialog then opens on topic 14.
        CGrowBar *bar = testsupport::MakeGrowBar(*parent_, CGrowPage::kTracks[kind],
                                                 CGrowPage::kLevels[kind], 8000 + kind);
        bar->SetValue(level + 1, 1, 0);
        return bar;
    }
    std::unique_ptr<QWidget> parent_;
};

TEST_F(TopicsDialogTest, GeometryFollowsThePictures) {
    // One row per activity, with the kind as index. The split is the x where the second column
    // begins: clicks at 50 and 250 fall on either side of it.
    const struct {
        int32_t kind;
        const char *title;
        int32_t rowHeight;
        int32_t split;
        int32_t count;
    } cases[] = {{0, "Rebus Topics", 15, 188, 12},
                 {1, "Airshow Topics", 15, 190, 20},
                 {2, "Clue Central Topics", 15, 215, 14},
                 {3, "Stadium Topics", 15, 215, 19}};
    for (const auto &c : cases) {
        TopicsDialog dialog(c.kind, Bar(c.kind, 0), nullptr);
        const TopicDib &dib = dialog.GetTopicDib();
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
        EXPECT_EQ(dib.GetRowHeight(), c.rowHeight) << c.kind;
        EXPECT_EQ(dib.GetSplitX(), c.split) << c.kind;
        EXPECT_EQ(dib.GetTopicCount(), c.count) << c.kind;
        EXPECT_EQ(dib.geometry().y(), 30);
        // Each width is halved on its own, and the rounding matters: widths of 400 and 201 give
        // 200 - 100 = 100, while halving the difference would give 99.
        EXPECT_EQ(dib.geometry().x(), dialog.width() / 2 - dib.width() / 2);
        EXPECT_EQ(dib.objectName(), "500");
    }
    TopicsDialog rebus(0, Bar(0, 0), nullptr);
    // Both corners of the rectangle are inclusive, so 3 to 17 is one row of 15 pixels, and the
    // right edge 187 is the last column before the split at 188. Row 11 starts at 3 + 11 * 15 =
    // 168.
    EXPECT_EQ(rebus.GetTopicDib().TopicRect(0), QRect(QPoint(3, 3), QPoint(187, 17)));
    EXPECT_EQ(rebus.GetTopicDib().TopicRect(11), QRect(QPoint(3, 168), QPoint(187, 182)));
}

TEST_F(TopicsDialogTest, KeysAndLettersSelectAndTheBarFollows) {
    CGrowBar *air = Bar(1, 14);
    TopicsDialog dialog(1, air, nullptr);
    TopicDib &dib = dialog.GetTopicDib();
    EXPECT_EQ(dib.GetSelection(), 14) << "position 15: the second row of column 2";

    // Column 1 holds topics 0 to 12 and column 2 holds 13 to 19, so a step sideways is 13 topics.
    // From 10, Right aims at 23.
    dib.Select(10, 1);
    EXPECT_EQ(air->GetValue(), 11);
    Key(&dib, Qt::Key_Right); // 23 is past the last topic: clamped, as it left column 1
    EXPECT_EQ(dib.GetSelection(), 19);
    EXPECT_EQ(air->GetValue(), 20);
    Key(&dib, Qt::Key_Right); // from column 2: not clamped, nothing happens
    EXPECT_EQ(dib.GetSelection(), 19);
    // Page Up and Page Down stop at the ends of the current column (0 and 12, or 13 and 19), while
    // Home and End span both columns. Left from 15 lands on 15 - 13 = 2; Left from 4 has no column
    // to go to and stays.
    const struct {
        int key;
        int32_t from;
        int32_t to;
    } moves[] = {{Qt::Key_PageUp, 15, 13},   {Qt::Key_PageUp, 5, 0}, {Qt::Key_PageDown, 5, 12},
                 {Qt::Key_PageDown, 14, 19}, {Qt::Key_Home, 17, 0},  {Qt::Key_End, 2, 19},
                 {Qt::Key_Up, 0, 0},         {Qt::Key_Down, 19, 19}, {Qt::Key_Left, 15, 2},
                 {Qt::Key_Left, 4, 4},       {Qt::Key_Right, 1, 14}};
    for (const auto &m : moves) {
        // Setting the start explicitly keeps the cases independent of each other. It also puts the
        // bar at `from + 1`, so a key that goes nowhere must leave the bar there.
        dib.Select(m.from, 1);
        Key(&dib, m.key);
        EXPECT_EQ(dib.GetSelection(), m.to) << m.key << " from " << m.from;
        EXPECT_EQ(air->GetValue(), m.to + 1);
    }

    // A letter picks the topic at its place in the alphabet, in either case: c is 2, and T is 19,
    // the last of the 20 topics.
    dib.Select(0, 1);
    Key(&dib, Qt::Key_C, "c");
    EXPECT_EQ(dib.GetSelection(), 2);
    Key(&dib, Qt::Key_T, "T");
    EXPECT_EQ(dib.GetSelection(), 19);

    // Rebus has 12 topics, so z, at 25, names none. It must be ignored and not clamped to the last
    // topic, unlike Right from column 1 above.
    TopicsDialog rebus(0, Bar(0, 3), nullptr);
    Key(&rebus.GetTopicDib(), Qt::Key_Z, "z");
    EXPECT_EQ(rebus.GetTopicDib().GetSelection(), 3) << "a letter past the last topic";
    Key(&rebus.GetTopicDib(), Qt::Key_Left);
    EXPECT_EQ(rebus.GetTopicDib().GetSelection(), 3) << "Left in column 1";
}

TEST_F(TopicsDialogTest, ClicksSelectTheRowUnderThePointer) {
    CGrowBar *air = Bar(1, 0);
    TopicsDialog dialog(1, air, nullptr);
    TopicDib &dib = dialog.GetTopicDib();
    // The y is 65, and (65 - 3) / 15 gives row 4. Aiming two pixels into the row shows that its
    // inside counts, not just its top edge.
    Click(&dib, 50, 3 + 15 * 4 + 2);
    EXPECT_EQ(dib.GetSelection(), 4);
    Click(&dib, 50, 1); // above the rows: the first
    EXPECT_EQ(dib.GetSelection(), 0);
    // Row 1 of column 2, which is topic 13 + 1 = 14.
    Click(&dib, 250, 3 + 15 + 1);
    EXPECT_EQ(dib.GetSelection(), 14);
    Click(&dib, 250, 200); // below column 2's last row
    EXPECT_EQ(dib.GetSelection(), 19);
    // At y 200 the row works out as 13, one past column 1. Without a limit for each column this
    // would select topic 13, the top of column 2, in place of 12.
    Click(&dib, 50, 200); // below column 1's last row
    EXPECT_EQ(dib.GetSelection(), 12);
    EXPECT_EQ(air->GetValue(), 13);
}

TEST_F(TopicsDialogTest, CancelPutsTheBarBackAndOKKeepsTheChoice) {
    CGrowBar *stadium = Bar(3, 6);
    {
        TopicsDialog dialog(3, stadium, nullptr);
        // The watcher is set up before DoModal, which does not return until something inside the
        // dialog closes it.
        auto watcher = testsupport::OnModal<TopicsDialog>([](TopicsDialog &d) {
            // Two moves take the bar from 7 to 8 and then to 19. Cancel has to restore the value
            // from when the dialog opened; undoing just the last move would leave 8.
            Key(&d.GetTopicDib(), Qt::Key_Down);
            Key(&d.GetTopicDib(), Qt::Key_End);
            QtDialogBuilder::Control<QPushButton>(&d, 2)->click();
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
        EXPECT_EQ(stadium->GetValue(), 7);
    }
    // A second dialog on the same bar, which Cancel left at 7. Home selects topic 0, so OK must
    // leave the bar at 1.
    TopicsDialog dialog(3, stadium, nullptr);
    auto watcher = testsupport::OnModal<TopicsDialog>([](TopicsDialog &d) {
        Key(&d.GetTopicDib(), Qt::Key_Home);
        QtDialogBuilder::Control<QPushButton>(&d, 1)->click();
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(stadium->GetValue(), 1);
}

TEST_F(TopicsDialogTest, PicturesHaveTheirSizesAndTheHighlightIsTheRowsInverted) {
    const struct {
        int32_t id;
        int width;
        int height;
    } pictures[] = {{1022, 15, 24},   {1023, 15, 24},   {1024, 15, 24},   {1119, 183, 18},
                    {1120, 287, 18},  {1121, 209, 18},  {1122, 274, 18},  {1123, 377, 188},
                    {1124, 377, 188}, {1125, 381, 203}, {1126, 381, 203}, {1127, 431, 203},
                    {1128, 431, 203}, {1129, 431, 203}, {1130, 431, 203}};
    for (const auto &p : pictures) {
        EXPECT_EQ(LoadPictureResource(p.id).size(), QSize(p.width, p.height)) << p.id;
    }
    for (const int id : {1097, 1098, 1099, 1100}) {
        EXPECT_FALSE(QtDialogBuilder::LoadIcon(id).isNull()) << id;
    }
    // The two pictures have equal sizes, so the same coordinates can be compared in both. Rows
    // start 3 pixels down, which puts y 4 inside a row and (1, 1) in the margin.
    const QImage list = LoadPictureResource(1125);
    const QImage highlight = LoadPictureResource(1126);
    // A row's background is white in the list and dark in its highlight.
    EXPECT_EQ(list.pixel(190, 4), qRgb(255, 255, 255));
    EXPECT_NE(highlight.pixel(190, 4), list.pixel(190, 4));
    EXPECT_EQ(highlight.pixel(1, 1), list.pixel(1, 1)) << "the margins are the same";
}

// The Grow Slides page's activity icons: each name reads at 4.5:1 or more on its tile and keeps
// a blank column and row from the ring round the tile.
TEST_F(TopicsDialogTest, TheIconsNamesStandClearOfTheRingAndReadOnTheTile) {
    const auto colour = [](QRgb rgb) { return XRGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); };
    for (const int id : {1097, 1098, 1099, 1100}) {
        SCOPED_TRACE(id);
        const QImage icon = QtDialogBuilder::LoadIcon(id).toImage();
        // The loops below read pixels up to 31, 31, so a wrong size ends the test here before any
        // read outside the image.
        ASSERT_EQ(icon.size(), QSize(32, 32));
        // The reference colours come from the icon itself: the corner belongs to the ring, and the
        // pixel diagonally inside it must be bare tile for the sorting below to work.
        const QRgb ring = icon.pixel(0, 0);
        const QRgb tile = icon.pixel(1, 1);
        int inked = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool edge = x == 0 || y == 0 || x == 31 || y == 31;
                const QRgb pixel = icon.pixel(x, y);
                if (edge) {
                    EXPECT_EQ(pixel, ring) << x << "," << y;
                } else if (pixel != tile) {
                    ++inked;
                    EXPECT_TRUE(x >= 2 && x <= 29 && y >= 2 && y <= 29)
                        << "a letter touches the ring at " << x << "," << y;
                    EXPECT_GE(testsupport::Contrast(colour(pixel), colour(tile)), 4.5)
                        << x << "," << y;
                }
            }
        }
        // A blank tile would pass all the checks above, so some ink is required.
        EXPECT_GT(inked, 20) << "the name is drawn";
    }
}

} // namespace
