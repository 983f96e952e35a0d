// The grow bar as a model: its range and steps per activity, where the thumb is drawn, the top
// level's place, the snap of a released drag, the repeating steps of a held press (the timer
// ticks given by the test), keys, focus looks and a missing picture.

#include "shell/CGrowBar.h"

#include "platform/Exceptions.h"
#include "tests/shell/AdultPageTestSupport.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <vector>

namespace {

// Delivers a left-button event straight to the widget, so its handler has finished when this
// returns. A release carries no held buttons, because Qt reports the buttons as they are after the
// event. The same point serves as local and global position.
void Mouse(QWidget *widget, QEvent::Type type, int x, int y) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), QPointF(x, y), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Key(QWidget *widget, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class CGrowBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before the first widget is made, or Qt aborts.
        testsupport::EnsureQtApp();
        parent_ = std::make_unique<QWidget>();
    }
    QWidget &Parent() { return *parent_; }
    std::unique_ptr<QWidget> parent_;
};

TEST_F(CGrowBarTest, RangeStepsAndThumbPlacesPerActivity) {
    // The top is the levels plus two, and a step is the width less one, divided by the top: 183 /
    // 14 = 13.07 for 12 levels. A value below the levels stands at (value - 1) steps, cut to whole
    // pixels: value 11 gives 130.7, so 130. The value equal to the levels stands one step further,
    // at 12 * 13.07 = 156.9, so 156, and the value after it shares that place.
    const struct {
        int32_t track;
        int32_t levels;
        int width;
        int32_t top;
        float step;
        std::vector<int32_t> thumbX; // values 1, 2, 3, then levels - 1, levels, levels + 1
    } cases[] = {
        {1119, 12, 184, 14, 183.0f / 14, {0, 13, 26, 130, 156, 156}},
        {1120, 20, 288, 22, 287.0f / 22, {0, 13, 26, 234, 260, 260}},
        {1121, 14, 210, 16, 209.0f / 16, {0, 13, 26, 156, 182, 182}},
        {1122, 19, 275, 21, 274.0f / 21, {0, 13, 26, 221, 247, 247}},
    };
    for (const auto &c : cases) {
        CGrowBar *bar = testsupport::MakeGrowBar(Parent(), c.track, c.levels);
        EXPECT_EQ(bar->size(), QSize(c.width, 24)) << c.track;
        EXPECT_EQ(bar->GetTop(), c.top) << c.track;
        EXPECT_FLOAT_EQ(bar->GetPixelsPerStep(), c.step) << c.track;
        const int32_t values[] = {1, 2, 3, c.levels - 1, c.levels, c.levels + 1};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(bar->ThumbXFor(values[i]), c.thumbX[i]) << c.track << " value " << values[i];
        }
        delete bar;
    }
}

TEST_F(CGrowBarTest, TopLevelSitsTwoStepsRightAndRightKeyKeepsIt) {
    CGrowBar *bar = testsupport::MakeGrowBar(Parent(), 1119, 12);
    EXPECT_EQ(bar->GetValue(), 1);
    EXPECT_EQ(bar->GetThumbX(), 0) << "level 0 at the left end";
    bar->SetValue(11, 1, 0); // level 10
    const int32_t level10 = bar->GetThumbX();
    bar->SetValue(12, 1, 0); // level 11, the top
    EXPECT_EQ(bar->GetThumbX(), static_cast<int32_t>(12 * bar->GetPixelsPerStep()));
    // Here 156 - 130 = 26 has to exceed 26 - 1. The one pixel of slack allows for both places
    // being cut to whole pixels.
    EXPECT_GT(bar->GetThumbX() - level10, static_cast<int32_t>(2 * bar->GetPixelsPerStep()) - 1);

    Key(bar, Qt::Key_Right);
    // The raw value has to be read before GetValue, which puts the 13 back to 12 as it answers.
    EXPECT_EQ(bar->GetRawValue(), 13) << "past the top inside";
    const int32_t topX = bar->GetThumbX();
    EXPECT_EQ(topX, 156);
    EXPECT_EQ(bar->GetValue(), 12);
    EXPECT_EQ(bar->GetRawValue(), 12);
    EXPECT_EQ(bar->GetThumbX(), topX);
    // SetValue clamps into the range and answers the previous value.
    EXPECT_EQ(bar->SetValue(40, 1, 0), 12);
    // The limit is the bar's top of 14, not its 12 levels. The next call answers this raw 14.
    EXPECT_EQ(bar->GetRawValue(), 14);
    EXPECT_EQ(bar->SetValue(-3, 1, 0), 14);
    EXPECT_EQ(bar->GetValue(), 1);
}

