/*
 * Carries the results panel from a search to the answer. RunSearch has the database collect the
 * matches and then shows the first one; scroll steps, map picks and a restored place each fetch a
 * record, set currentIndex_ and end in ShowSuspect, which feeds the portrait, name, rows and
 * marker. Match numbers count from 1. Records are read under the database's lock, which has to
 * nest, because a step locks again inside a scroll press. A stored preference tells whether
 * results are active, and so whether the cover is shown.
 */
#include "activities/cluecentral/search/CCSearchResultsDisplay.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/map/CCDistributionGrid.h"
#include "activities/cluecentral/map/CCResultsMap.h"
#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/search/CCAnswer.h"
#include "activities/cluecentral/search/CCBestFriendAttrDisplay.h"
#include "activities/cluecentral/search/CCISetText.h"
#include "activities/cluecentral/search/CCScrollButton.h"
#include "activities/cluecentral/search/CCSuspectPortrait.h"
#include "activities/cluecentral/search/CCTextAttrDisplay.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XStopWatch.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "game/TSequenceAnimation.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <string>

using namespace cluecentral;

namespace {

constexpr int32_t kScrollTip = 740007;
constexpr int32_t kSubmitTip = 740009;
// The destructor stores the current match number under this key and RestoreLastSuspect reads it
// back.
constexpr uint32_t kLastSuspectKey = 3220;
constexpr XPoint kOwnPlace(302, 218);
constexpr XPoint kStampPlace(340, 350);
// The display's own sprite takes order -5 as the panel picture and 10 as the cover; the submit
// button, at 1, lies between them.
constexpr int32_t kOwnOrder = -5;
constexpr int32_t kCoverOrder = 10;
constexpr int32_t kIntroOrder = -4;

struct ButtonLayout {
    int32_t command;
    XPoint place;
    FWButtonImages images;
};
const ButtonLayout kNextLayout{
    CCSearchResultsDisplay::kNext, XPoint(585, 348), {700004, 700005, 700051, 0, 0}};
const ButtonLayout kPreviousLayout{
    CCSearchResultsDisplay::kPrevious, XPoint(539, 348), {700002, 700003, 700050, 0, 0}};
const FWButtonImages kSubmitImages{700052, 700053, 700054, 0, 0};
const FWButtonSounds kSubmitSounds{730004, 730005};
const FWButtonSounds kNoSounds{};

XPrefs &Store() {
    return GetUserPrefs();
}

// The preference is written as 0 or 1. Callers pass 1 as the fallback, so a panel with nothing
// stored yet counts as active.
bool ResultsWereActive(int32_t fallback) {
    return Store().GetBoolPref(kSelectionSection, kResultsWereActiveKey, fallback) != 0;
}

CToolTipManager *Tips(const MCluePane *pane) {
    return pane != nullptr ? pane->GetToolTips() : nullptr;
}

// A counter starts hidden with the text 0; Show makes it visible.
std::unique_ptr<CTextBox> MakeCounter(XAnimationLayer *layer, const XPoint &place, int16_t width,
                                      int32_t font) {
    auto box = std::make_unique<CTextBox>(place, width, CTextBuffer("0"), font,
                                          CTextBox::kAlignCentre, XRect());
    box->SetLayer(layer, true);
    box->SetVisible(false);
    return box;
}

// The id is big-endian in the first two bytes: 1 and 44 give 300.
int32_t RecordId(const uint8_t *record) {
    return record[0] << 8 | record[1];
}

} // namespace

