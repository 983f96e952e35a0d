/*
 * Turns an activity's text resources into a run of parsed problems and carries the child's place
 * in it over to the next visit. NextProblem hands out the entry at the cursor; once the list is
 * used up it picks the alternate list or the next level and calls StartLevel. StartLevel goes
 * through ReadProblemList or ReadProblemIds, which build either a review list or a plain list that
 * RestoreOrOrder arranges. SaveProgress writes the order, position and totals in the form
 * RestoreOrder reads back, so the two must change together.
 */
#include "activities/services/problems/CProblemManager.h"

#include "activities/services/problems/ResetProgressForLevel.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XException.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XLockable.h"
#include "framework/core/XMemHandle.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XRandomDraw.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "platform/Host.h"
#include "text/CTextBuffer.h"
#include "text/SpreadSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kSection = CUserPrefs::kSection;
// Stored in place of an order when there is none. SaveProgress writes it with its terminator, 5
// bytes, and RestoreOrder compares the first 4. Read as an order entry those bytes would be a
// number above a billion, so no real list index can be mistaken for them.
constexpr char kNoOrder[] = "NULL";

// The text resource of the id; false, after showing the missing-text line, when no fetcher has
// it, so a missing list gives no problems instead of one made of that line.
bool LoadListText(int32_t id, CTextBuffer &text) {
    text.LoadResource(id, nullptr, 0);
    if (FindResourceInChain(kTextType, id) == 0 && FindResourceInChain(kTextFileType, id) == 0) {
        // The buffer holds the missing-text line at this point, so it must be copied out before
        // the text is emptied below. Without a host the line is not shown, but the caller still
        // gets false and an empty text.
        const XString message = text.ToXString();
        if (platform::Host *host = platform::GetHost()) {
            host->MessageBox(std::string(message.CStr(), message.GetLength()), platform::MB_OK);
        }
        text = "";
        return false;
    }
    return true;
}

int32_t CountChar(const CTextBuffer &text, char c) {
    return static_cast<int32_t>(std::count(text.GetChars(), text.GetChars() + text.GetLength(), c));
}

// The problem texts of a list, in order: runs of `lines` rows, each copied up to its last
// carriage return with a line feed appended (inner line breaks kept); a last run that lacks
// carriage returns is taken up to the end less its trailing line breaks.
std::vector<CTextBuffer> ProblemTexts(const CTextBuffer &text, int32_t lines) {
    // With one row per problem, "a\r\nb\r\n" gives "a\n" and "b\n"; with two rows it gives the
    // single text "a\r\nb\n".
    std::vector<CTextBuffer> texts;
    const char *chars = text.GetChars();
    const int32_t length = text.GetLength();
    lines = std::max(lines, 1);
    int32_t position = 0;
    while (position < length) {
        int32_t end = position;
        int32_t found = 0;
        while (end < length && found < lines) {
            // The count goes up only on a carriage return, and the break leaves `end` on the last
            // one of the run, so that return stays out of the copied text.
            if (chars[end] == '\r' && ++found == lines) {
                break;
            }
            ++end;
        }
        int32_t next = end + 1;
        if (found < lines) {
            end = length;
            while (end > position && (chars[end - 1] == '\r' || chars[end - 1] == '\n')) {
                --end;
            }
            next = length;
            // Only line breaks were left after the last problem, so they make no empty problem.
            if (end == position) {
                break;
            }
        } else if (next < length && chars[next] == '\n') {
            ++next;
        }
        CTextBuffer problem(text, position, end - position);
        problem += '\n';
        texts.push_back(std::move(problem));
        position = next;
    }
    return texts;
}

