// The adult options' slider offscreen: its arithmetic, the positions mouse and keys give, the
// messages it sends its owner, sliders too small for their range, and its pixels.

#include "shell/CTrackbar.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct Sent {
    uint32_t message;
    int32_t wParam;
    bool operator==(const Sent &) const = default;
};

// A dialog with one scroll-bar placeholder "8070" that a slider takes over.
class TrackbarTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::EnsureQtApp(); }

    CTrackbar &Make(int width, int height, int32_t minimum, int32_t maximum, int32_t start,
                    int32_t tickStep = 1, int notify = 1) {
        bar_.reset();
        dialog_ = std::make_unique<QWidget>();
        dialog_->resize(300, 100);
        auto *placeholder = new QScrollBar(Qt::Horizontal, dialog_.get());
        placeholder->setObjectName("8070");
        placeholder->setGeometry(10, 10, width, height);
        bar_ = std::make_unique<CTrackbar>();
        EXPECT_EQ(bar_->Init(8070, dialog_.get(), minimum, maximum, start, tickStep, notify), 1);
        bar_->SetParentSink([this](uint32_t message, int32_t wParam) {
            sent_.push_back({message, wParam});
        });
        return *bar_;
    }

    void Mouse(QEvent::Type type, int x, int y) {
        QMouseEvent event(type, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar_.get(), &event);
    }
    // Presses at (x, y), drags to (toX, y) and releases, in the slider's client coordinates.
    void Drag(int x, int y, int toX) {
        Mouse(QEvent::MouseButtonPress, x, y);
        Mouse(QEvent::MouseMove, toX, y);
        Mouse(QEvent::MouseButtonRelease, toX, y);
    }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(bar_.get(), &event);
    }
    QImage Render() {
        QImage image(bar_->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        bar_->render(&image);
        return image;
    }

    // Declared first so the slider, a child of the dialog, goes before it.
    std::unique_ptr<QWidget> dialog_;
    std::unique_ptr<CTrackbar> bar_;
    std::vector<Sent> sent_;
};

TEST_F(TrackbarTest, WidthAndRangeGiveStepAndCentredOrigin) {
    CTrackbar &bar = Make(104, 30, 0, 7, 0);
    EXPECT_EQ(bar.GetStepX100(), 1300);
    EXPECT_EQ(bar.GetOriginX(), 2);
    EXPECT_EQ(bar.GetOriginY(), 4);
    EXPECT_EQ(bar.geometry(), QRect(10, 10, 104, 30));
    EXPECT_EQ(bar.objectName(), "8070");
    EXPECT_EQ(dialog_->findChild<QWidget *>("8070"), &bar);

    EXPECT_EQ(bar.SetPos(8, 1), -1);
    EXPECT_EQ(bar.SetPos(-1, 1), -1);
    EXPECT_EQ(bar.GetPos(), 0);
    EXPECT_EQ(bar.SetPos(3, 1), 0);
    EXPECT_EQ(bar.GetThumbX(), 39);
}

TEST_F(TrackbarTest, InitRefusesAMissingControl) {
    testsupport::EnsureQtApp();
    QWidget dialog;
    CTrackbar bar;
    EXPECT_EQ(bar.Init(8070, &dialog, 0, 7, 0, 1, 1), 0);
    EXPECT_EQ(bar.Init(8070, nullptr, 0, 7, 0, 1, 1), 0);
}

TEST_F(TrackbarTest, StartOutsideTheRangeOrZeroBecomesTheMinimum) {
    const struct {
        int32_t minimum, maximum, start, pos;
    } cases[] = {{3, 9, 0, 3}, {3, 9, 12, 3}, {3, 9, 2, 3}, {3, 9, 5, 5}, {-4, 4, -2, -2}};
    for (const auto &c : cases) {
        EXPECT_EQ(Make(104, 30, c.minimum, c.maximum, c.start).GetPos(), c.pos) << c.start;
    }
}

TEST_F(TrackbarTest, ReleaseBetweenPositionsSnapsToTheNearer) {
    CTrackbar &bar = Make(104, 30, 0, 7, 0);
    // Thumb at 0; grab it 3 pixels into it (client x = origin 2 + 3).
    const struct {
        int thumbX, pos;
    } cases[] = {{19, 1}, {20, 2}, {6, 0}, {7, 1}, {500, 7}, {-40, 0}};
    for (const auto &c : cases) {
        bar.SetPos(0, 1);
        Drag(2 + 3, 4 + 5, 2 + 3 + c.thumbX);
        EXPECT_EQ(bar.GetPos(), c.pos) << c.thumbX;
        EXPECT_EQ(bar.GetThumbX(), c.pos * 13) << c.thumbX;
        EXPECT_FALSE(bar.IsDragging());
    }
    EXPECT_EQ(sent_.size(), std::size(cases));
    EXPECT_EQ(sent_.back(), (Sent{kPositionMessage, 0}));
}

