/*
 * Builds the picker's rows from the current mystery and turns the state of their buttons into
 * search criteria for the results display. The constructor makes the plates and the search button,
 * then the rows, and either starts the introduction or shows the panel at once. The search command
 * creates the display through the pane the first time and runs a search directly after that. A
 * search dims the search button, and a changed value enables it again. Labels, row rectangles and
 * buttons are added together, so one index serves all three.
 */
#include "activities/cluecentral/search/CAttrSpecifier.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/search/CCAttrButton.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/TSequenceAnimation.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <deque>
#include <string>

using namespace cluecentral;

namespace {

constexpr XPoint kSearchPlace(435, 204);
constexpr XPoint kPanelPlace(295, 0);
// The plates lie over the fourth and fifth rows: y 139 equals that of the fourth row point, and
// 173 is one above the fifth's 174.
constexpr XPoint kPlate4Place(335, 139);
constexpr XPoint kPlate5Place(335, 173);
constexpr int32_t kLabelWidth = 150;
constexpr uint8_t kLabelAlignment = 68;
constexpr int32_t kOwnOrder = -6;
constexpr int32_t kIntroOrder = -5;

const FWButtonImages kSearchImages{700027, 700028, 700056, 700028, 0};
const FWButtonSounds kSearchSounds{730002, 0};

// Without a pane the mystery counts as unsolved, so the search button stays usable.
bool MysterySolved(const MCluePane *pane) {
    return pane != nullptr && pane->IsSolved();
}

CToolTipManager *Tips(const MCluePane *pane) {
    return pane != nullptr ? pane->GetToolTips() : nullptr;
}

// A missing text falls back to the built-in wording silently, an unreadable one after a log entry;
// either way the all entry has a name.
XString ReadAllText() {
    if (FindResourceInChain(kTextType, CAttrSpecifier::kAllTextId) != 0) {
        try {
            const CTextBuffer text(CAttrSpecifier::kAllTextId);
            XString all;
            all.Assign(text.GetChars(), static_cast<uint32_t>(text.GetLength()));
            return all;
        } catch (const CException &error) {
            platform::DebugLog(std::string("The all entry's text is unreadable: ") + error.what());
        }
    }
    return XString("(All)");
}

} // namespace

CAttrSpecifier::CAttrSpecifier(XAnimationLayer *layer, MSearchResults *display, bool intro,
                               MCluePane *pane)
    : XCmdTarget(nullptr), XSpriteAnimation(layer), display_(display), pane_(pane) {
    // Plates and search button have to exist before BuildButtons runs, because it places the
    // plates and may dim the button. The button is hidden first, so that a dimming there is the
    // later state and Show can tell the two apart.
    plate4_ = std::make_unique<XSpriteAnimation>(layer);
    plate5_ = std::make_unique<XSpriteAnimation>(layer);
    searchButton_ = std::make_unique<FWButton>(kSearch, this, layer, kSearchPlace, kSearchImages,
                                               &kSearchSounds);
    searchButton_->SetState(FWButton::kHidden, false);
    searchButton_->SetOrder(2);
    if (CToolTipManager *tips = Tips(pane_)) {
        tips->AddTip(searchButton_.get(), kSearchTip, fw::kTipDelay);
    }
    BuildButtons();
    SetOrder(kOwnOrder);
    if (intro) {
        intro_ = std::make_unique<TSequenceAnimation>(layer, 10, 0, nullptr);
        if (pane_ != nullptr) {
            pane_->Play(kIntro, kIntroDone, intro_.get(), kIntroOrder);
        }
        // BuildButtons may already have given the plates their sprite; they stay out of sight
        // until Show.
        plate4_->SetVisible(false);
        plate5_->SetVisible(false);
    } else {
        SetSpriteIDAndMoveTo(kPanelPicture, kPanelPlace);
        Show(false);
    }
}

// Buttons go first, while the pane's tips can still be reached: each removes its own tip and
// stores its turn count. The search button's tip is removed by pointer and so before the button is
// destroyed; the row tips are found by the same coordinates they were added with.
CAttrSpecifier::~CAttrSpecifier() {
    buttons_.clear();
    labels_.clear();
    CToolTipManager *tips = Tips(pane_);
    if (tips != nullptr) {
        tips->RemoveTip(searchButton_.get());
    }
    searchButton_.reset();
    if (tips != nullptr) {
        for (const XRect &rect : rowRects_) {
            tips->RemoveRectTip(rect.left, rect.top, rect.right, rect.bottom);
        }
    }
    rowRects_.clear();
    plate4_.reset();
    plate5_.reset();
    intro_.reset();
}

