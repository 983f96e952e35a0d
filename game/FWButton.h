#pragma once
// FWButton: the push button of the island and the activities, a sprite animation with one
// picture per state: 0 hidden, 1 dimmed, 2 alternate, 3 normal, 4 latched, 5 pressed. Only a
// button in state 3 reacts to a press (its kinds widen that), yet a press on it is always
// taken, so nothing beneath a dimmed button sees it. A press plays the press sound and follows
// the mouse with an FWButtonTracker; a release over the button Activates it: the click sound
// plays and the command is posted to the target, so the click's effect runs after the mouse
// handling is over.
//
// The kinds (FWLatchButton, FWRadioButton, FWSingleStateButton, HotButton) change the press,
// the states' pictures and what Activate does.

#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class XAnimationLayer;
class XCmdTarget;
class XTracker;

// The five pictures; 0 means none.
struct FWButtonImages {
    int32_t normal = 0;
    int32_t pressed = 0;
    int32_t dimmed = 0;
    int32_t alternate = 0;
    int32_t latched = 0;
};

// The press and click sounds; 0 means none.
struct FWButtonSounds {
    int32_t press = 0;
    int32_t click = 0;

    void PlayPress() const;
    void PlayClick() const;
};

class FWButton : public XSpriteAnimation {
public:
    enum State : int32_t {
        kHidden = 0,
        kDimmed = 1,
        kAlternate = 2,
        kNormal = 3,
        kLatched = 4,
        kPressed = 5,
    };

    FWButton(int32_t command, XCmdTarget *target, XAnimationLayer *layer, const XPoint &position,
             const FWButtonImages &images, const FWButtonSounds *sounds);
    ~FWButton() override;

    bool HandleMouseDown(const XEvent &event) override;

    virtual void SetState(int32_t state, bool redraw);
    // Starts following the mouse; the framework owns the tracker made.
    virtual XTracker *CreateTracker(const XEvent &event, FWButton *button, int32_t upId,
                                    int32_t downId);
    virtual void Activate();
    virtual void ToggleAlternate();

    int32_t GetState() const { return state_; }
    int32_t GetCommand() const { return command_; }
    XCmdTarget *GetTarget() const { return target_; }
    const FWButtonImages &GetImages() const { return images_; }
    // New pictures for the states; shown from the next SetState.
    void SetImages(const FWButtonImages &images) { images_ = images; }
    void PlayClickSound() const;
    void PlayPressSound() const;
    void PostCommand() const;
    // The pane of the button's layer draws at once.
    void Redraw();

protected:
    // Steps 1 to 3 of every kind's SetState: shows a hidden button that becomes visible and
    // stores the state; the caller then sets the state's picture.
    void EnterState(int32_t state);

    int32_t command_;
    XCmdTarget *target_;
    FWButtonImages images_;
    const FWButtonSounds *sounds_ = nullptr;
    FWButtonSounds soundPair_;
    int32_t state_ = kNormal;
    int32_t savedState_ = kNormal;
};
