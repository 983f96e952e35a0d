/*
 * Holds what the clue kinds share: the latch button, the tip, the count on the board and the rule
 * of one open clue. A click arrives in HandleCommand, which calls the kind's Open or Close; Open
 * goes through BecomeOpenClue, which closes the previous clue and records this one on the board.
 * The board's open clue is the shared state that IsOpen reads, so whatever closes or destroys a
 * clue has to clear it. OpenPicture and ClosePicture add a faded image for the kinds that show
 * one.
 */
#include "activities/cluecentral/clues/Clue.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/MClueBoard.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "game/FWLatchButton.h"
#include "game/FWSharedIds.h"
#include "game/TPixMapFaderAnim.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CToolTipManager.h"

#include <array>
#include <string>

using namespace cluecentral;

namespace {

constexpr int32_t kPressSound = 730008;
constexpr int32_t kLatchedOffset = 150;
constexpr uint32_t kImgType = MakeFourCharCode("IMG ");

struct ClueLook {
    int32_t baseSprite;
    int32_t clickSound;
    int32_t tipText;
};

// By kind: picture, text, sound.
constexpr std::array<ClueLook, 3> kLooks = {
    ClueLook{700009, 730009, 740003}, {700013, 730011, 740004}, {700011, 730010, 740005}};

FWButtonImages ImagesOf(int32_t kind) {
    const int32_t base = kLooks[static_cast<size_t>(kind)].baseSprite;
    // For a text clue the base is 700013, which gives 700013, 700014, 0, 700163 and 700163.
    return FWButtonImages{base, base + 1, 0, base + kLatchedOffset, base + kLatchedOffset};
}

} // namespace

Clue::Clue(int32_t kind, uint32_t resourceId, XAnimationLayer *layer, const XPoint &position,
           bool hidden, MClueBoard *board)
    : kind_(kind), resourceId_(resourceId), position_(position), layer_(layer), board_(board) {
    // An unknown kind borrows the picture clue's look so that the table index stays in range;
    // kind_ keeps the value given.
    const size_t look = kind >= kPicture && kind <= kSound ? static_cast<size_t>(kind) : 0;
    const FWButtonSounds sounds{kPressSound, kLooks[look].clickSound};
    button_ = std::make_unique<FWLatchButton>(kClick, this, layer, position,
                                              ImagesOf(static_cast<int32_t>(look)), &sounds);
    if (hidden) {
        button_->SetState(FWButton::kHidden, false);
    }
    if (board_ != nullptr) {
        // Raises the count from which CreateClue takes the next slot; the destructor lowers it
        // again.
        board_->CountLiveClue(1);
    }
}

Clue::~Clue() {
    if (tipAdded_ != 0) {
        if (MCluePane *pane = Pane(); pane != nullptr && pane->GetToolTips()) {
            // The tip is found by its rectangle, so the bounds saved by AddTip are used and not
            // the button's present ones.
            pane->GetToolTips()->RemoveRectTip(tipArea_.left, tipArea_.top, tipArea_.right,
                                               tipArea_.bottom);
        }
    }
    button_.reset();
    if (board_ != nullptr) {
        board_->CountLiveClue(-1);
    }
    // Clears the board's pointer so that it does not go on pointing at a destroyed clue.
    if (IsOpen()) {
        board_->SetOpenClue(nullptr);
    }
}

int32_t Clue::TipText(int32_t kind) {
    return kLooks[static_cast<size_t>(kind)].tipText;
}

XPoint Clue::SlotPosition(int32_t n) {
    // Slots fill two columns row by row: slot 0 is at (16, 115), slot 1 at (52, 115) and slot 3 at
    // (52, 150).
    return XPoint((n % 2) * 36 + 16, (n / 2) * 35 + 115);
}

MCluePane *Clue::Pane() const {
    return board_ != nullptr ? board_->GetCluePane() : nullptr;
}

bool Clue::IsOpen() const {
    return board_ != nullptr && board_->GetOpenClue() == static_cast<const MClue *>(this);
}