// Runs once, from the constructor. Without a current mystery only the all text is read, and the
// picker has no rows. At most five attributes are used, since there are five row points.
void CAttrSpecifier::BuildButtons() {
    allText_ = ReadAllText();
    const CCMystery *mystery = (pane_ != nullptr ? pane_->GetCurrentMystery() : nullptr);
    if (mystery == nullptr) {
        return;
    }
    const std::vector<int32_t> &attributes = mystery->GetAnswerAttributes();
    const std::vector<int32_t> &answers = mystery->GetAnswerValues();
    const std::vector<std::vector<int32_t>> &offered = mystery->GetOfferedValues();
    const std::vector<XString> names = CCAttrNames::LoadAttributeNames();
    CToolTipManager *tips = Tips(pane_);
    int32_t i = 0;
    for (size_t n = 0; n < attributes.size() && i < kRows; ++n, ++i) {
        const int32_t attribute = attributes[n];
        const XString *name = CCAttrNames::Entry(names, attribute);
        // An attribute without a name gets no label, rectangle or button, yet the loop still moves
        // on to the next row point, so its place stays empty and later rows keep theirs.
        if (name == nullptr) {
            continue;
        }
        const XPoint &point = kRowPoints[static_cast<size_t>(i)];
        auto label = std::make_unique<CTextBox>(point + XPoint(-140, 7), kLabelWidth,
                                                CTextBuffer(name->CStr()), kLabelFont,
                                                kLabelAlignment, XRect());
        label->SetLayer(GetLayer(), true);
        label->SetVisible(false);
        label->SetSelectable(false);
        labels_.push_back(std::move(label));
        // The rectangle ends at x 458, left of the value text, which starts 13 to the right of the
        // row point.
        const XRect rect(336, point.y, 458, point.y + 25);
        if (tips != nullptr) {
            tips->AddRectTip(rect, kRowTip, fw::kTipDelay);
        }
        rowRects_.push_back(rect);
        // Row numbers start at 1 here and become part of the preference key. Should a list be
        // shorter than the attributes, the button gets just the all entry, or 0 as its answer.
        buttons_.push_back(MakeAttrButton(attribute, point, i + 1,
                                          n < offered.size() ? offered[n] : std::vector<int32_t>{},
                                          n < answers.size() ? answers[n] : 0));
    }
    // Three rows need both plates: i becomes 4 so that the next test also places the fifth row's
    // plate. With four rows only that second test holds, with five neither does.
    if (i == 3) {
        plate4_->SetSpriteIDAndMoveTo(kPlateSprite, kPlate4Place);
        i = 4;
    }
    if (i == 4) {
        plate5_->SetSpriteIDAndMoveTo(kPlateSprite, kPlate5Place);
    }
    // The buttons have already been turned to their stored counts, so the criteria built here are
    // the restored ones. The search runs without animation, and the dimmed search button is left
    // alone by Show.
    if (display_ != nullptr &&
        GetUserPrefs().GetBoolPref(kSelectionSection, kResultsWereActiveKey, 0) != 0) {
        display_->RunSearch(BuildCriteria(), false);
        display_->RestoreLastSuspect();
        DimSearchButton();
    }
}

// Offered values 3 and 7 give the queue 3, 7, 0, with the all entry last. The stored count is
// passed on unchecked, because the button itself replaces one outside its queue.
std::unique_ptr<CCAttrButton> CAttrSpecifier::MakeAttrButton(int32_t attribute, const XPoint &point,
                                                             int32_t row,
                                                             const std::vector<int32_t> &offered,
                                                             int32_t answerValue) {
    const std::vector<XString> valueNames = CCAttrNames::LoadValueNames(attribute);
    std::deque<XString> names;
    std::deque<int32_t> values;
    for (int32_t value : offered) {
        // A value without a name is named by its number, so both queues stay in step.
        const XString *name = CCAttrNames::Entry(valueNames, value);
        names.push_back(name != nullptr ? *name : XString(std::to_string(value).c_str()));
        values.push_back(value);
    }
    names.push_back(allText_);
    values.push_back(0);
    const int32_t turnCount = GetUserPrefs().GetShortPref(
        kSelectionSection, kAttrInstanceBaseKey + static_cast<uint32_t>(row),
        kAttrInstanceAfterLoad, INT16_MIN, INT16_MAX);
    return std::make_unique<CCAttrButton>(GetLayer(), std::move(names), std::move(values), point,
                                          attribute, answerValue, display_, this, turnCount, row,
                                          pane_);
}

