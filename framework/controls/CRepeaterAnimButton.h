#pragma once
// CRepeaterAnimButton: an animation button that notifies its click at the press and then again,
// while the mouse stays on it, first after the initial delay and then every interval (the
// scroll arrows of the file dialogs: 3 frames, 400 ms and 400 ms). Its tracker is continuous, so
// the repeats come with the mouse standing still. While scanning a press is one click.

#include "framework/controls/XAnimButton.h"

class CRepeaterAnimButton : public XAnimButton {
public:
    CRepeaterAnimButton(XImageGroup *group, const XPoint &position, XAnimationLayer *layer,
                        int32_t intervalMs, int32_t initialDelayMs);
    CRepeaterAnimButton(int32_t imageId, int32_t count, const XPoint &position,
                        XAnimationLayer *layer, int32_t intervalMs, int32_t initialDelayMs);

    bool HandleMouseDown(const XEvent &event) override;
    void Press(const XEvent &event, int32_t inside) override;
    void TrackInside(const XEvent &event, int32_t inside) override;
    // Ends the press without a further notification.
    void Release(const XEvent &event, int32_t inside) override;

    int32_t GetInterval() const { return interval_; }
    int32_t GetInitialDelay() const { return initialDelay_; }

private:
    int32_t interval_;
    int32_t initialDelay_;
    int32_t lastTime_ = 0;
};
