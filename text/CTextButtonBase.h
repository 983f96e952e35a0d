#pragma once
// CTextButtonBase: the text engine's push button, a text sprite in the pane's text animation
// layer. A press plays its click sound and shows the pressed look while the mouse is held over
// it (at least 133 ms); the release inside posts its command, a release outside (or a button
// without a command) posts 999777 to its pane. Its shortcut, a key code or a character, clicks
// it from the keyboard with the same pressed look, wait and post. A button that shows its
// disabled look takes presses and does nothing with them.
//
// The looks belong to subclasses: here the show operations change nothing and answer 0, and
// the button is in none of its looks.

#include "framework/core/XEvent.h"
#include "text/CTextSpriteAnimation.h"
#include "text/MTextButton.h"

#include <cstdint>

class XCmdTarget;

class CTextButtonBase : public CTextSpriteAnimation, public MTextButton {
public:
    static constexpr int32_t kHoldMs = 133;
    static constexpr int32_t kRepeatMs = 30;

    CTextButtonBase(int32_t x, int32_t y, int32_t spriteId, int32_t clickSound, int32_t command,
                    XCmdTarget *target, int32_t shortcutKey, int32_t shortcutChar);
    ~CTextButtonBase() override;

    CTextSpriteAnimation *GetButtonSprite() override { return this; }

    // Always true: the press is the button's, whether it tracks it or not.
    bool HandleMouseDown(const XEvent &event) override;

    // 1 when the key is the button's shortcut, which clicks it.
    virtual int32_t HandleKeyEvent(const XEvent &event);
    int32_t GetCommand() const override { return command_; }
    // Pressed look, the screen brought up to date, 133 ms, normal look, then the command.
    virtual void Click();
    // 1 when the look changed.
    int32_t ShowNormal() override { return 0; }
    int32_t ShowPressed() override { return 0; }
    virtual void Reset() { ShowNormal(); }
    virtual int32_t ShowDisabled() { return 0; }
    virtual bool IsNormal() const { return false; }
    virtual bool IsPressed() const { return false; }
    virtual bool IsDisabled() const { return false; }
    // To the target, or to the pane of the button's layer without one.
    void PostCommand() override;

    // Brings the pane of the button's layer up to date on the screen now.
    void UpdatePane();
    // The pane of the button's layer, or none.
    XCmdTarget *GetPaneTarget() const override;

    XCmdTarget *GetTarget() const { return target_; }
    int32_t GetClickSound() const { return clickSound_; }
    int16_t GetActivation() const { return activation_; }
    const XEvent &GetReleaseEvent() const { return releaseEvent_; }
    const XEvent &GetKeyEvent() const { return keyEvent_; }
    void SetReleaseEvent(const XEvent &event) override { releaseEvent_ = event; }
    void SetActivation(int16_t activation) override { activation_ = activation; }

protected:
    // For looks drawn by a creator of the subclass's own.
    CTextButtonBase(int32_t x, int32_t y, int32_t spriteId, PixelMapCreator *creator,
                    int32_t clickSound, int32_t command, XCmdTarget *target, int32_t shortcutKey,
                    int32_t shortcutChar);

private:
    int32_t command_;
    XCmdTarget *target_;
    int32_t shortcutKey_;
    int32_t shortcutChar_;
    XEvent releaseEvent_;
    XEvent keyEvent_;
    int16_t activation_ = 0;
    int32_t clickSound_;
};
