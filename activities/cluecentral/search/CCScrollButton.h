#pragma once
// CCScrollButton: the next ('sclf') and previous ('scrg') buttons of the search results. A
// press steps once at once and keeps stepping while the button is held, faster and faster
// (CCScrollTimer); every step is a posted CCScrollButtonCallBack. From the press to the
// completion the release posts (CCScrollCompletionCallback) the population stays locked and the
// pane's idle hints and ambient animations are paused, so the steps run under one lock. The
// release ends the repeat wherever the mouse is let go.
//
// A button deleted while held (its display going away mid-press) still posts a completion, so
// the pane's hints and animations come back; the display itself gives back the lock.

#include "framework/core/MSafePtrTarget.h"
#include "game/FWButton.h"

#include <memory>

class CCScrollTimer;
class MResultsBrowser;

class CCScrollButton : public FWButton, public MSafePtrTarget {
public:
    static constexpr int32_t kFirstRepeatMs = 350;

    CCScrollButton(int32_t command, MResultsBrowser *display, XAnimationLayer *layer,
                   const XPoint &position, const FWButtonImages &images,
                   const FWButtonSounds *sounds);
    ~CCScrollButton() override;

    bool HandleMouseDown(const XEvent &event) override;
    // State 3 enables the button's tool tip and state 1 disables it.
    void SetState(int32_t state, bool redraw) override;
    XTracker *CreateTracker(const XEvent &event, FWButton *button, int32_t upId,
                            int32_t downId) override;
    void Activate() override;

    // The auto-repeat of the press now held; null when not held.
    CCScrollTimer *GetTimer() const { return timer_.get(); }

private:
    MResultsBrowser *display_;
    std::unique_ptr<CCScrollTimer> timer_;
};
