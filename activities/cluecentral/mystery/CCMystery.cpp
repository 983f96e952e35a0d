/*
 * Builds one mystery from its resource definition and keeps the child's progress as strings of
 * letters in the user preferences, one letter per mystery or per clue. Load resets the selection
 * keys, then constructs the mystery, which reads those keys to sort its clues into found and
 * unfound, and last rebuilds the picker and results display that the state and progress letters
 * call for. The preferences link these steps, so their order matters. SetState and RaiseProgress
 * read a whole string, change letters in it and write it back. TestAnswer checks population
 * records against the answer and stores nothing.
 */
#include "activities/cluecentral/mystery/CCMystery.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/MMysteryHost.h"
#include "activities/cluecentral/clues/ClueFactory.h"
#include "activities/cluecentral/clues/MClue.h"
#include "activities/cluecentral/search/MAttrPicker.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/ResourceChain.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

#include <algorithm>

using namespace cluecentral;

namespace {

constexpr int32_t kModuleIsland = 20000;
constexpr int32_t kIntroDone = MakeFourCharCode("CLBI");
constexpr int32_t kTitleStyle = 700030;
constexpr int16_t kTitleWidth = 180;
constexpr int32_t kUsedSlotSprite = 700016;
constexpr int32_t kEmptySlotSprite = 700015;
constexpr int32_t kSlotOrder = -3;
constexpr uint32_t kImgType = MakeFourCharCode("IMG ");
constexpr uint32_t kPcxType = MakeFourCharCode("PCX ");

// Each mystery's suspects by number 1 to 6, as best-friend codes.
constexpr std::array<uint32_t, 6> kBestFriends = {29173, 86473, 72351, 34256, 76499, 64130};

XPrefs &Store() {
    return GetUserPrefs();
}

// The stored letters, padded with `fill` to `length`; a longer string is kept whole.
std::string ReadLetters(uint32_t section, uint32_t key, const char *fallback, char fill,
                        size_t length) {
    // Padding makes every index below `length` valid, so callers index the result unchecked. With
    // length 8 and fill U, a stored "NF" comes back as "NFUUUUUU".
    std::string letters = Store().GetStringPref(section, key, XString(fallback)).CStr();
    if (letters.size() < length) {
        letters.append(length - letters.size(), fill);
    }
    return letters;
}

bool HasPicture(int32_t id) {
    return FindResourceInChain(kImgType, id) != 0 || FindResourceInChain(kPcxType, id) != 0;
}

} // namespace

// The ids do not follow the mystery order, so they cannot be computed: mystery 1 has 750200,
// mystery 5 has 750100. The constructor and ShowPicture take 0 to mean no definition.
int32_t CCMystery::BaseId(int32_t number) {
    if (number < 0 || number > kLastMystery) {
        return 0;
    }
    return kBaseIds[static_cast<size_t>(number)];
}

CCMystery::CCMystery(MMysteryHost *host, XAnimationLayer *layer, int32_t number, bool hidden,
                     ClueFactory::Maker clueMaker)
    : host_(host), number_(number), resourceId_(BaseId(number)), clueMaker_(std::move(clueMaker)) {
    if (host_ != nullptr) {
        host_->SetCurrentMystery(this);
    }
    // Made even for an unknown number, because HidePicture uses it without a null check.
    picture_ = std::make_unique<XSpriteAnimation>(layer);
    // An unknown number stops here: no title, slots or clues, and GetSlot answers null.
    if (resourceId_ == 0) {
        return;
    }
    if (const std::optional<MysteryDefinition> definition = MysteryDefinition::Load(resourceId_)) {
        ApplyDefinition(*definition, layer, hidden);
    }
}

CCMystery::~CCMystery() {
    // Saved first, while the open clue is still known; the loop below clears it. No exception may
    // leave a destructor, hence the catch.
    try {
        Store().SetULongPref(kSelectionSection, kOpenClueKey,
                             GetOpenClue() != nullptr ? GetOpenClue()->GetResourceId() : 0);
    } catch (const CException &error) {
        // No child is signed in any more: there is nowhere to keep the open clue.
        platform::DebugLog(std::string("Open clue not kept: ") + error.what());
    }
    for (const ClueRecord &record : foundClues_) {
        // The open clue dies with the list; nothing may reach it afterwards.
        if (record.clue.get() == GetOpenClue()) {
            SetOpenClue(nullptr);
        }
    }
    foundClues_.clear();
    unfoundClues_.clear();
    picture_.reset();
    titleBox_.reset();
    for (std::unique_ptr<XSpriteAnimation> &slot : slots_) {
        slot.reset();
    }
    // Another mystery may have registered itself since; its entry must stay.
    if (host_ != nullptr && host_->GetCurrentMystery() == this) {
        host_->SetCurrentMystery(nullptr);
    }
}