// Builds the parts, then either starts the intro with the panel's own sprite invisible or shows
// everything at once. With an intro, Show has to be called later. The attribute rows are not made
// here but in BuildAttributeRows.
CCSearchResultsDisplay::CCSearchResultsDisplay(XAnimationLayer *layer, CCDatabase *database,
                                               MCluePane *pane, bool intro)
    : XCmdTarget(nullptr), XSpriteAnimation(layer), layer_(layer), database_(database),
      pane_(pane) {
    portrait_ = std::make_unique<CCSuspectPortrait>(layer, pane_);
    CToolTipManager *tips = Tips(pane_);
    const auto makeScroll = [&](const ButtonLayout &layout) {
        auto button = std::make_unique<CCScrollButton>(layout.command, this, layer, layout.place,
                                                       layout.images, &kNoSounds);
        if (tips != nullptr) {
            tips->AddTip(button.get(), kScrollTip, fw::kTipDelay);
        }
        // Hidden is the state Show looks for when it first brings a button up.
        button->SetState(FWButton::kHidden, false);
        return button;
    };
    nextButton_ = makeScroll(kNextLayout);
    previousButton_ = makeScroll(kPreviousLayout);
    countBox_ = MakeCounter(layer, XPoint(415, 330), 45, 700035);
    indexBox_ = MakeCounter(layer, XPoint(336, 332), 40, 700029);
    nameBox_ = std::make_unique<CTextBox>(XPoint(380, 361), CTextBuffer(), 700029);
    nameBox_->SetLayer(layer, true);
    nameBox_->SetVisible(false);
    submitButton_ = std::make_unique<FWButton>(kSubmit, this, layer, XPoint(568, 441),
                                               kSubmitImages, &kSubmitSounds);
    if (tips != nullptr) {
        tips->AddTip(submitButton_.get(), kSubmitTip, fw::kTipDelay);
    }
    submitButton_->SetState(FWButton::kHidden, false);
    submitButton_->SetOrder(1);
    map_ = std::make_unique<CCResultsMap>(layer, this);
    SetOrder(kOwnOrder);
    MoveTo(kOwnPlace);
    if (intro) {
        SetVisible(false);
        intro_ = std::make_unique<TSequenceAnimation>(layer, 10, 0, nullptr);
        if (pane_ != nullptr) {
            pane_->Play(kIntro, kIntroDone, intro_.get(), kIntroOrder);
        }
    } else {
        if (ResultsWereActive(1)) {
            SetSpriteIDAndMoveTo(kPanel, kOwnPlace);
        } else {
            ShowCover();
        }
        Show(false);
    }
}

// The locks and the stored place are settled first, while the database and the counts are still in
// use; the parts go afterwards.
CCSearchResultsDisplay::~CCSearchResultsDisplay() {
    // A scroll press whose completion has not run yet would keep the population locked.
    while (scrollLocks_ > 0) {
        UnlockForScroll();
    }
    // After a search without matches the place stored earlier is kept.
    if (matchCount_ > 0) {
        Store().SetLongPref(kSelectionSection, kLastSuspectKey, currentIndex_);
    }
    portrait_.reset();
    for (auto &row : rows_) {
        row.reset();
    }
    stamp_.reset();
    countBox_.reset();
    indexBox_.reset();
    nameBox_.reset();
    // Tips are registered by button pointer, so they are removed before the buttons are deleted.
    if (CToolTipManager *tips = Tips(pane_)) {
        tips->RemoveTip(nextButton_.get());
        tips->RemoveTip(previousButton_.get());
        tips->RemoveTip(submitButton_.get());
    }
    nextButton_.reset();
    previousButton_.reset();
    submitButton_.reset();
    map_.reset();
    intro_.reset();
}

// Gives null for a slot outside 0 to 6, and for one that has no row.
CCTextAttrDisplay *CCSearchResultsDisplay::GetRow(int32_t slot) const {
    return slot >= 0 && slot < kRowSlots ? rows_[static_cast<size_t>(slot)].get() : nullptr;
}

// Lists the answer attributes first and the shown ones after them; the position in that list is
// the row. With 2 answer and 6 shown attributes, the sixth shown one gets no slot. Without a
// current mystery the rows stay as they were.
void CCSearchResultsDisplay::BuildAttributeRows(bool hidden) {
    attributeNames_ = CCAttrNames::LoadAttributeNames();
    const CCMystery *mystery = (pane_ != nullptr ? pane_->GetCurrentMystery() : nullptr);
    if (mystery == nullptr) {
        return;
    }
    std::vector<int32_t> attributes = mystery->GetAnswerAttributes();
    attributes.insert(attributes.end(), mystery->GetShownAttributes().begin(),
                      mystery->GetShownAttributes().end());
    // A slot for every listed attribute, named or not, up to the seven the panel holds.
    for (size_t r = 0; r < attributes.size() && r < rows_.size(); ++r) {
        const int32_t attribute = attributes[r];
        const XString *name = CCAttrNames::Entry(attributeNames_, attribute);
        // An attribute without a name leaves its slot empty and the later ones do not move up, so
        // users of rows_ must test each entry.
        if (name == nullptr) {
            continue;
        }
        const int32_t code = MapAttribute(attribute);
        const auto row = static_cast<int32_t>(r);
        // This row needs the display itself, because it resolves its offset through
        // GetSuspectNameAt.
        if (code == CCTextAttrDisplay::kBestFriendCode) {
            rows_[r] = std::make_unique<CCBestFriendAttrDisplay>(this, layer_, row, attribute,
                                                                 *name, code);
        } else {
            rows_[r] = std::make_unique<CCTextAttrDisplay>(layer_, row, attribute, *name, code);
        }
        if (hidden) {
            rows_[r]->Hide();
        }
    }
}