// The fields of the row that starts at the position, split at tabs, up to its carriage return
// or line feed.
std::vector<std::string> RowFields(const CTextBuffer &text, int32_t position = 0) {
    // There is at least one field, even for an empty row, and neighbouring tabs give empty fields:
    // "3\t\t7" becomes "3", "" and "7".
    std::vector<std::string> fields(1);
    for (int32_t i = position; i < text.GetLength(); ++i) {
        const char c = text.GetAt(i);
        if (c == '\r' || c == '\n') {
            break;
        }
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The first token: up to the first tab, or the whole text less trailing line breaks.
std::string FirstToken(const CTextBuffer &text) {
    const char *chars = text.GetChars();
    const char *tab = static_cast<const char *>(std::memchr(chars, '\t', text.GetLength()));
    int32_t end = tab != nullptr ? static_cast<int32_t>(tab - chars) : text.GetLength();
    // Without a tab the line breaks have to go, or a list holding just "Review\r\n" would not
    // match its keyword. A tabless text of several rows comes back nearly whole and so matches
    // none.
    if (tab == nullptr) {
        while (end > 0 && (chars[end - 1] == '\r' || chars[end - 1] == '\n')) {
            --end;
        }
    }
    return std::string(chars, static_cast<size_t>(end));
}

// A field read as "%ld": 0 when it starts with no number.
int32_t NumberOf(const std::string &field) {
    return static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
}

} // namespace

CProblemManager::CProblemManager(const ProblemActivity &activity,
                                 std::unique_ptr<CProblemGenerator> generator)
    : activity_(activity), levelCount_(activity.levelCount), generator_(std::move(generator)) {
    if (activity_.makeLevelTable != nullptr) {
        levelTable_ = activity_.makeLevelTable(activity_.levelTableId, '\t');
    }
    XPrefs &store = GetUserPrefs();
    if (activity_.levelKey != 0) {
        level_ = store.GetShortPref(kSection, activity_.levelKey, 0, 0,
                                    static_cast<int16_t>(levelCount_ - 1));
    }
    // A key of 0 means the activity has no place for the flag, which then stays 0.
    if (const uint32_t key = ProgressKey(CUserPrefs::kHack)) {
        alternate_ = store.GetBoolPref(kSection, key, 0);
    }
    if (!activity_.hasAlternateLists) {
        alternate_ = 0;
    }
}

CProblemManager::~CProblemManager() {
    // An exception that leaves a destructor ends the program, so a failed write has to be caught
    // here.
    try {
        SaveProgress();
    } catch (const CException &) {
        // The child's store could not be written (no child signed in, a full disk): the
        // progress is lost, the activity still closes.
    }
}

uint32_t CProblemManager::ProgressKey(int32_t which) const {
    return CUserPrefs::ProgressKeyId(activity_.storeIndex,
                                     static_cast<CUserPrefs::ProgressKey>(which));
}

int32_t CProblemManager::LevelListId(int32_t level) const {
    const int32_t first = activity_.firstList;
    if (first == 0 || level < 0 || level >= levelCount_) {
        return -1;
    }
    // Levels are two ids apart to leave room for the alternate list: with a first list of 100,
    // level 3 reads 106 and its alternate is 107.
    return first + 2 * level;
}

// Frees the problems, so a pointer obtained from NextProblem must not be used after this. The
// order is left as it is; whoever builds the next list replaces it.
void CProblemManager::DeleteProblems() {
    problems_.clear();
    cursor_ = 0;
}

void CProblemManager::AdvanceLevel() {
    // The last level stays where it is, so finishing it leads to the same level again.
    if (level_ + 1 < levelCount_) {
        ++level_;
    }
}

int32_t CProblemManager::PlaysReview() const {
    // Two passes out of three give 66, so the review is played; three out of four give exactly 75,
    // which is enough to skip it. On the last level the answer is 1 because there is no further
    // level to skip to.
    return freshLevel_ != 0 || percentPassed_ < kPassPercent || level_ == levelCount_ - 1 ? 1 : 0;
}

std::unique_ptr<CProblem> CProblemManager::ParseProblem(const CTextBuffer &text) {
    std::unique_ptr<CProblem> problem = generator_ != nullptr ? generator_->NewProblem() : nullptr;
    if (problem != nullptr) {
        problem->Parse(text);
    }
    return problem;
}

int32_t CProblemManager::ReadProblemList(int32_t listId, int16_t linesPerProblem, int32_t random) {
    if (!activity_.hasAlternateLists) {
        alternate_ = 0;
    }
    const int32_t textId = alternate_ != 0 ? listId + 1 : listId;
    // A list already built from this text is rewound instead of being parsed again. StartLevel
    // empties the problems first, so its own calls do not end here.
    if (listId_ == textId && !problems_.empty()) {
        cursor_ = 0;
        restorePending_ = 0;
        return 1;
    }
    listId_ = listId;

    CTextBuffer text;
    LoadListText(textId, text);
    // Whole problems only: 7 carriage returns at 2 rows each count as 3. The lower bound of 1
    // keeps a row count of zero from dividing by zero.
    const int32_t count = CountChar(text, '\r') / std::max<int32_t>(linesPerProblem, 1);

    // "r" and "s" overrule the caller's `random`; another keyword leaves it alone, and StartLevel
    // asks for a random order.
    const std::string keyword = FirstToken(text);
    if (keyword == "r") {
        random = 1;
    } else if (keyword == "s") {
        random = 0;
    } else if (keyword == "Review") {
        // The review list is built before PlaysReview decides whether it counts, so its problems
        // are in place even when 0 is returned. The stored order belongs to plain lists, so a
        // pending restore is dropped.
        ReviewFromList(text, linesPerProblem);
        restorePending_ = 0;
        return PlaysReview();
    }

    ProblemList list;
    for (const CTextBuffer &problemText : ProblemTexts(text, linesPerProblem)) {
        if (std::unique_ptr<CProblem> problem = ParseProblem(problemText)) {
            list.push_back(std::move(problem));
        }
    }
    RestoreOrOrder(list, count, random);
    return 1;
}

int32_t CProblemManager::ReadProblemIds(const int32_t *ids, int16_t count, int32_t random) {
    // The count is tested first, so an empty row never has its ids read.
    if (count > 0 && ids[0] == -1) {
        ReviewFromIds(ids, count);
        restorePending_ = 0;
        return PlaysReview();
    }
    ProblemList list;
    for (int32_t i = 0; i < count; ++i) {
        if (std::unique_ptr<CProblem> problem = MakeProblem(ids[i])) {
            list.push_back(std::move(problem));
        }
    }
    RestoreOrOrder(list, std::max<int32_t>(count, 0), random);
    return 1;
}

void CProblemManager::RestoreOrOrder(ProblemList &list, int32_t count, int32_t random) {
    if (restorePending_ != 0) {
        // Cleared before the attempt, so the stored order is tried once only; later lists get a
        // fresh order.
        restorePending_ = 0;
        if (RestoreOrder(list) != 0) {
            return;
        }
    }
    OrderProblems(list, count, random);
    cursor_ = 0;
}

// Moving a problem out leaves a null in its slot, which is how a repeated index is noticed. On a
// list of three, the values 2, 0, 2 take the third and the first problem; the last 2 adds nothing,
// and the second problem is freed with the list.
void CProblemManager::TakeInOrder(ProblemList &list, const XRandomDraw &draw) {
    DeleteProblems();
    const int32_t size = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i < size; ++i) {
        const int32_t index = draw.GetValue(i);
        // An index outside the list, or one already taken, adds nothing: every problem is
        // held once, and those not taken go with the list.
        if (index >= 0 && index < size && list[static_cast<size_t>(index)] != nullptr) {
            problems_.push_back(std::move(list[static_cast<size_t>(index)]));
        }
    }
}