TEST_F(TrackbarTest, AnExactHalfStepRoundsUp) {
    // 28 pixels over 0..5: 4 pixels a step; 2 pixels is half a step.
    CTrackbar &bar = Make(28, 21, 0, 5, 0);
    ASSERT_EQ(bar.GetStepX100(), 400);
    Drag(bar.GetOriginX() + 1, 2, bar.GetOriginX() + 3);
    EXPECT_EQ(bar.GetPos(), 1);
}

TEST_F(TrackbarTest, ClicksBesideTheThumbStepOnceAndAlwaysNotify) {
    CTrackbar &bar = Make(104, 30, 0, 7, 0);
    // Left of the thumb at the minimum: nothing moves, the release still reports.
    bar.SetPos(0, 1);
    Mouse(QEvent::MouseButtonPress, 0, 10);
    Mouse(QEvent::MouseButtonRelease, 0, 10);
    EXPECT_EQ(bar.GetPos(), 0);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], (Sent{kPositionMessage, 0}));

    // Right of the thumb: one step, whatever the distance.
    Mouse(QEvent::MouseButtonPress, 90, 10);
    Mouse(QEvent::MouseButtonRelease, 90, 10);
    EXPECT_EQ(bar.GetPos(), 1);
    EXPECT_EQ(bar.GetThumbX(), 13);
    // Below the slider's rows nothing moves.
    Mouse(QEvent::MouseButtonPress, 90, 4 + 29);
    EXPECT_EQ(bar.GetPos(), 1);

    // Without notification nothing is reported.
    sent_.clear();
    CTrackbar &quiet = Make(104, 30, 0, 20, 0, 4, 0);
    Mouse(QEvent::MouseButtonPress, 90, 10);
    Mouse(QEvent::MouseButtonRelease, 90, 10);
    Key(Qt::Key_Right);
    EXPECT_EQ(quiet.GetPos(), 2);
    EXPECT_TRUE(sent_.empty());
}

TEST_F(TrackbarTest, KeysStepReportAndAskForTheVolumeChoice) {
    CTrackbar &bar = Make(104, 30, 0, 7, 6);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right); // at the maximum: nothing
    Key(Qt::Key_Up);
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    Key(Qt::Key_Home); // ignored
    EXPECT_EQ(bar.GetPos(), 6);
    const std::vector<Sent> expected = {
        {kPositionMessage, 7}, {kUpDownMessage, 0}, {kUpDownMessage, 0}, {kPositionMessage, 6}};
    EXPECT_EQ(sent_, expected);

    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&bar, &focus);
    EXPECT_EQ(sent_.back(), (Sent{kFocusMessage, 0}));
}

TEST_F(TrackbarTest, SlidersTooSmallForTheirRangeKeepTheirPosition) {
    // One position, and 10 pixels for eight positions: no step, the thumb at the origin.
    const struct {
        int width;
        int32_t minimum, maximum, start;
    } cases[] = {{104, 5, 5, 5}, {10, 0, 7, 4}, {4, 0, 7, 4}};
    for (const auto &c : cases) {
        CTrackbar &bar = Make(c.width, 21, c.minimum, c.maximum, c.start);
        EXPECT_EQ(bar.GetStepX100(), 0) << c.width;
        EXPECT_EQ(bar.GetThumbX(), 0);
        EXPECT_EQ(bar.GetOriginX(), (c.width - 8) >> 1);
        Drag(bar.GetOriginX() + 1, 1, bar.GetOriginX() + 30);
        EXPECT_EQ(bar.GetPos(), c.start) << c.width;
        EXPECT_EQ(bar.GetThumbX(), 0);
        Key(Qt::Key_Left);
        EXPECT_EQ(bar.GetPos(), c.start == c.minimum ? c.start : c.start - 1);
        EXPECT_EQ(bar.GetThumbX(), 0);
        EXPECT_FALSE(Render().isNull());
    }
}

// Colours as codes: B black, S shadow, H highlight, F face.
// The column x of the picture from row y0 on, as colour codes.
std::string Column(const QImage &image, int x, int y0, int rows) {
    std::string codes;
    for (int y = y0; y < y0 + rows; ++y) {
        const QRgb pixel = image.pixel(x, y);
        codes += pixel == CTrackbar::kBlackColor       ? 'B'
                 : pixel == CTrackbar::kShadowColor    ? 'S'
                 : pixel == CTrackbar::kHighlightColor ? 'H'
                 : pixel == CTrackbar::kFaceColor      ? 'F'
                                                       : '?';
    }
    return codes;
}