// A title box that cannot be made is dropped and the rest still applied; ShowClues allows for a
// null titleBox_. A null layer gives no title box either.
void CCMystery::ApplyDefinition(const MysteryDefinition &definition, XAnimationLayer *layer,
                                bool hidden) {
    title_ = definition.title;
    if (layer != nullptr) {
        try {
            titleBox_ = std::make_unique<CTextBox>(
                XPoint(88, 29), kTitleWidth, CTextBuffer(title_.CStr()), kTitleStyle, 0, XRect());
            titleBox_->SetLayer(layer, true);
            titleBox_->SetVisible(!hidden);
        } catch (const CException &error) {
            platform::DebugLog(std::string("Mystery title not shown: ") + error.what());
            titleBox_.reset();
        }
    }
    answerAttributes_ = definition.answerAttributes;
    answerValues_ = definition.answerValues;
    offeredValues_ = definition.offeredValues;
    ReadClues(definition.clues, layer, hidden);
    shownAttributes_ = definition.shownAttributes;
}

// Walks the clues and the status string in step, letter i for clue i. U and N put the clue in the
// unfound list and leave N behind, F makes the clue object, and another letter puts it in neither
// list. With three clues, "UFNUUUUU" becomes "NFNUUUUU": one found, two unfound.
void CCMystery::ReadClues(const std::vector<MysteryDefinition::ClueEntry> &clues,
                          XAnimationLayer *layer, bool hidden) {
    std::string status = ReadClueStatus();
    totalClues_ = static_cast<int32_t>(clues.size());
    Store().SetShortPref(kSelectionSection, kTotalCluesKey, static_cast<int16_t>(totalClues_));
    for (int32_t i = 0; i < kClueSlots; ++i) {
        auto slot = std::make_unique<XSpriteAnimation>(layer);
        // Slots fill two columns row by row: slot 5 is column 1, row 2, so it lands at (43, 178).
        slot->SetSpriteIDAndMoveTo(i < totalClues_ ? kUsedSlotSprite : kEmptySlotSprite,
                                   XPoint((i % 2) * 36 + 7, (i / 2) * 35 + 108));
        slot->SetOrder(kSlotOrder);
        slot->SetVisible(!hidden);
        slots_[static_cast<size_t>(i)] = std::move(slot);
    }
    const uint32_t openId = Store().GetUIntPref(kSelectionSection, kOpenClueKey, 0, 0, UINT32_MAX);
    for (size_t i = 0; i < clues.size(); ++i) {
        const MysteryDefinition::ClueEntry &entry = clues[i];
        char &letter = status[i];
        if (letter == 'U' || letter == 'N') {
            // N sets a real clue apart from the U of an unused place; SetState relies on this when
            // it turns N into F.
            letter = 'N';
            unfoundClues_.push_back({entry.resourceId, entry.kind, nullptr});
        } else if (letter == 'F') {
            ClueRecord &record = foundClues_.emplace_back(ClueRecord{
                entry.resourceId, entry.kind,
                ClueFactory::Make(clueMaker_, entry.kind, entry.resourceId, hidden, this, layer)});
            // A hidden board opens nothing here; ShowClues opens the stored clue later.
            if (record.clue != nullptr && entry.resourceId == openId && !hidden) {
                record.clue->Open();
                SetOpenClue(record.clue.get());
            }
        }
    }
    WriteLetters(kSelectionSection, kClueStatusKey, status);
}

