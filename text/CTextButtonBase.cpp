/*
 * Handles the two ways of working a push button. A mouse press the sprite base does not take makes
 * a tracker for an enabled button, while a matching shortcut key runs Click, which goes through
 * the pressed look, the wait and the command in one call. Both the posting and the screen updates
 * reach the pane through the button's layer, so a button in no layer skips the updates.
 */
#include "text/CTextButtonBase.h"

#include "framework/core/XPostedCmd.h"
#include "framework/core/XStopWatch.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/sound/XChannelSound.h"
#include "text/CTextBoxButtonTracker.h"

CTextButtonBase::CTextButtonBase(int32_t x, int32_t y, int32_t spriteId, int32_t clickSound,
                                 int32_t command, XCmdTarget *target, int32_t shortcutKey,
                                 int32_t shortcutChar)
    : CTextButtonBase(x, y, spriteId, nullptr, clickSound, command, target, shortcutKey,
                      shortcutChar) {}

CTextButtonBase::CTextButtonBase(int32_t x, int32_t y, int32_t spriteId, PixelMapCreator *creator,
                                 int32_t clickSound, int32_t command, XCmdTarget *target,
                                 int32_t shortcutKey, int32_t shortcutChar)
    : CTextSpriteAnimation(XPoint(x, y), spriteId, creator, 0, 0), command_(command),
      target_(target), shortcutKey_(shortcutKey), shortcutChar_(shortcutChar),
      clickSound_(clickSound) {}

CTextButtonBase::~CTextButtonBase() = default;

bool CTextButtonBase::HandleMouseDown(const XEvent &event) {
    // The sprite base sees the press first; click sound and tracker follow only when it answers
    // false and the button is enabled.
    if (!CTextSpriteAnimation::HandleMouseDown(event) && !IsDisabled()) {
        if (clickSound_ != 0) {
            PlayChannelSound(clickSound_);
        }
        // Made, it is the current tracker; the dispatching pane begins it with this press.
        new CTextBoxButtonTracker(event, this, kRepeatMs, kHoldMs);
    }
    return true;
}

int32_t CTextButtonBase::HandleKeyEvent(const XEvent &event) {
    const bool byCode =
        shortcutKey_ != 0 && event.GetKeyCode() == static_cast<uint32_t>(shortcutKey_);
    const bool byChar = shortcutChar_ != 0 && event.GetChar() == shortcutChar_;
    if (!byCode && !byChar) {
        return 0;
    }
    // Stored before Click, which posts the command, so that a receiver reading the activation and
    // key event finds this key press.
    activation_ = kByKey;
    keyEvent_ = event;
    Click();
    return 1;
}

void CTextButtonBase::Click() {
    ShowPressed();
    UpdatePane();
    XDelay(kHoldMs);
    ShowNormal();
    UpdatePane();
    if (command_ != 0) {
        PostCommand();
    }
}

XCmdTarget *CTextButtonBase::GetPaneTarget() const {
    return layer_ != nullptr ? layer_->GetPane() : nullptr;
}

// Without a target and without a layer, a null target is passed on.
void CTextButtonBase::PostCommand() {
    ::PostCommand(target_ != nullptr ? target_ : GetPaneTarget(), command_);
}

void CTextButtonBase::UpdatePane() {
    if (layer_ != nullptr) {
        if (XLayerPane *pane = layer_->GetPane()) {
            pane->Update();
        }
    }
}
