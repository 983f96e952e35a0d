/*
 * Repeats a button's click while the mouse is held on it. A normal press goes to a continuous
 * tracker, Press sends the first click and sets the timer, and TrackInside sends the others.
 */
#include "framework/controls/CRepeaterAnimButton.h"

#include "framework/controls/XAnimControlTracker.h"

CRepeaterAnimButton::CRepeaterAnimButton(XImageGroup *group, const XPoint &position,
                                         XAnimationLayer *layer, int32_t intervalMs,
                                         int32_t initialDelayMs)
    : XAnimButton(group, position, layer), interval_(intervalMs), initialDelay_(initialDelayMs) {}

CRepeaterAnimButton::CRepeaterAnimButton(int32_t imageId, int32_t count, const XPoint &position,
                                         XAnimationLayer *layer, int32_t intervalMs,
                                         int32_t initialDelayMs)
    : XAnimButton(imageId, count, position, layer), interval_(intervalMs),
      initialDelay_(initialDelayMs) {}

bool CRepeaterAnimButton::HandleMouseDown(const XEvent &event) {
    if (IsScanning()) {
        // The plain button's press and release: the one notification comes from the release.
        XAnimButton::Press(event, 1);
        XAnimButton::Release(event, 1);
    } else {
        new XAnimControlTracker(this, true);
    }
    return true;
}

void CRepeaterAnimButton::Press(const XEvent &event, int32_t inside) {
    XAnimButton::Press(event, inside);
    Notify(kAnimControlClicked);
    // Set so that the test in TrackInside first holds after the initial delay: at clock 5000 with
    // delay 1000 and interval 400 this stores 5600, due at 6000.
    lastTime_ = GetAnimationClock() + initialDelay_ - interval_;
}

void CRepeaterAnimButton::TrackInside(const XEvent &, int32_t inside) {
    SetHilite(inside);
    const int32_t now = GetAnimationClock();
    // Signed difference: the clock may wrap.
    if (inside != 0 && now - (lastTime_ + interval_) >= 0) {
        Notify(kAnimControlClicked);
        // Counting from now means a late call gives one click, not a burst to catch up.
        lastTime_ = now;
    }
}

void CRepeaterAnimButton::Release(const XEvent &event, int32_t) {
    // Passes 0 whatever `inside` says, so the base class treats the release as outside.
    XAnimButton::Release(event, 0);
}