TEST_F(CGrowBarTest, ReleasedDragSnapsToTheNearerStep) {
    CGrowBar *bar = testsupport::MakeGrowBar(Parent(), 1119, 12);
    // Steps of 13.07 pixels: 19 is nearer 13 (value 2), 20 nearer 26 (value 3).
    for (const auto &[dropX, value] : {std::pair{19, 2}, std::pair{20, 3}, std::pair{400, 12}}) {
        bar->SetValue(1, 1, 0);
        // At value 1 the thumb covers 0 to 14, so a press at 5 grabs it and does not step. The
        // grab keeps its offset of 5, which is why moving to 5 + dropX puts the thumb's left edge
        // at dropX.
        Mouse(bar, QEvent::MouseButtonPress, 5, 10);
        EXPECT_EQ(bar->GetThumbState(), CGrowBar::kPressed);
        Mouse(bar, QEvent::MouseMove, 5 + dropX, 10);
        // The thumb is 15 pixels wide, so the drag to 400 stops at 169.
        EXPECT_EQ(bar->GetThumbX(), std::min(dropX, 184 - 15)) << "the thumb follows, kept inside";
        EXPECT_EQ(bar->GetRawValue(), 1) << "the value waits for the release";
        Mouse(bar, QEvent::MouseButtonRelease, 5 + dropX, 10);
        EXPECT_EQ(bar->GetValue(), value) << dropX;
        EXPECT_EQ(bar->GetThumbState(), CGrowBar::kFocused);
    }
}

TEST_F(CGrowBarTest, HeldPressStepsAtOnceThenEveryRepeatUntilTheThumbIsThere) {
    CGrowBar *bar = testsupport::MakeGrowBar(Parent(), 1119, 12);
    // The thumb is still at the left end, so 100 lies on the track to its right and the press
    // steps towards it.
    Mouse(bar, QEvent::MouseButtonPress, 100, 10);
    EXPECT_EQ(bar->GetValue(), 2) << "one step at once";
    EXPECT_EQ(bar->GetTimerId(), CGrowBar::kFirstTimer);
    EXPECT_EQ(bar->GetTimerInterval(), 350);
    // The test calls the tick itself, so no real time has to pass.
    bar->OnTimer(); // 350 ms: the repeat begins, without a step
    EXPECT_EQ(bar->GetValue(), 2);
    EXPECT_EQ(bar->GetTimerId(), CGrowBar::kRepeatTimer);
    EXPECT_EQ(bar->GetTimerInterval(), 150);
    std::vector<int32_t> values;
    // At value 7 the thumb covers 78 to 92 and still misses 100, so the sixth tick makes the last
    // step. The four after it show that the value rests while the button stays down.
    for (int tick = 0; tick < 10; ++tick) {
        bar->OnTimer(); // every 150 ms
        values.push_back(bar->GetValue());
    }
    // Value 8 puts the thumb (91 .. 105) under the pointer: no step after that.
    EXPECT_EQ(values, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 8, 8, 8, 8}));
    // Off the track the timer stops; back on it, a step at once and the repeat again.
    Mouse(bar, QEvent::MouseMove, 100, 1);
    EXPECT_EQ(bar->GetTimerId(), 0);
    Mouse(bar, QEvent::MouseMove, 150, 10);
    // The new thumb, 104 to 118, is still short of 150: coming back gives one step and leaves the
    // rest to the repeat, without the 350 ms wait.
    EXPECT_EQ(bar->GetValue(), 9);
    EXPECT_EQ(bar->GetTimerId(), CGrowBar::kRepeatTimer);
    Mouse(bar, QEvent::MouseButtonRelease, 150, 10);
    EXPECT_EQ(bar->GetTimerId(), 0);
    // The pointer was last at 150, still right of the thumb, so this tick would step if the press
    // were still held.
    bar->OnTimer();
    EXPECT_EQ(bar->GetValue(), 9) << "no capture, no step";
}

TEST_F(CGrowBarTest, KeysAndFocusLooks) {
    CGrowBar *bar = testsupport::MakeGrowBar(Parent(), 1120, 20);
    std::vector<uint32_t> sent;
    bar->SetParentSink([&](uint32_t message, int32_t) { sent.push_back(message); });
    // From value 1 the three keys go to 2, 3 and back to 2.
    Key(bar, Qt::Key_Right);
    Key(bar, Qt::Key_Right);
    Key(bar, Qt::Key_Left);
    EXPECT_EQ(bar->GetValue(), 2);
    // Up and Down go to the parent as messages and leave the value alone. Two entries in all show
    // that Left and Right sent none.
    Key(bar, Qt::Key_Up);
    Key(bar, Qt::Key_Down);
    EXPECT_EQ(sent, (std::vector<uint32_t>{kUpDownMessage, kUpDownMessage}));
    EXPECT_EQ(bar->GetValue(), 2);
    // Keys sent directly do not give the bar the focus, so its look has not changed yet.
    EXPECT_EQ(bar->GetThumbState(), CGrowBar::kNormal);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(bar, &in);
    EXPECT_EQ(bar->GetThumbState(), CGrowBar::kFocused);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(bar, &out);
    EXPECT_EQ(bar->GetThumbState(), CGrowBar::kNormal);
}

TEST_F(CGrowBarTest, MissingPictureFailsAsTheLoaderDoes) {
    // A constructor that throws leaves no object behind, so a caller never holds a bar without its
    // picture.
    EXPECT_THROW(CGrowBar(9999, 3), CResourceException);
    EXPECT_THROW(CGrowBar::SetUpGrowBarPictures(QRect(0, 3, 1, 3), 1022, 9998, 1024),
                 CResourceException);
}

} // namespace