namespace {

// A loaded mystery starts with no clue opened, no search run and the picker's rows turned
// back; its clue status comes from its stored clue log.
void ResetSelection(XPrefs &store, int32_t number) {
    // This must run before the mystery is constructed, since the constructor reads the clue status
    // and the open clue from these keys.
    store.SetStringPref(kSelectionSection, kClueStatusKey, XString(kDefaultClueStatus));
    store.SetLongPref(kSelectionSection, kFirstClueClickedKey, 0);
    store.SetLongPref(kSelectionSection, kFirstSearchDoneKey, 0);
    for (int32_t row = 1; row <= kAttrRows; ++row) {
        store.SetShortPref(kSelectionSection, kAttrInstanceBaseKey + static_cast<uint32_t>(row),
                           kAttrInstanceAfterLoad);
    }
    store.SetShortPref(kSelectionSection, kWrongGuessesKey, 0);
    store.SetULongPref(kSelectionSection, kOpenClueKey, 0);
    store.SetULongPref(kSelectionSection, kCurrentMysteryKey, static_cast<uint32_t>(number));
    CCMystery::WriteLetters(kSelectionSection, kClueStatusKey, CCMystery::ReadClueLog(number));
}

// Makes the picker (a clue was opened) and the results display (a search was run) the stored
// progress asks for; the stage they make.
int32_t RestoreBoard(MMysteryHost &host, XPrefs &store, char state, char progress) {
    // Letters compare in the order A, B, C. State B with progress B makes the picker and gives
    // stage 2; state B with progress C adds an emptied display and gives stage 3; an A in either
    // makes nothing and gives stage 1.
    if (state < 'B' || progress < 'B') {
        return 1;
    }
    host.CreateAttrSpecifier(false);
    store.SetLongPref(kSelectionSection, kFirstClueClickedKey, 1);
    if (MAttrPicker *picker = host.GetAttrSpecifier()) {
        picker->RemovePanelPicture();
    }
    if (progress != 'C') {
        return 2;
    }
    if (state == 'C') {
        store.SetLongPref(kSelectionSection, kResultsWereActiveKey, 1);
    }
    host.CreateSearchResults(false);
    if (state != 'C') {
        if (MAttrPicker *picker = host.GetAttrSpecifier()) {
            picker->DimSearchButton();
        }
        if (MSearchResults *results = host.GetSearchResults()) {
            results->ClearResults();
        }
    }
    store.SetLongPref(kSelectionSection, kFirstSearchDoneKey, 1);
    return 3;
}

// A solved mystery shows its answer found and stamped; another one its introduction.
void ShowOutcome(MMysteryHost &host, CCMystery &mystery, bool solved, bool intro) {
    if (solved) {
        // RestoreBoard makes neither piece for progress A and only the picker for B, so each is
        // tested before use.
        host.SetSolved(true);
        MAttrPicker *picker = host.GetAttrSpecifier();
        MSearchResults *results = host.GetSearchResults();
        if (picker != nullptr) {
            picker->RevealAnswer(results);
            picker->RunSearch(false);
        }
        if (results != nullptr) {
            results->ShowSolvedStamp();
        }
        if (picker != nullptr) {
            picker->DimSearchButton();
        }
    } else {
        host.SetSolved(false);
        if (intro) {
            mystery.ShowPicture();
            host.PlayMysteryIntro(kIntroDone, true);
        }
    }
}

} // namespace

std::unique_ptr<CCMystery> CCMystery::Load(MMysteryHost *host, XAnimationLayer *layer,
                                           int32_t number, bool intro,
                                           const ClueFactory::Maker &clueMaker) {
    XPrefs &store = Store();
    ResetSelection(store, number);
    auto mystery = std::make_unique<CCMystery>(host, layer, number, false, clueMaker);
    const char state = mystery->LetterOf(ReadStateLog());
    const char progress = mystery->LetterOf(ReadProgressLog());
    if (host == nullptr) {
        return mystery;
    }
    // Comes before ShowOutcome, which fetches the picker and the results display from the host.
    const int32_t stage = RestoreBoard(*host, store, state, progress);
    ShowOutcome(*host, *mystery, state == 'C', intro);
    host->SetStage(stage);
    host->ShowStageBackground(stage);
    host->SetClueCounter(mystery->GetTotalClues(), mystery->GetFoundCount());
    return mystery;
}

std::unique_ptr<CCMystery> CCMystery::LoadNext(MMysteryHost *host, XAnimationLayer *layer,
                                               const ClueFactory::Maker &clueMaker) {
    CUserPrefs prefs(&Store());
    // Searches on from the stored level, which then moves to the mystery found, so a later call
    // continues from there. At level 4, with 5 solved and 6 begun, 6 is stored and loaded.
    const int32_t next = NextOpenMystery(prefs.GetClueCentralLevel());
    if (next < 0) {
        if (host != nullptr) {
            host->GoToModule(kModuleIsland);
        }
        return nullptr;
    }
    prefs.SetClueCentralLevel(static_cast<int16_t>(next));
    return Load(host, layer, next, false, clueMaker);
}

int32_t CCMystery::LevelToMystery(int32_t setting) {
    // A setting of 7 stays 7 and -1 becomes 0; 25 becomes 13, then drops to 12 unless the first
    // thirteen letters are all C.
    const int32_t level = std::clamp(setting, 0, kLastMystery);
    if (level < kLastMystery) {
        return level;
    }
    const std::string states = ReadStateLog();
    const bool earlierSolved =
        std::all_of(states.begin(), states.begin() + kLastMystery, [](char c) { return c == 'C'; });
    return earlierSolved ? kLastMystery : kLastMystery - 1;
}