void CProblemManager::OrderProblems(ProblemList &list, int32_t count, int32_t random) {
    if (random != 0) {
        const XRandomDraw draw(0, count - 1, 0);
        // Kept so that SaveProgress can store the draw and a later visit can repeat it.
        order_ = draw.GetOffsets();
        TakeInOrder(list, draw);
        return;
    }
    DeleteProblems();
    // A list played as written records 0, 1, 2 and so on, so it is saved and restored the same way
    // as a random one.
    order_ = XHandleArray<int32_t>();
    for (std::unique_ptr<CProblem> &problem : list) {
        order_.Add(static_cast<int32_t>(problems_.size()));
        problems_.push_back(std::move(problem));
    }
}

// Returns 0, with the list untouched, when there is no key, no data or the no-order marker;
// RestoreOrOrder then makes a fresh order.
int32_t CProblemManager::RestoreOrder(ProblemList &list) {
    const uint32_t orderKey = ProgressKey(CUserPrefs::kOrder);
    if (orderKey == 0) {
        return 0;
    }
    XPrefs &store = GetUserPrefs();
    const XMemHandle blob = store.GetDataPref(kSection, orderKey);
    const int32_t bytes = blob.GetSize();
    if (bytes <= 0 || (bytes >= 4 && std::memcmp(blob.GetPtr(), kNoOrder, 4) == 0)) {
        return 0;
    }
    const auto entries = static_cast<int16_t>(bytes / 4);
    XHandleArray<int32_t> stored;
    const auto *data = reinterpret_cast<const unsigned char *>(blob.GetPtr());
    // Entries are put together byte by byte, lowest first, so the result depends on neither the
    // machine's byte order nor the alignment of the data: 5, 1, 0, 0 gives 261. Bytes left over
    // after the last full four are ignored.
    for (int32_t i = 0; i < entries; ++i) {
        const unsigned char *p = data + 4 * i;
        stored.Add(static_cast<int32_t>(
            static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24));
    }
    // Must come before the cursor is set, because it empties the old problems and puts the cursor
    // back to 0.
    TakeInOrder(list, XRandomDraw(stored, 0));
    order_ = stored;

    int16_t position =
        store.GetShortPref(kSection, ProgressKey(CUserPrefs::kPosition), 0, -32768, 32767);
    // The list may have become shorter than it was when the position was stored; the child then
    // starts at its beginning.
    if (position < 0 || position > GetProblemCount() - 1) {
        position = 0;
    }
    cursor_ = std::min(static_cast<size_t>(position), problems_.size());
    totalPassed_ = store.GetShortPref(kSection, ProgressKey(CUserPrefs::kTotal), 0, -32768, 32767);
    percentPassed_ =
        store.GetShortPref(kSection, ProgressKey(CUserPrefs::kPercent), 100, -32768, 32767);
    return 1;
}