// May run again on a panel already shown: only buttons still in the hidden state get a new one, so
// a button dimmed or enabled meanwhile keeps its state.
void CCSearchResultsDisplay::Show(bool stageBackground) {
    SetVisible(true);
    if (intro_) {
        intro_->GoToFrame(0);
    }
    if (stageBackground && pane_ != nullptr) {
        pane_->ShowStageBackground(3);
    }
    // With an intro the constructor chose no picture, so the cover has to be set here.
    if (!ResultsWereActive(1)) {
        ShowCover();
    }
    portrait_->SetVisible(true);
    nextButton_->SetVisible(true);
    previousButton_->SetVisible(true);
    // Scroll buttons come up dimmed; ShowFirstMatch and UpdateScrollButtons enable them once there
    // is a match to go to.
    if (nextButton_->GetState() == FWButton::kHidden) {
        nextButton_->SetState(FWButton::kDimmed, false);
    }
    if (previousButton_->GetState() == FWButton::kHidden) {
        previousButton_->SetState(FWButton::kDimmed, false);
    }
    countBox_->SetVisible(true);
    nameBox_->SetVisible(true);
    if (submitButton_->GetState() == FWButton::kHidden) {
        submitButton_->SetState(FWButton::kNormal, false);
    }
    map_->SetVisible(true);
    indexBox_->SetVisible(true);
    for (const auto &row : rows_) {
        if (row) {
            row->Show();
        }
    }
}

void CCSearchResultsDisplay::RemovePanelPicture() {
    // With inactive results the sprite is the cover, which must stay.
    if (ResultsWereActive(1)) {
        SetSpriteID(0);
    }
}

void CCSearchResultsDisplay::ShowCover() {
    SetSpriteIDAndMoveTo(kCover, kOwnPlace);
    SetOrder(kCoverOrder);
}

void CCSearchResultsDisplay::SetCount(CTextBox &box, int32_t value) {
    CCISetText::ShowText(box, std::to_string(value).c_str());
}

void CCSearchResultsDisplay::Play(int32_t id, int32_t done) {
    if (pane_ != nullptr) {
        pane_->Play(id, done, nullptr, kMediaOrder);
    }
}

// Replaces the matches and shows the first one. One lock spans the search and the reading of the
// first record. The sound, the least duration and the no-match message belong to animated runs
// only.
void CCSearchResultsDisplay::RunSearch(std::vector<int32_t> criteria, bool animate) {
    XStopWatch watch;
    if (animate) {
        PlayChannelSound(kSearchSound);
    }
    database_->Lock();
    map_->ClearMap();
    map_->RaiseForSearch();
    // The count must be set before ShowFirstMatch, which decides from it whether there is a next
    // match.
    matchCount_ = database_->SearchPopulation(criteria, map_->GetGrid(), animate, pane_);
    ShowFirstMatch();
    if (matchCount_ < 1) {
        ShowCover();
        SetCount(*countBox_, 0);
        SetCount(*indexBox_, 0);
        Store().SetLongPref(kSelectionSection, kResultsWereActiveKey, 0);
    } else {
        if (animate) {
            // An animated search that found something takes the picture away and brings the sprite
            // back from the cover's order.
            SetSpriteID(0);
            SetOrder(kOwnOrder);
        }
        SetCount(*countBox_, matchCount_);
        SetCount(*indexBox_, 1);
        Store().SetLongPref(kSelectionSection, kResultsWereActiveKey, 1);
    }
    map_->Lower();
    database_->Unlock();
    if (animate) {
        const int32_t spent = watch.GetElapsed();
        // A search of 1 to 499 ms is stretched to 500: after 180 ms the wait is 320.
        if (spent >= 1 && spent < kMinSearchMs) {
            XDelay(kMinSearchMs - spent);
        }
        // The search sound is cut off before the no-match message starts.
        StopAllSoundChannels();
        if (matchCount_ < 1) {
            Play(kNoMatch, kNoDoneCommand);
        }
    }
}

void CCSearchResultsDisplay::ClearResults() {
    database_->Lock();
    database_->ResetResults();
    // Zeroed before ShowFirstMatch, so that the next button comes out dimmed and no neighbour is
    // expected.
    matchCount_ = 0;
    ShowFirstMatch();
    database_->Unlock();
    SetCount(*countBox_, 0);
    SetCount(*indexBox_, 0);
    ShowCover();
    map_->ClearMap();
    map_->HideMarker();
    Store().SetLongPref(kSelectionSection, kResultsWereActiveKey, 0);
}

