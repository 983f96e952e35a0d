#pragma once
// CSplash: the bitmap splash, a borderless top-most window with a thin border that shows one of
// the program's bitmaps in the middle of the screen. It never takes the activation. It closes
// itself once it has been shown for its hold time (checked by a 250 ms timer); after its
// minimum time a key or a left or middle click on it closes it early and is consumed; each
// right press adds a second to the hold time. A minimum time of 0 means input never closes it.
//
// Times are read from the program's clock (platform/Clock.h). The start-up shows it, on the
// 3.x host only, for 3000 ms with a minimum of 0.
//
// When its window goes, an auto-deleting splash deletes itself (later, from Qt's loop) and the
// owner's pointer to it is cleared at once; then the window below is painted again.

#include <QWidget>

#include <cstdint>

class CSplash : public QWidget {
public:
    static constexpr int kTimerPeriodMs = 250;
    static constexpr int32_t kRightClickExtraMs = 1000;

    // `ownerPointer` (may be null) is cleared when the splash goes.
    CSplash(bool autoDelete, CSplash **ownerPointer);
    ~CSplash() override;
    CSplash(const CSplash &) = delete;
    CSplash &operator=(const CSplash &) = delete;

    // Shows bitmap `bitmapId` centred on the screen, owned by `parent`; the hold time is at
    // least the minimum. False when the bitmap does not load or is empty, or the timer cannot
    // start; nothing is shown then.
    virtual bool Create(QWidget *parent, int32_t bitmapId, int32_t minimumMs, int32_t holdMs);

    // The splash's own input as the window messages (WM_KEYDOWN, WM_LBUTTONDOWN, ...): true
    // when it closed the splash and the message is taken.
    bool PreTranslateMessage(uint32_t message);
    // The 250 ms timer: closes the splash once the hold time has passed.
    void OnTimer();
    // Closes the window (the timer stops), then deletes the object when it deletes itself.
    void DestroyWindow();

    int32_t GetMinimumTime() const { return minimumTime_; }
    int32_t GetHoldTime() const { return holdTime_; }
    bool HasTimer() const { return timerId_ != 0; }
    bool IsOpen() const { return open_; }
    int32_t GetBitmapId() const { return bitmapId_; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // WM_CREATE: the timer and the start tick, unless both times are 0.
    bool OnCreate();
    void PostNcDestroy();

    uint32_t startTick_ = 0;
    int32_t minimumTime_ = 0;
    int32_t holdTime_ = 0;
    int timerId_ = 0;
    int32_t bitmapId_ = 0;
    bool autoDelete_ = false;
    CSplash **ownerPointer_ = nullptr;
    bool open_ = false;
};