CProblem *CProblemManager::NextProblem(int32_t score) {
    totalPassed_ = static_cast<int16_t>(totalPassed_ + score);
    if (!problems_.empty()) {
        // The share is of the whole list, not of the problems tried so far, and is cut to a whole
        // number: 1 of 3 gives 33. An empty list leaves the old value, which also avoids dividing
        // by zero.
        percentPassed_ = static_cast<int16_t>(static_cast<double>(totalPassed_) /
                                              static_cast<double>(problems_.size()) * 100.0);
    }
    if (cursor_ < problems_.size()) {
        return problems_[cursor_++].get();
    }
    // A fresh level has not been played yet, so it is started rather than left. Otherwise a
    // finished main list leads to its alternate when that text exists, and a finished alternate
    // clears the flag and moves up a level. A flag restored from the store stays set while its
    // list can be found.
    if (freshLevel_ == 0 || alternate_ != 0) {
        if (!activity_.hasAlternateLists) {
            AdvanceLevel();
        } else if (alternate_ != 0 && freshLevel_ == 0) {
            alternate_ = 0;
            AdvanceLevel();
        } else {
            const int32_t listId = LevelListId(level_);
            if (listId >= 0 && FindResourceInChain(kTextType, listId + 1) != 0) {
                alternate_ = 1;
            } else {
                AdvanceLevel();
            }
        }
    }
    StartLevel();
    // These are reset only after StartLevel, because PlaysReview reads the finished list's
    // percentage and the fresh mark while the new list is being read.
    totalPassed_ = 0;
    percentPassed_ = 0;
    freshLevel_ = 0;
    restorePending_ = 0;
    if (cursor_ < problems_.size()) {
        return problems_[cursor_++].get();
    }
    // The new list is empty too. The search stops after this one attempt, so the caller has to
    // expect null.
    return nullptr;
}

