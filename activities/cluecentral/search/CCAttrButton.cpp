/*
 * Keeps a value button's two queues, its turn count and its flip animation in agreement. The
 * constructor turns the queues to the stored count, each press turns them once more, and the
 * destructor stores the count for the next time. A press also clears the shown results, which no
 * longer fit the criteria, and lets the picker enable its search button.
 */
#include "activities/cluecentral/search/CCAttrButton.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/search/CCAttrButtonAnim.h"
#include "activities/cluecentral/search/CCISetText.h"
#include "activities/cluecentral/search/MAttrPicker.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWSharedIds.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <utility>

using namespace cluecentral;

namespace {

bool MysterySolved(const MCluePane *pane) {
    return pane != nullptr && pane->IsSolved();
}

CToolTipManager *Tips(const MCluePane *pane) {
    return pane != nullptr ? pane->GetToolTips() : nullptr;
}

} // namespace

CCAttrButton::CCAttrButton(XAnimationLayer *layer, std::deque<XString> names,
                           std::deque<int32_t> values, const XPoint &rowPoint, int32_t attribute,
                           int32_t answerValue, MSearchResults *display, MAttrPicker *picker,
                           int32_t turnCount, int32_t row, MCluePane *pane)
    : CTextBox(rowPoint + XPoint(13, 7), kWidth, CTextBuffer(), kFont, kAlignment, XRect()),
      names_(std::move(names)), values_(std::move(values)), attribute_(attribute),
      answerValue_(answerValue), display_(display), pane_(pane), picker_(picker), row_(row) {
    if (names_.empty() || names_.size() != values_.size()) {
        // Never so from the picker; keeps the current entry defined whatever the caller gives.
        names_.assign(1, XString());
        values_.assign(1, 0);
    }
    const auto length = static_cast<int32_t>(values_.size());
    // With the queue 3, 7, 0 the all entry is current at the start. Count 1 turns it to 7, 0, 3
    // and makes 3 current; count 2 makes 7 current. Count 3 would be a full turn, so it needs
    // none, and counts outside the range are also taken as the all entry.
    if (turnCount >= 1 && turnCount < length) {
        for (int32_t i = 0; i < turnCount; ++i) {
            Turn();
        }
        turnCount_ = turnCount;
    } else {
        turnCount_ = length;
    }
    SetLayer(layer, true);
    ShowValueName();
    highlight_ = std::make_unique<XSpriteAnimation>(layer);
    highlight_->MoveTo(rowPoint + XPoint(13, 6));
    highlight_->SetOrder(-2);
    flip_ = std::make_unique<CCAttrButtonAnim>(layer, rowPoint - XPoint(5, 4));
    flip_->SetOrder(5000);
    if (CToolTipManager *tips = Tips(pane_)) {
        tips->AddTip(this, kTip, fw::kTipDelay);
    }
    SetVisible(false);
}

CCAttrButton::~CCAttrButton() {
    if (CToolTipManager *tips = Tips(pane_)) {
        tips->RemoveTip(this);
    }
    // The queued steps were given this box, so they are finished while it still exists.
    flip_->RunToEnd();
    flip_.reset();
    highlight_.reset();
    GetUserPrefs().SetShortPref(kSelectionSection, kAttrInstanceBaseKey + row_,
                                static_cast<int16_t>(turnCount_));
}

bool CCAttrButton::HandleMouseDown(const XEvent &) {
    // An unfinished flip is completed first; its steps would otherwise still be queued ahead of
    // the new ones.
    if (flip_->IsRunning() || flip_->GetCount() > 0) {
        flip_->RunToEnd();
    }
    if (MysterySolved(pane_)) {
        return true;
    }
    // The turn comes before the flip, so that the last name is already the new value's.
    Turn();
    flip_->Play(this, names_.back());
    if (display_ != nullptr) {
        display_->ClearResults();
    }
    if (picker_ != nullptr) {
        picker_->EnableSearchButton();
    }
    // Pressing at the all entry of a queue of three raises the count to 4, which wraps to 1, the
    // first offered value.
    if (++turnCount_ > static_cast<int32_t>(values_.size())) {
        turnCount_ = 1;
    }
    return true;
}

void CCAttrButton::Hilite() {
    highlight_->SetSpriteID(kHighlightSprite);
}

void CCAttrButton::Unhilite() {
    highlight_->SetSpriteID(0);
}

void CCAttrButton::TurnToAnswer() {
    // The test precedes each turn, so a button already at the answer stays put. A full turn
    // without a match ends on the value it began with.
    for (size_t i = 0; i < values_.size() && !IsAtAnswer(); ++i) {
        Turn();
    }
    ShowValueName();
}

// Both queues must move together, or a name would stand for another entry's value.
void CCAttrButton::Turn() {
    names_.push_back(std::move(names_.front()));
    names_.pop_front();
    values_.push_back(values_.front());
    values_.pop_front();
}

void CCAttrButton::ShowValueName() {
    CCISetText::ShowText(*this, names_.back().CStr());
}