void Clue::AddTip(int32_t textId) {
    MCluePane *pane = Pane();
    if (pane == nullptr || pane->GetToolTips() == nullptr) {
        return;
    }
    button_->GetBounds(tipArea_);
    pane->GetToolTips()->AddRectTip(tipArea_, textId, fw::kTipDelay);
    // Set only once a tip was really registered; without a pane or its tips the destructor has
    // nothing to remove.
    tipAdded_ = 1;
}

int Clue::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command != kClick) {
        return XCmdTarget::HandleCommand(command, sender);
    }
    // The button has already toggled: latched means the child opened the clue.
    if (button_->IsLatched()) {
        XPrefs &store = GetUserPrefs();
        MCluePane *pane = Pane();
        if (store.GetBoolPref(kSelectionSection, kFirstClueClickedKey, 0) == 0 && pane != nullptr &&
            !pane->IsSolved()) {
            pane->StartIdleTimer();
            // A sound clue brings the picker once its sound has been heard ('CCfd').
            if (kind_ != kSound) {
                pane->CreateAttrSpecifier(true);
            }
        }
        Open();
        // Must follow Open, because CCSoundClue::Open reads this preference to learn whether this
        // is the first clue clicked.
        store.SetLongPref(kSelectionSection, kFirstClueClickedKey, 1);
        if (board_ != nullptr) {
            board_->RaiseProgress(1);
        }
    } else {
        Close();
    }
    return 1;
}

void Clue::ShowButton() {
    // Only a hidden button changes; a latched or dimmed one keeps its state.
    if (button_->GetState() == FWButton::kHidden) {
        button_->SetState(FWButton::kNormal, true);
    }
}

void Clue::ToggleHighlight() {
    button_->ToggleAlternate();
}

void Clue::DimButton() {
    button_->SetState(FWButton::kDimmed, true);
}

bool Clue::BecomeOpenClue() {
    MClue *open = board_ != nullptr ? board_->GetOpenClue() : nullptr;
    if (open != nullptr && open != static_cast<MClue *>(this)) {
        // The old clue closes while the board still names it, so its own Close clears that entry
        // before this clue takes it.
        open->Close();
    }
    bool latchedNow = false;
    if (!button_->IsLatched()) {
        button_->SetState(FWButton::kLatched, true);
        latchedNow = true;
    }
    if (board_ != nullptr) {
        board_->SetOpenClue(this);
    }
    return latchedNow;
}

void Clue::OpenPicture(std::unique_ptr<TPixMapFaderAnim> &picture) {
    if (board_ != nullptr) {
        board_->HidePicture();
    }
    // A clue that is already open keeps its picture, with no second load or fade.
    if (IsOpen()) {
        return;
    }
    BecomeOpenClue();
    const auto id = static_cast<int32_t>(resourceId_);
    // Either image type will do. With neither, the clue stays open and latched but shows nothing,
    // and a click can still close it.
    if (FindResourceInChain(kImgType, id) == 0 && FindResourceInChain(kPcxImageType, id) == 0) {
        return;
    }
    try {
        picture = std::make_unique<TPixMapFaderAnim>(id, layer_);
        picture->MoveTo(XPoint(kContentX, kContentY));
        // The fade in runs the level from 1 down to 0, so the start level has to be set before
        // FadeTo.
        picture->SetLevel(XFixed(1));
        picture->FadeTo(XFixed(0), kFadeInMs);
    } catch (const CException &error) {
        // The clue stays open with nothing shown.
        platform::DebugLog("Clue " + std::to_string(resourceId_) + " not shown: " + error.what() +
                           "\n");
        picture.reset();
    }
}

void Clue::ClosePicture(std::unique_ptr<TPixMapFaderAnim> &picture) {
    picture.reset();
    if (IsOpen()) {
        board_->SetOpenClue(nullptr);
    }
    // Needed when the program or another clue closes this one, since no click has released the
    // button then.
    button_->SetState(FWButton::kNormal, true);
}
