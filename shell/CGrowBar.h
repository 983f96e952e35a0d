#pragma once
// CGrowBar: the Grow Slides page's picture slider. It takes over one of the page's scroll bars
// and shows an activity's track picture with a thumb on it; its value is the level plus one.
//
// The arithmetic is the system's, exactly. With `span` 3 (every bar) the range runs from 1 to
// top = levels + 2, and a step is pixelsPerStep = (client width - 1) / top pixels (a float).
// The thumb of value v sits at trunc((v - 1) * pixelsPerStep), except that any value from the
// level count up is drawn at the top place, levels * pixelsPerStep: the top level so sits two
// steps right of the level below it. A released drag snaps to trunc(x / pixelsPerStep + 0.5) + 1.
// GetValue never answers more than the level count (it folds a larger value back to it);
// Increment at the top moves the value past it, yet the bar still reads and draws the top.
// Painting changes nothing: the thumb's place comes from a clamped copy of the value.
//
// Pressing the track beside the thumb steps toward the pointer at once, then every 150 ms once
// 350 ms have passed, until the thumb reaches the pointer or the pointer leaves the track; the
// steps run on Qt timers, which keep running in modal dialogs. Left and Right step; Up and Down
// tell the page (kUpDownMessage). The thumb shows focused (1022), normal (1023) or pressed (1024).

#include "shell/CDialogSlider.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <cstdint>

class CGrowBar : public CDialogSlider {
public:
    static constexpr QRgb kFaceColor = 0xFFC0C0C0;
    // Thumb states.
    static constexpr int kFocused = 0;
    static constexpr int kNormal = 1;
    static constexpr int kPressed = 2;
    // The timers: 1 waits before the steps repeat, 2 repeats them.
    static constexpr int kFirstTimer = 1;
    static constexpr int kRepeatTimer = 2;
    static constexpr int kFirstDelayMs = 350;
    static constexpr int kRepeatMs = 150;

    // The margins around the track and the three thumbs, shared by every bar; the page sets
    // them up (0, 3, 1, 3 and 1022, 1023, 1024) before it makes its bars. A missing picture
    // throws CResourceException, as the resource loader does.
    static void SetUpGrowBarPictures(const QRect &margins, int32_t focusedId, int32_t normalId,
                                     int32_t pressedId);

    // Loads the track picture; the bar is a window of its own only after Init.
    CGrowBar(int32_t trackId, int32_t span);
    ~CGrowBar() override;

    // Takes over the control `id` of `parent` and sets the range up for `levels` levels; a start
    // outside 1 .. top becomes 1. False when `parent` has no such control.
    bool Init(int id, QWidget *parent, int32_t levels, int32_t start);
    bool IsInitialised() const { return initialised_; }

    int32_t GetValue();
    // The previous value; nothing changes when the clamped value is the current one, unless
    // `force` is set.
    int32_t SetValue(int32_t value, int redraw, int force);
    void Decrement(int redraw) { SetValue(GetValue() - 1, redraw, 0); }
    void Increment(int redraw) { SetValue(GetValue() + 1, redraw, 0); }

    // The model, for the page and for tests.
    int32_t GetRawValue() const { return value_; }
    int32_t GetTop() const { return top_; }
    float GetPixelsPerStep() const { return pixelsPerStep_; }
    // Where the thumb is drawn: from the value, or where a drag holds it.
    int32_t GetThumbX() const;
    // Where the thumb of `value` is drawn.
    int32_t ThumbXFor(int32_t value) const;
    int GetThumbState() const { return thumbState_; }
    QRect GetTrackRect() const;
    QRect GetThumbRect() const;
    int GetTimerId() const { return timerId_; }
    int GetTimerInterval() const { return timer_.interval(); }
    // One timer tick, as the running timer gives it.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Press(const QPoint &point);
    void StepToward(const QPoint &point);
    void StartTimer(int id);
    void StopTimer();
    void SetThumbState(int state);

    QImage track_;
    QSize bufferSize_;
    int32_t span_ = 3;
    int32_t top_ = 3;
    int32_t value_ = 1;
    float pixelsPerStep_ = 1.0f;
    int thumbState_ = kNormal;
    int32_t dragOffset_ = 0;
    int32_t dragX_ = 0;
    bool dragging_ = false;
    bool captured_ = false;
    bool repeating_ = false;
    int timerId_ = 0;
    QPoint lastPoint_;
    QTimer timer_;
    bool initialised_ = false;
};

// The program's bitmap resource `id` as a picture; CResourceException when there is none or it
// is unreadable.
QImage LoadPictureResource(int32_t id);
