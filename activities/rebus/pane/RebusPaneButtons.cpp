/*
 * Keeps the pane's buttons by slot, along with the three mode buttons and the sign, and keeps each
 * one's tool tip in step with its state. The pane decides what stands and where; the layer and the
 * tip manager must be set before anything is made, since each button is built with both. Slot
 * buttons come and go with the mode, while the mode buttons and the sign are made on first use and
 * then kept until Release.
 */
#include "activities/rebus/pane/RebusPaneButtons.h"

#include "activities/rebus/pane/RebusGame.h"
#include "activities/rebus/pane/RebusReserve.h"
#include "framework/core/FileNames.h"
#include "framework/core/XDirSpec.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSharedIds.h"
#include "game/FWToolTips.h"
#include "text/CTextBuffer.h"

#include <string>

using Layout = RebusPaneLayout;
using enum RebusGame::Mode;

RebusPaneButtons::RebusPaneButtons(XCmdTarget *target) : target_(target) {}

RebusPaneButtons::~RebusPaneButtons() = default;

// Meant for an empty slot: a button already there would be replaced without its tip being removed,
// so the pane asks Get first.
void RebusPaneButtons::Make(size_t slot, const XPoint &at) {
    const Layout::ButtonLook &look = Layout::LookOf(slot);
    buttons_[slot] =
        std::make_unique<FWButton>(look.command, target_, layer_, at, look.images, look.sounds);
    FWToolTips::AddToolTip(tips_, buttons_[slot].get(), look.tip);
}

void RebusPaneButtons::Delete(size_t slot) {
    if (buttons_[slot]) {
        // The tip is found by the button's pointer, so it goes while the button still exists.
        FWToolTips::RemoveToolTip(tips_, buttons_[slot].get());
        buttons_[slot].reset();
    }
}

void RebusPaneButtons::SetState(size_t slot, bool on) {
    FWButton *button = buttons_[slot].get();
    // An empty slot is passed over, which lets the pane hand in a fixed list of slots in any mode.
    if (button == nullptr) {
        return;
    }
    button->SetState(on ? FWButton::kNormal : FWButton::kDimmed, true);
    FWToolTips::EnableToolTip(tips_, button, on);
}

// Edit looks on the disk for saved boards, challenge trusts the caller's flag, and in play the
// button, if it stands, is dimmed.
void RebusPaneButtons::UpdateOpen(int32_t mode, bool challengesPresent) {
    if (!buttons_[Layout::kOpenSlot]) {
        return;
    }
    bool present = false;
    if (mode == kEdit) {
        present = HasSavedBoards();
    } else if (mode == kChallenge) {
        present = challengesPresent;
    }
    SetState(Layout::kOpenSlot, present);
}

// The buttons lie in the order of the mode numbers, so the mode is also the index: play (1)
// selects modeButtons_[1].
void RebusPaneButtons::MakeModeButtons(int32_t mode) {
    if (!modeGroup_) {
        modeGroup_ = std::make_unique<FWRadioGroup>();
        for (size_t i = 0; i < Layout::kModeButtons.size(); ++i) {
            const Layout::ModeButtonLook &look = Layout::kModeButtons[i];
            modeButtons_[i] = std::make_unique<FWRadioButton>(modeGroup_.get(), look.command,
                                                              target_, layer_, look.at,
                                                              look.images, &fw::kModeSounds);
            modeGroup_->AddAndSelect(modeButtons_[i].get());
            FWToolTips::AddToolTip(tips_, modeButtons_[i].get(), look.tip);
        }
    }
    // All tips go on first, which undoes the last call's choice; then the selected mode loses its
    // tip, as there is nothing to switch to.
    for (auto &button : modeButtons_) {
        FWToolTips::EnableToolTip(tips_, button.get(), true);
    }
    if (mode >= kEdit && mode <= kChallenge) {
        FWRadioButton *selected = modeButtons_[static_cast<size_t>(mode)].get();
        modeGroup_->Select(selected, true);
        FWToolTips::EnableToolTip(tips_, selected, false);
    }
    // Challenge starts with the whole group disabled and without tips until
    // EnableModeButtons(true) lights it.
    if (mode == kChallenge) {
        modeGroup_->DisableAll(true);
        for (auto &button : modeButtons_) {
            FWToolTips::EnableToolTip(tips_, button.get(), false);
        }
    }
}

void RebusPaneButtons::EnableModeButtons(bool enabled, int32_t mode) {
    if (!modeGroup_) {
        return;
    }
    if (enabled) {
        modeGroup_->EnableAll(true);
        if (mode >= kEdit && mode <= kChallenge) {
            modeGroup_->Select(modeButtons_[static_cast<size_t>(mode)].get(), true);
        }
    } else {
        modeGroup_->DisableAll(true);
    }
    // A tip shows only for a mode that can be switched to: enabled in play (1), the tips of 0 and
    // 2 are on.
    for (int32_t each = kEdit; each <= kChallenge; ++each) {
        FWToolTips::EnableToolTip(tips_, modeButtons_[static_cast<size_t>(each)].get(), enabled && mode != each);
    }
}

void RebusPaneButtons::ShowModeSign(int32_t mode) {
    if (!modeSign_) {
        modeSign_ = std::make_unique<XSpriteAnimation>(layer_);
        modeSign_->SetOrder(Layout::kSignOrder);
    }
    if (mode == kEdit) {
        modeSign_->SetSpriteIDAndMoveTo(Layout::kEditSign, Layout::kEditSignAt);
    } else {
        modeSign_->SetSpriteIDAndMoveTo(Layout::kOtherSign, Layout::kOtherSignAt);
    }
}

// A known command whose button does not stand gives null, just as an unknown one does.
FWButton *RebusPaneButtons::GetByCommand(int32_t command) const {
    for (size_t slot = 0; slot < Layout::kSlotCount; ++slot) {
        if (Layout::LookOf(slot).command == command) {
            return buttons_[slot].get();
        }
    }
    for (size_t i = 0; i < Layout::kModeButtons.size(); ++i) {
        if (Layout::kModeButtons[i].command == command) {
            return modeButtons_[i].get();
        }
    }
    return nullptr;
}

// Tips are not removed here, so the pane must drop its manager first.
void RebusPaneButtons::Release() {
    for (size_t slot : {Layout::kLeaveSlot, Layout::kCheckSlot, Layout::kHintSlot,
                        Layout::kGrowSlideSlot, Layout::kHelpSlot, Layout::kPrintSlot,
                        Layout::kSaveSlot, Layout::kOpenSlot, Layout::kNewSlot,
                        Layout::kSampleSlot, Layout::kEaselSlot, Layout::kWordListSlot,
                        Layout::kAnswerSlot}) {
        buttons_[slot].reset();
    }
    modeSign_.reset();
    modeGroup_.reset();
    for (auto &button : modeButtons_) {
        button.reset();
    }
}

// A missing child folder or an unreadable folder name counts as no saved boards, which leaves the
// open button dimmed.
bool RebusPaneButtons::HasSavedBoards() {
    XDirSpec folder;
    if (!RebusReserve::FindChildFolder(folder)) {
        return false;
    }
    const std::string name = RebusReserve::PlainNameText(Layout::kRebusFolderText);
    if (name.empty()) {
        return false;
    }
    return FolderHasFileWithExtension(XDirSpec(folder, XString(name.c_str())),
                                      Layout::kBoardCreator, Layout::kBoardFileType,
                                      CTextBuffer(Layout::kBoardExtensionText).ToXString()) != 0;
}
