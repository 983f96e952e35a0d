#pragma once
// MTextButton: what a text button's press tracker asks of its button: its looks, its command
// and where a release sends it.

#include <cstdint>

class CTextSpriteAnimation;
class XCmdTarget;
struct XEvent;

class MTextButton {
public:
    // Sent to the pane for a release outside the button or a button without a command.
    static constexpr int32_t kOutsideCommand = 999777;
    // How the button was last clicked.
    static constexpr int16_t kByKey = 1;
    static constexpr int16_t kByMouse = 2;

    virtual ~MTextButton() = default;

    // The button's animation, which the tracker lifts and tests the mouse against.
    virtual CTextSpriteAnimation *GetButtonSprite() = 0;
    virtual int32_t GetCommand() const = 0;
    // 1 when the look changed.
    virtual int32_t ShowNormal() = 0;
    virtual int32_t ShowPressed() = 0;
    // To the target, or to the pane of the button's layer without one.
    virtual void PostCommand() = 0;
    // The pane of the button's layer, or none.
    virtual XCmdTarget *GetPaneTarget() const = 0;
    virtual void SetReleaseEvent(const XEvent &event) = 0;
    virtual void SetActivation(int16_t activation) = 0;
};