int CAttrSpecifier::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command != kSearch) {
        return XCmdTarget::HandleCommand(command, sender);
    }
    GetUserPrefs().SetLongPref(kSelectionSection, kFirstSearchDoneKey, 1);
    if (CCMystery *mystery = (pane_ != nullptr ? pane_->GetCurrentMystery() : nullptr)) {
        mystery->RaiseProgress(2);
    }
    // The first search has no display yet, so the pane creates one. SetDisplay then hands it to
    // the buttons too, so that their next press clears its results. A null pane gives a null host,
    // and the command still counts as handled.
    if (display_ == nullptr) {
        if (MMysteryHost *host = pane_) {
            // The first search runs when the display's introduction ends.
            host->CreateSearchResults(true);
            SetDisplay(host->GetSearchResults());
        }
    } else {
        RunSearch(true);
    }
    return 1;
}

void CAttrSpecifier::Show(bool stageBackground) {
    if (intro_) {
        intro_->GoToFrame(0);
    }
    if (stageBackground && pane_ != nullptr) {
        pane_->ShowStageBackground(2);
    }
    for (const auto &button : buttons_) {
        button->SetVisible(true);
    }
    for (const auto &label : labels_) {
        label->SetVisible(true);
    }
    // A search button already dimmed (the restored results are on show) stays so.
    if (searchButton_->GetState() == FWButton::kHidden) {
        searchButton_->SetState(FWButton::kNormal, false);
    }
    // Comes after the normal state is set, so a solved mystery ends up with a dimmed button in
    // every case.
    if (MysterySolved(pane_)) {
        searchButton_->SetState(FWButton::kDimmed, false);
    }
    plate4_->SetVisible(true);
    plate5_->SetVisible(true);
}

// Changes the panel's own sprite only; plates, labels and buttons are separate objects and remain.
void CAttrSpecifier::RemovePanelPicture() {
    SetSpriteID(0);
}

void CAttrSpecifier::DimSearchButton() {
    searchButton_->SetState(FWButton::kDimmed, false);
}

void CAttrSpecifier::EnableSearchButton() {
    if (!MysterySolved(pane_)) {
        searchButton_->SetState(FWButton::kNormal, false);
    }
}

// The buttons turn without a flip and without clearing results or enabling the search button,
// unlike a press by the child.
void CAttrSpecifier::RevealAnswer(MSearchResults *display) {
    display_ = display;
    for (const auto &button : buttons_) {
        button->TurnToAnswer();
    }
}

void CAttrSpecifier::RunSearch(bool animate) {
    if (display_ == nullptr) {
        return;
    }
    display_->RunSearch(BuildCriteria(), animate);
    DimSearchButton();
}

// A flat list of pairs: attribute 4 at value 7 and attribute 9 at the all entry give 4, 7, 9, 0.
// Unnamed attributes have no button and therefore no pair.
std::vector<int32_t> CAttrSpecifier::BuildCriteria() const {
    std::vector<int32_t> criteria;
    for (const auto &button : buttons_) {
        criteria.push_back(button->GetAttribute());
        criteria.push_back(button->GetValue());
    }
    return criteria;
}

void CAttrSpecifier::SetDisplay(MSearchResults *display) {
    display_ = display;
    for (const auto &button : buttons_) {
        button->SetDisplay(display);
    }
}

void CAttrSpecifier::HiliteAnswerButtons() {
    for (const auto &button : buttons_) {
        if (button->IsAtAnswer()) {
            button->Hilite();
        }
    }
}

void CAttrSpecifier::UnhiliteAnswerButtons() {
    for (const auto &button : buttons_) {
        if (button->IsAtAnswer()) {
            button->Unhilite();
        }
    }
}

void CAttrSpecifier::HiliteAllButtons() {
    for (const auto &button : buttons_) {
        button->Hilite();
    }
}

void CAttrSpecifier::UnhiliteAllButtons() {
    for (const auto &button : buttons_) {
        button->Unhilite();
    }
}

// A button on the all entry adds nothing unless its answer value is 0 as well.
int32_t CAttrSpecifier::CountAnswerValues() {
    int32_t count = 0;
    for (const auto &button : buttons_) {
        count += button->IsAtAnswer() ? 1 : 0;
    }
    return count;
}

// Indexes match because a rectangle is never added without its button, even when a row is skipped.
// The rectangles are 25 high and the row points at least 33 apart, so at most one contains the
// press.
bool CAttrSpecifier::HandleMouseDown(const XEvent &event) {
    const XPoint where = event.GetWhere();
    for (size_t i = 0; i < rowRects_.size(); ++i) {
        if (rowRects_[i].Contains(where)) {
            return buttons_[i]->HandleMouseDown(event);
        }
    }
    return false;
}