// Reads through the database's cursor, so it belongs right after a search or a reset, when the
// cursor stands at the start.
void CCSearchResultsDisplay::ShowFirstMatch() {
    portrait_->DropPrevious();
    portrait_->DropNext();
    previousButton_->SetState(FWButton::kDimmed, false);
    // This is 1 even with no matches, while the index box then reads 0.
    currentIndex_ = 1;
    int32_t offset = 0;
    // With no match the record is null, which blanks the name.
    ShowSuspect(database_->NextMatch(&offset));
    nextButton_->SetState(matchCount_ < 2 ? FWButton::kDimmed : FWButton::kNormal, false);
    PrefetchNext();
}

// Moves on by the database's cursor and keeps currentIndex_ in step with it. When there is no
// further record, the suspect and the index stay as they are.
void CCSearchResultsDisplay::ShowNextMatch() {
    // Only the neighbour behind is dropped; the one ahead is the picture this step is about to
    // need.
    portrait_->DropPrevious();
    int32_t offset = 0;
    const uint8_t *record = database_->NextMatch(&offset);
    if (record == nullptr) {
        return;
    }
    ++currentIndex_;
    ShowSuspect(record);
    // Only the side in the direction of travel is built during a step; the completion posted at
    // release fills in the other.
    PrefetchNext();
    SetCount(*indexBox_, currentIndex_);
    UpdateScrollButtons();
}

void CCSearchResultsDisplay::ShowPreviousMatch() {
    portrait_->DropNext();
    int32_t offset = 0;
    const uint8_t *record = database_->PreviousMatch(&offset);
    if (record == nullptr) {
        return;
    }
    // The index never goes below 1 here, whatever the cursor yields.
    if (currentIndex_ > 1) {
        --currentIndex_;
    }
    ShowSuspect(record);
    PrefetchPrevious();
    SetCount(*indexBox_, currentIndex_);
    UpdateScrollButtons();
}

// Takes its own lock although a held button already has one, so a step does not depend on the
// press.
void CCSearchResultsDisplay::StepMatch(int32_t command) {
    database_->Lock();
    if (command == kNext) {
        ShowNextMatch();
    } else {
        ShowPreviousMatch();
    }
    database_->Unlock();
}

void CCSearchResultsDisplay::LockForScroll() {
    database_->Lock();
    ++scrollLocks_;
}

// The count keeps an extra call from giving back a lock that no press took, and tells the
// destructor how many are outstanding.
void CCSearchResultsDisplay::UnlockForScroll() {
    if (scrollLocks_ > 0) {
        --scrollLocks_;
        database_->Unlock();
    }
}

void CCSearchResultsDisplay::SelectAtMapPoint(const XPoint &point) {
    // The walk that calls this holds no lock of the population, and records are read only
    // under one.
    database_->Lock();
    int32_t position = 0;
    // When no match is found, the panel stays as it is. Otherwise the position becomes the current
    // index, from which the neighbours and button states follow.
    if (const uint8_t *record = database_->FindMatchAt(point, &position)) {
        currentIndex_ = position;
        ShowMatchAtIndex(record);
    }
    database_->Unlock();
}

void CCSearchResultsDisplay::StopMapWalk() {
    map_->GetGrid()->StopWalk();
}

// Serves jumps, where the neighbours of the old match are of no use: both are dropped first and
// rebuilt afterwards. The caller must have set currentIndex_ and must hold the lock.
void CCSearchResultsDisplay::ShowMatchAtIndex(const uint8_t *record) {
    portrait_->DropPrevious();
    portrait_->DropNext();
    ShowSuspect(record);
    SetCount(*indexBox_, currentIndex_);
    PrefetchPrevious();
    PrefetchNext();
    UpdateScrollButtons();
}

// Needs a search to have run before, since the button states compare the index with matchCount_. A
// stored number with no match behind it changes nothing on the panel but stays in currentIndex_, a
// case Submit has to handle.
void CCSearchResultsDisplay::RestoreLastSuspect() {
    currentIndex_ = Store().GetIntPref(kSelectionSection, kLastSuspectKey, 1, INT32_MIN, INT32_MAX);
    database_->Lock();
    database_->SetCursor(currentIndex_);
    const uint8_t *record = database_->GetMatch(currentIndex_);
    // The cursor is left one past the shown match, so that the next step forward does not repeat
    // it: restoring 5 leaves it at 6.
    database_->SetCursor(currentIndex_ + 1);
    if (record != nullptr) {
        ShowMatchAtIndex(record);
    }
    database_->Unlock();
}

