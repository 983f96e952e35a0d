#pragma once
// RebusPaneButtons: the buttons the Rebus pane stands up: the command buttons in their slots
// (RebusPaneLayout), the three mode buttons in their radio group and the sign behind them. Each
// button posts its command to the pane, and its tip goes to the pane's tip manager. Which buttons
// stand and where is the pane's choice; this keeps them, makes and deletes them, and sets their
// states with the tips to match.

#include "activities/rebus/pane/RebusPaneLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class FWButton;
class FWRadioButton;
class FWRadioGroup;
class CToolTipManager;
class XAnimationLayer;
class XCmdTarget;
class XSpriteAnimation;

class RebusPaneButtons {
public:
    // The buttons post to `target`.
    explicit RebusPaneButtons(XCmdTarget *target);
    ~RebusPaneButtons();
    RebusPaneButtons(const RebusPaneButtons &) = delete;
    RebusPaneButtons &operator=(const RebusPaneButtons &) = delete;

    // The layer the buttons and the sign live on; set before any is made.
    void SetLayer(XAnimationLayer *layer) { layer_ = layer; }
    // The manager the tips go to; without one the buttons have no tips.
    void SetToolTips(CToolTipManager *tips) { tips_ = tips; }

    // The button of the slot; null when it does not stand.
    FWButton *Get(size_t slot) const { return buttons_[slot].get(); }
    void Make(size_t slot, const XPoint &at);
    void Delete(size_t slot);
    // On (3) or dimmed (1), with the tip to match; nothing for a slot without a button.
    void SetState(size_t slot, bool on);
    // The open button: on in edit mode when the child has saved boards, in challenge mode when
    // the challenge folder holds boards, dimmed otherwise.
    void UpdateOpen(int32_t mode, bool challengesPresent);

    // Makes the mode buttons once, selects the mode's and keeps its tip off; in challenge mode
    // all three are disabled.
    void MakeModeButtons(int32_t mode);
    // All three on, the current mode's selected, or all off; a tip shows on the others when on.
    void EnableModeButtons(bool enabled, int32_t mode);
    void ShowModeSign(int32_t mode);

    // The button of a command, the mode buttons' too; null when it does not stand.
    FWButton *GetByCommand(int32_t command) const;
    XSpriteAnimation *GetModeSign() const { return modeSign_.get(); }
    FWRadioGroup *GetModeGroup() const { return modeGroup_.get(); }

    // Deletes them all, the command buttons first, with no word to the tip manager (the pane
    // deletes it first).
    void Release();

private:
    // Whether the child's rebus folder holds a board file.
    static bool HasSavedBoards();

    XCmdTarget *target_;
    CToolTipManager *tips_ = nullptr;
    XAnimationLayer *layer_ = nullptr;
    std::array<std::unique_ptr<FWButton>, RebusPaneLayout::kSlotCount> buttons_;
    std::unique_ptr<XSpriteAnimation> modeSign_;
    std::unique_ptr<FWRadioGroup> modeGroup_;
    std::array<std::unique_ptr<FWRadioButton>, 3> modeButtons_;
};