int32_t MapAttribute(int32_t attribute) {
    if (attribute >= 1 && attribute <= 13) {
        return attribute - 1;
    }
    if (attribute == 14) {
        return -2;
    }
    if (attribute == 15) {
        return 14;
    }
    // No branch of TestAnswer accepts -1, so a condition on an unknown attribute fails.
    return -1;
}

// Stops at the first failed condition. Attribute 3 maps to column 2 and is compared with byte 9,
// read as signed, so a stored 255 counts as -1. Values are read at the attribute's index, so both
// lists must be equally long. With no conditions the loop never runs and a long enough record
// passes.
bool CCMystery::TestAnswer(std::span<const uint8_t> record) const {
    constexpr size_t kRecordBytes = 24;
    if (record.size() < kRecordBytes) {
        return false;
    }
    for (size_t i = 0; i < answerAttributes_.size(); ++i) {
        const int32_t column = MapAttribute(answerAttributes_[i]);
        const int32_t value = answerValues_[i];
        bool holds = false;
        if (column == -2) {
            holds = InCategory(static_cast<int8_t>(record[5]), value);
        } else if (column == 14) {
            holds = MatchesBestFriend(record, value);
        } else if (column >= 0 && column <= 12) {
            holds = static_cast<int8_t>(record[static_cast<size_t>(column) + 7]) == value;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// The eight lists hold each type from 1 to 41 exactly once, so such a person has one category:
// type 17 is in category 2 only.
bool CCMystery::InCategory(int32_t type, int32_t category) {
    static const std::vector<int32_t> kTypes[8] = {{9, 11, 20, 30, 41},  {2, 3, 17, 21, 27, 31, 36},
                                                   {10, 29, 33, 40},     {1, 4, 5, 6, 7},
                                                   {15, 24, 26, 35, 38}, {12, 18, 22, 28, 37},
                                                   {8, 14, 19, 25, 32},  {13, 16, 23, 34, 39}};
    if (category < 1 || category > 8) {
        return false;
    }
    const std::vector<int32_t> &types = kTypes[category - 1];
    return std::find(types.begin(), types.end(), type) != types.end();
}

uint32_t CCMystery::BestFriendCode(int32_t v) {
    if (v < 1 || v > static_cast<int32_t>(kBestFriends.size())) {
        return 0;
    }
    return kBestFriends[static_cast<size_t>(v - 1)];
}

bool CCMystery::MatchesBestFriend(std::span<const uint8_t> record, int32_t v) {
    // The suspect's range is tested here too, because BestFriendCode answers 0 for an unknown one
    // and a record holding code 0 would then match.
    if (v < 1 || v > static_cast<int32_t>(kBestFriends.size()) || record.size() < 24) {
        return false;
    }
    // Each shifted byte is widened first, so that the shift by 24 cannot overflow a signed int.
    // Bytes 0, 0, 113, 245 give 113 * 256 + 245 = 29173, suspect 1.
    const uint32_t code = static_cast<uint32_t>(record[20]) << 24 |
                          static_cast<uint32_t>(record[21]) << 16 |
                          static_cast<uint32_t>(record[22]) << 8 | record[23];
    return code == BestFriendCode(v);
}

// Needs a log padded to fourteen letters, as ReadStateLog and ReadProgressLog return. A number out
// of range is clamped, so -1 reads mystery 0's letter.
char CCMystery::LetterOf(const std::string &log) const {
    return log[static_cast<size_t>(std::clamp(number_, 0, kLastMystery))];
}

// Stores the state letter and also copies the current clue status into this mystery's own log,
// where a later Load finds it. Unlike RaiseProgress, it can move a letter back.
void CCMystery::SetState(int32_t state) {
    if (number_ < 0 || number_ > kLastMystery || state < 0 || state > 2) {
        return;
    }
    std::string states = ReadStateLog();
    states[static_cast<size_t>(number_)] = static_cast<char>('A' + state);
    WriteLetters(kLogSection, kStateLogKey, states);
    std::string status = ReadClueStatus();
    // Solving counts the clues still at N as found: "NFNUUUUU" is logged as "FFFUUUUU". Only the
    // log gets this; the clue lists in memory and the selection's status stay as they were.
    if (states[static_cast<size_t>(number_)] == 'C') {
        std::replace(status.begin(), status.begin() + kClueSlots, 'N', 'F');
    }
    WriteLetters(kLogSection, kClueLogBaseKey + static_cast<uint32_t>(number_), status);
}

// Progress only moves forward: a request for 1 turns A into B but leaves C alone, and nothing is
// written when nothing changes.
void CCMystery::RaiseProgress(int32_t progress) {
    if (number_ < 0 || number_ > kLastMystery || progress < 0 || progress > 2) {
        return;
    }
    std::string log = ReadProgressLog();
    char &letter = log[static_cast<size_t>(number_)];
    const char wanted = static_cast<char>('A' + progress);
    if (letter < wanted) {
        letter = wanted;
        WriteLetters(kLogSection, kProgressLogKey, log);
    }
}

// The open clue is closed even when the mystery has no picture; the sprite then keeps what it had.
void CCMystery::ShowPicture() {
    if (GetOpenClue() != nullptr) {
        GetOpenClue()->Close();
        SetOpenClue(nullptr);
    }
    if (resourceId_ != 0 && HasPicture(resourceId_ + 1)) {
        picture_->SetSpriteIDAndMoveTo(resourceId_ + 1, XPoint(87, 88));
    }
}

void CCMystery::HidePicture() {
    picture_->SetSpriteID(0);
}

// Completes a board built with `hidden`: the slots, clue buttons and title appear, and the clue
// with the stored id, which ReadClues left closed, is opened.
void CCMystery::ShowClues() {
    const uint32_t openId = Store().GetUIntPref(kSelectionSection, kOpenClueKey, 0, 0, UINT32_MAX);
    for (const std::unique_ptr<XSpriteAnimation> &slot : slots_) {
        if (slot != nullptr) {
            slot->SetVisible(true);
        }
    }
    for (const ClueRecord &record : foundClues_) {
        if (record.clue == nullptr) {
            continue;
        }
        record.clue->ShowButton();
        if (record.resourceId == openId) {
            record.clue->Open();
            SetOpenClue(record.clue.get());
        }
    }
    if (titleBox_ != nullptr) {
        titleBox_->SetVisible(true);
    }
}

void CCMystery::ToggleClueHighlight() {
    for (const ClueRecord &record : foundClues_) {
        if (record.clue != nullptr) {
            record.clue->ToggleHighlight();
        }
    }
}

void CCMystery::DimClueButtons() {
    for (const ClueRecord &record : foundClues_) {
        if (record.clue != nullptr) {
            record.clue->DimButton();
        }
    }
}

XSpriteAnimation *CCMystery::GetSlot(int32_t index) const {
    return index >= 0 && index < kClueSlots ? slots_[static_cast<size_t>(index)].get() : nullptr;
}

// A cast across to another interface: null without a host, or when the host is not also a clue
// pane.
MCluePane *CCMystery::GetCluePane() const {
    return dynamic_cast<MCluePane *>(host_);
}

std::string CCMystery::ReadStateLog() {
    return ReadLetters(kLogSection, kStateLogKey, kDefaultMysteryLog, 'A', kMysteryCount);
}

std::string CCMystery::ReadProgressLog() {
    return ReadLetters(kLogSection, kProgressLogKey, kDefaultMysteryLog, 'A', kMysteryCount);
}

std::string CCMystery::ReadClueStatus() {
    return ReadLetters(kSelectionSection, kClueStatusKey, kDefaultClueStatus, 'U', kClueSlots);
}

std::string CCMystery::ReadClueLog(int32_t number) {
    return ReadLetters(kLogSection, kClueLogBaseKey + static_cast<uint32_t>(number),
                       kDefaultClueStatus, 'U', kClueSlots);
}

void CCMystery::WriteLetters(uint32_t section, uint32_t key, const std::string &letters) {
    Store().SetStringPref(section, key, XString(letters.c_str()));
}

// Scans n + 1 to 13, then 0 to 13, so n itself comes up only when nothing after it or before it is
// open. A letter other than A or B counts as closed.
int32_t NextOpenMystery(int32_t n) {
    const std::string states = CCMystery::ReadStateLog();
    const auto open = [&](int32_t i) {
        const char letter = states[static_cast<size_t>(i)];
        return letter == 'A' || letter == 'B';
    };
    // From 12 the scan begins at 0, so 13 is reached only when 0 to 12 are closed. For 13 the
    // first loop is empty and the second does the work.
    const int32_t start = n == 12 ? -1 : n;
    for (int32_t i = std::max(start + 1, 0); i <= kLastMystery; ++i) {
        if (open(i)) {
            return i;
        }
    }
    for (int32_t i = 0; i <= kLastMystery; ++i) {
        if (open(i)) {
            return i;
        }
    }
    return -1;
}
