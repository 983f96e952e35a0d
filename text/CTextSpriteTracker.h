#pragma once
// CTextSpriteTracker: drags a text sprite (or a text box, a text button, a word box) with the
// mouse. At the press it hides the pointer, notes the sprite's place in its layer (its order and
// the animation behind it), lifts it to the drag order in front of everything and moves it;
// every poll moves it with the mouse, clamped to the limit; the release puts it back into its
// place in the drawing order and shows the pointer. A drag cut short (the tracker deleted
// without a release) shows the pointer again too.
//
// Owners that act on the drop derive their trackers from this one and override the move and
// end steps.

#include "framework/display/XAnimationTracker.h"

#include <cstdint>

class CTextSpriteTracker : public XAnimationTracker {
public:
    CTextSpriteTracker(const XEvent &press, XAnimation *animation, bool hideMouse);
    ~CTextSpriteTracker() override;

    void SaveOrder() override { Lift(); }
    void RestoreOrder() override { Drop(); }
    void ShowCursor(bool show) override;

    // Notes the animation's order and the animation that follows it in its layer.
    virtual void Lift();
    // Restores the order; puts the animation just before the noted follower, or at the front
    // of its order when it had none (or the follower has gone).
    virtual void Drop();
    void ClampPoint(XPoint &point) { Constrain(point); }
    void BringToFront() { Raise(); }
    void HideMouse() { ShowCursor(false); }
    void ShowMouse() { ShowCursor(true); }

    int32_t GetSavedOrder() const { return savedOrder_; }
    XAnimation *GetSavedFollower() const { return savedFollower_; }

private:
    int32_t savedOrder_ = 0;
    XAnimation *savedFollower_ = nullptr;
    bool mouseHidden_ = false;
};