TEST_F(TrackbarTest, ChannelAndTicksArePixelExactEnabledAndDisabled) {
    // 104 x 30 over 0..7: origin (2, 4), channel 91 pixels, ticks every 13 pixels from x 6.
    CTrackbar &bar = Make(104, 30, 0, 7, 0);
    bar.SetBorder(0);
    const int y0 = 4;
    const struct {
        int pos; // away from the columns looked at
        int x;
        const char *enabled; // rows y0 .. y0 + 21
        const char *disabled;
    } cases[] = {
        // Mid channel, between ticks.
        {0, 40, "FFFBBSFFFHSFFFFFFFFFFF", "FFFSSFFFFFHFFFFFFFFFFF"},
        // The channel's left end, with the first tick below it.
        {7, 6, "FFFBBBBBBBSFFFFBBBBBBF", "FFFSSSSSSSHFFFFSSSSSSF"},
        {7, 7, "FFFBBBBBBHSFFFFSSSSSSF", "FFFSSSSSSFHFFFFHHHHHHF"},
        {7, 8, "FFFBBSSSFHSFFFFFFFFFFF", "FFFSSFFFFFHFFFFFFFFFFF"},
        // The channel's right end (x0 + L + 3, + 4) and the last tick at 97.
        {0, 96, "FFFBBHHHHHSFFFFFFFFFFF", "FFFSSFFFFFHFFFFFFFFFFF"},
        {0, 97, "FFFBSSSSSSSFFFFBBBBBBF", "FFFSHHHHHHHFFFFSSSSSSF"},
        {0, 98, "FFFFFFFFFFFFFFFSSSSSSF", "FFFFFFFFFFFFFFFHHHHHHF"},
        // A tick in the middle (position 3).
        {0, 45, "FFFBBSFFFHSFFFFBBBBBBF", "FFFSSFFFFFHFFFFSSSSSSF"},
    };
    for (const auto &c : cases) {
        bar.SetPos(c.pos, 1);
        bar.setEnabled(true);
        EXPECT_EQ(Column(Render(), c.x, y0, 22), c.enabled) << "x " << c.x;
        bar.setEnabled(false);
        EXPECT_EQ(Column(Render(), c.x, y0, 22), c.disabled) << "x " << c.x;
    }
    bar.setEnabled(true);
    // No border: the edges are face; with one, shadow.
    EXPECT_EQ(Render().pixel(0, 0), CTrackbar::kFaceColor);
    bar.SetBorder(1);
    const QImage framed = Render();
    for (const QPoint p : {QPoint(0, 0), QPoint(103, 0), QPoint(0, 29), QPoint(103, 29),
                           QPoint(50, 0), QPoint(0, 15), QPoint(103, 15), QPoint(50, 29)}) {
        EXPECT_EQ(framed.pixel(p), CTrackbar::kShadowColor) << p.x() << "," << p.y();
    }
    EXPECT_EQ(framed.pixel(1, 1), CTrackbar::kFaceColor);
}

TEST_F(TrackbarTest, ThumbFramesComeFromTheBitmapAndPaintingChangesNothing) {
    CTrackbar &bar = Make(104, 30, 0, 7, 2);
    const QImage &thumb = bar.GetThumbBitmap();
    ASSERT_EQ(thumb.size(), QSize(27, 17));
    // The surround became the face colour.
    EXPECT_EQ(thumb.pixel(0, 15), CTrackbar::kFaceColor);
    EXPECT_EQ(thumb.pixel(26, 16), CTrackbar::kFaceColor);

    auto shown = [&](int frame) {
        const QImage image = Render();
        return image.copy(2 + bar.GetThumbX(), 4, 9, 16) ==
               thumb.copy(frame, 0, 9, 16).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(shown(CTrackbar::kNormalFrame));
    const int32_t pos = bar.GetPos();
    const int32_t thumbX = bar.GetThumbX();
    Render();
    EXPECT_EQ(bar.GetPos(), pos);
    EXPECT_EQ(bar.GetThumbX(), thumbX);

    // Pressed while dragged, at the dragged place.
    Mouse(QEvent::MouseButtonPress, 2 + 26 + 1, 4 + 3);
    Mouse(QEvent::MouseMove, 2 + 26 + 1 + 5, 4 + 3);
    EXPECT_EQ(bar.GetThumbX(), 31);
    EXPECT_TRUE(shown(CTrackbar::kPressedFrame));
    EXPECT_EQ(bar.GetPos(), 2); // the position waits for the release
    Mouse(QEvent::MouseButtonRelease, 2 + 26 + 1 + 5, 4 + 3);
    EXPECT_EQ(bar.GetPos(), 2);
    EXPECT_EQ(bar.GetThumbX(), 26);
}

} // namespace