void CProblemManager::StartLevel() {
    // Emptying first makes ReadProblemList read the text again, so a repeated level gets a new
    // draw instead of the old list rewound.
    DeleteProblems();
    if (activity_.firstList != 0) {
        const int16_t lines = activity_.linesPerProblem;
        if (ReadProblemList(LevelListId(level_), lines, 1) == 0) {
            // A skipped review moves on one level and reads once more. The second answer can be
            // ignored: if that is a review as well, its problems are already built and get played.
            AdvanceLevel();
            ReadProblemList(LevelListId(level_), lines, 1);
        }
    } else if (levelTable_ != nullptr) {
        auto readRow = [this] {
            levelTable_->SelectRow(level_);
            // ReadProblemIds takes a 16-bit count, so a larger one is cut to 32767 rather than
            // wrapping to a negative number.
            const int32_t count = std::clamp(levelTable_->GetIdCount(), 0, 32767);
            return ReadProblemIds(levelTable_->GetIds(), static_cast<int16_t>(count), 0);
        };
        if (readRow() == 0) {
            AdvanceLevel();
            readRow();
        }
    }
}

std::unique_ptr<CProblem> CProblemManager::MakeProblem(int32_t textId) {
    std::unique_ptr<CProblem> problem = generator_ != nullptr ? generator_->NewProblem() : nullptr;
    if (problem != nullptr) {
        CTextBuffer text;
        // The result is not looked at: a missing text reaches Parse as an empty buffer, so a
        // problem's Parse has to cope with one.
        LoadListText(textId, text);
        problem->Parse(text);
    }
    return problem;
}

std::unique_ptr<CProblem> CProblemManager::FindProblem(int32_t listId, int32_t number,
                                                       int16_t linesPerProblem) {
    CTextBuffer text;
    if (!LoadListText(listId, text)) {
        return nullptr;
    }
    for (const CTextBuffer &problemText : ProblemTexts(text, linesPerProblem)) {
        const std::vector<std::string> fields = RowFields(problemText);
        // A row without a second column counts as number 0. The first row that matches is used,
        // and later ones with the same number are never reached.
        const int32_t found = fields.size() > 1 ? NumberOf(fields[1]) : 0;
        if (found == number) {
            return ParseProblem(problemText);
        }
    }
    return nullptr;
}

std::vector<int32_t>
CProblemManager::PickReviewNumbers(const std::vector<int32_t> &candidates) const {
    std::vector<int32_t> distinct(candidates);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Fewer distinct candidates than picks: each is taken once, so the drawing ends.
    const size_t picks = std::min<size_t>(level_ == levelCount_ - 1 ? 15 : 3, distinct.size());
    std::vector<int32_t> picked;
    // Draws are made from the full candidates, so a repeated number is likelier to come up, yet it
    // is picked once. For 4, 4, 9 there are two distinct values, so the loop ends after both. With
    // no candidates it does not run, and Random is never asked for a range of zero.
    while (picked.size() < picks) {
        const int32_t value =
            candidates[static_cast<size_t>(Random(static_cast<int32_t>(candidates.size())))];
        if (std::find(picked.begin(), picked.end(), value) == picked.end()) {
            picked.push_back(value);
        }
    }
    return picked;
}