// The common end of all browsing. A null record reaches the portrait and the rows too, but leaves
// the map marker in place, which is why ClearResults hides the marker itself.
void CCSearchResultsDisplay::ShowSuspect(const uint8_t *record) {
    portrait_->Show(record);
    ShowSuspectAttributes(record);
    if (record != nullptr) {
        map_->PlaceMarker(RecordId(record));
    }
    // The neighbours belonged to the former match. The prefetch methods skip a side that is
    // already built, so both must go before new ones can be made.
    portrait_->DropPrevious();
    portrait_->DropNext();
}

void CCSearchResultsDisplay::ShowSuspectAttributes(const uint8_t *record) {
    // The name is a zero-terminated string starting at byte 25 of the record.
    CCISetText::ShowText(*nameBox_,
                         record != nullptr ? reinterpret_cast<const char *>(record + 25) : "");
    for (const auto &row : rows_) {
        if (row) {
            row->ShowRecord(record);
        }
    }
}

// Does nothing when the next portrait is ready or the current match is the last: at 4 of 5 it
// builds the fifth, at 5 none. The caller holds the lock, as a record is read.
void CCSearchResultsDisplay::PrefetchNext() {
    if (!portrait_->HasNext() && currentIndex_ < database_->GetMatchCount()) {
        portrait_->BuildNext(database_->GetMatch(currentIndex_ + 1));
    }
}

void CCSearchResultsDisplay::PrefetchPrevious() {
    // Match 1 has nothing before it, so building starts from 2.
    if (!portrait_->HasPrevious() && currentIndex_ >= 2) {
        portrait_->BuildPrevious(database_->GetMatch(currentIndex_ - 1));
    }
}

// Only a dimmed button is turned back to normal; other states are left alone. With 3 matches,
// index 1 dims previous, 2 leaves both usable and 3 dims next.
void CCSearchResultsDisplay::UpdateScrollButtons() {
    if (currentIndex_ >= matchCount_) {
        nextButton_->SetState(FWButton::kDimmed, false);
    } else if (nextButton_->GetState() == FWButton::kDimmed) {
        nextButton_->SetState(FWButton::kNormal, false);
    }
    if (currentIndex_ < 2) {
        previousButton_->SetState(FWButton::kDimmed, false);
    } else if (previousButton_->GetState() == FWButton::kDimmed) {
        previousButton_->SetState(FWButton::kNormal, false);
    }
}

// The best-friend row calls this while its record is being shown, so the lock taken here nests in
// the browsing one. The string is built before the lock is given back, as the record may be read
// only under it.
XString CCSearchResultsDisplay::GetSuspectNameAt(int32_t offset) {
    database_->Lock();
    const uint8_t *record = database_->GetRecordAt(offset);
    XString name(record != nullptr ? reinterpret_cast<const char *>(record + 25) : "");
    database_->Unlock();
    return name;
}

void CCSearchResultsDisplay::ShowSolvedStamp() {
    stamp_ = std::make_unique<XSpriteAnimation>(layer_);
    stamp_->SetSpriteIDAndMoveTo(kStamp, kStampPlace);
    // Once the stamp is up the mystery is solved, so no further answer is taken.
    submitButton_->SetState(FWButton::kDimmed, false);
}

// Only the submit command is handled here. A scroll button also posts its command to this target
// on release, and that goes on to the base class; the steps themselves come through StepMatch.
int CCSearchResultsDisplay::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kSubmit:
        Submit();
        return 1;
    default:
        return XCmdTarget::HandleCommand(command, sender);
    }
}

// The tests run left to right, so CCAnswer::Name gets a record and a mystery that both exist. When
// it returns false, the button stays usable for another try. The lock is held until the answer has
// been judged, because the record is in use.
void CCSearchResultsDisplay::Submit() {
    database_->Lock();
    const uint8_t *record = database_->GetMatch(currentIndex_);
    CCMystery *mystery = (pane_ != nullptr ? pane_->GetCurrentMystery() : nullptr);
    // Without a suspect there is nothing to name as the answer; a right answer ends the
    // mystery: either way the button is done.
    if (record == nullptr || mystery == nullptr || CCAnswer::Name(*mystery, record, pane_)) {
        submitButton_->SetState(FWButton::kDimmed, false);
    }
    database_->Unlock();
}