void CProblemManager::ReviewFromList(const CTextBuffer &text, int16_t linesPerProblem) {
    DeleteProblems();
    std::vector<int32_t> numbers;
    const std::vector<std::string> fields = RowFields(text);
    // Field 0 is the keyword, so the numbers start at 1. The first empty field ends them, as does
    // reaching kMaxReviewNumbers.
    for (size_t i = 1; i < fields.size() && numbers.size() < kMaxReviewNumbers; ++i) {
        if (fields[i].empty()) {
            break;
        }
        numbers.push_back(NumberOf(fields[i]));
    }
    const std::vector<int32_t> picked = PickReviewNumbers(numbers);
    if (picked.empty()) {
        return;
    }
    SpreadSheet index(activity_.reviewIndexId, '\t');
    index.SortByText(0, 1);
    for (const int32_t number : picked) {
        XPoint cell;
        index.Find(cell, CTextBuffer(std::to_string(number).c_str()), 0, 0, 1);
        const CTextBuffer *listCell =
            index.IsInside(cell) ? index.GetCell(XPoint(1, cell.y)) : nullptr;
        // A number missing from the index, or one whose list cell holds no number, gives 0 and is
        // passed over, so the review can be shorter than the picks.
        const int32_t listId = listCell != nullptr ? NumberOf(listCell->ToXString().CStr()) : 0;
        if (listId == 0) {
            continue;
        }
        if (std::unique_ptr<CProblem> problem = FindProblem(listId, number, linesPerProblem)) {
            problems_.push_back(std::move(problem));
        }
    }
    cursor_ = 0;
}

void CProblemManager::ReviewFromIds(const int32_t *ids, int32_t count) {
    DeleteProblems();
    // Skips the leading -1. The count must be at least 1, which ReadProblemIds has checked; a
    // count of exactly 1 gives no candidates and so an empty review.
    const std::vector<int32_t> candidates(ids + 1, ids + count);
    for (const int32_t id : PickReviewNumbers(candidates)) {
        if (std::unique_ptr<CProblem> problem = MakeProblem(id)) {
            problems_.push_back(std::move(problem));
        }
    }
    cursor_ = 0;
}

void CProblemManager::SetLevel(int16_t level) {
    level = std::clamp<int16_t>(level, 0, static_cast<int16_t>(levelCount_ - 1));
    // Picking the current level again keeps the list and the stored progress.
    if (level == level_) {
        return;
    }
    CUserPrefs prefs(&GetUserPrefs());
    ResetProgressForLevel(level, activity_.storeIndex, prefs);
    level_ = level;
    if (activity_.levelKey != 0) {
        prefs.SetLevel(activity_.storeIndex, level_);
    }
    DeleteProblems();
    // No list is built here. The next NextProblem finds the list empty, and this mark makes it
    // start the chosen level instead of moving past it.
    freshLevel_ = 1;
    alternate_ = 0;
}

void CProblemManager::SaveProgress() {
    CUserPrefs prefs(&GetUserPrefs());
    const int32_t activity = activity_.storeIndex;
    if (activity_.levelKey != 0) {
        prefs.SetLevel(activity, level_);
    }
    if (order_.GetCount() == 0) {
        XMemHandle blob(sizeof kNoOrder, 1);
        XLocker lock(blob);
        std::memcpy(blob.GetPtr(), kNoOrder, sizeof kNoOrder);
        prefs.SetListOrder(activity, blob);
    } else {
        XMemHandle blob(4 * order_.GetCount(), 1);
        XLocker lock(blob);
        auto *out = reinterpret_cast<unsigned char *>(blob.GetPtr());
        for (int32_t i = 0; i < order_.GetCount(); ++i) {
            const auto value = static_cast<uint32_t>(*order_.ElementAt(i));
            for (int32_t b = 0; b < 4; ++b) {
                // Lowest byte first, the layout RestoreOrder expects: 261 is written as 5, 1, 0,
                // 0.
                out[4 * i + b] = static_cast<unsigned char>(value >> (8 * b));
            }
        }
        prefs.SetListOrder(activity, blob);
    }
    // The problem in play: the one before the cursor (the last one once the list is used up).
    int32_t position = static_cast<int32_t>(cursor_) - 1;
    // With the cursor at 3, position 2 is stored, and the restored cursor hands that same problem
    // out again. Before the first problem, or with an empty list, 0 is stored.
    if (position < 0 || position > GetProblemCount() - 1) {
        position = 0;
    }
    prefs.SetListPosition(activity, static_cast<int16_t>(position));
    if (!activity_.hasAlternateLists) {
        alternate_ = 0;
    }
    prefs.SetTotalPassed(activity, totalPassed_);
    prefs.SetPercentPassed(activity, percentPassed_);
    prefs.SetHackFlag(activity, alternate_);
}
