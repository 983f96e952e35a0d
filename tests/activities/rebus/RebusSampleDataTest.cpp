// The Rebus's part of the sample archive: everything the pane, the board, the word boxes, the
// word list, the easel and the sticker picker name is there with its type and reads with the
// game's own readers; every problem row of every level parses against the element table, the
// first level serves rebuses in turn, and the fixed boards read with the word box's reader.

#include "activities/rebus/board/MRebusBoard.h"
#include "activities/rebus/board/RebusSamples.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/problems/RebusElement.h"
#include "activities/rebus/problems/RebusProblem.h"
#include "activities/rebus/problems/RebusProblemSource.h"
#include "activities/rebus/problems/RebusWord.h"
#include "activities/services/files/SavedWorkHeader.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XLockable.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSequenceAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSet.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"
#include "framework/media/XSpriteRef.h"
#include "framework/sound/CSoundData.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "tests/activities/rebus/RebusRowParse.h"
#include "tests/activities/rebus/WordBoxScene.h"
#include "tests/activities/services/ProblemManagerScene.h"
#include "text/CTextBuffer.h"
#include "text/LookupTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each code is exactly four characters, so the shorter names carry a trailing space that is part
// of the type; a lookup without it would ask for a different type.
constexpr uint32_t kPcx = MakeFourCharCode("PCX ");
constexpr uint32_t kImg = MakeFourCharCode("IMG ");
constexpr uint32_t kMsr = MakeFourCharCode("MSR ");
constexpr uint32_t kAnim = MakeFourCharCode("ANIM");
constexpr uint32_t kBoardType = MakeFourCharCode("REB ");
constexpr int32_t kBoardMagic = 500030;
// Each level owns two neighbouring list ids: kFirstList + 2 * level is its list and the odd id
// after it is its alternate. Twelve levels therefore span 500000 to 500023.
constexpr int32_t kLevels = 12;
constexpr int32_t kFirstList = 500000;
constexpr int32_t kReviewIndex = 599999;
constexpr int32_t kStickers = 503000;
constexpr int32_t kPopupRows = 503020;
constexpr int32_t kSamples = 503100;
// The table for 'A'; the other letters follow in order, so 'C' is 503052 and 'Z' is 503075.
constexpr int32_t kFirstLetterTable = 503050;

// HARROW_SAMPLE_DATA_DIR has to be defined by the build as the folder that holds the archive.
std::string SampleArchive() {
    return std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB");
}

// Both ends are included, so Range(500312, 500317) gives six ids. When first is above last the
// result is empty.
std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

void Append(std::vector<int32_t> &to, const std::vector<int32_t> &more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The pictures the pane, the board, the word boxes and strips, the word list, the sticker
// picker, the easel and its sound dialog show (each a 'PCX ' or an 'IMG ').
std::vector<int32_t> RebusPictures() {
    // The ids carry no type here. Presence is tested as 'PCX ' first and then as 'IMG ', while the
    // reading test lets XSprite open the picture by its id alone.
    std::vector<int32_t> ids = {
        500000, 500137, 500138, 500355, 500356,                 // background, signs, help
        500270, 500249, 500269, 500197, 500198, 500210, 500211, // leave, grow slide, easel
        500113, 500114, 500320, 500166, 500167, 500310,         // word list, answer
        500115, 500116, 500118, 500119, 500127, 500321, 500212, 500213, 500214, 500218, 500248,
        500135, 500136, 595500, 595501, 595502,                 // hints and the trash
        500309, 500311, 500219, 500100, 500101, 500103, 500104, // word list, sticker picker
        500139, 500141, 500242, 500243, 500251,                 // the easel and sound dialog
        500134, 500142, 500143, 500144, 500145, 500146, 500154, 500155, 500156, 500157, 500158,
        500342, 500343, 500344, 500345, 500340, 500341, 500228, 500229, 500230, 500231, 500159,
        500160, 500161, 500162, 500163, 500164, 500205, 500199, 500200, 588888}; // the clue counter
    Append(ids, Range(500312, 500317));                                          // check, hint
    Append(ids, Range(500172, 500195)); // modes, help, print, save, open, new
    Append(ids, Range(500206, 500208)); // sample
    Append(ids, Range(500279, 500308)); // the letter tabs, Cancel and OK
    Append(ids, Range(500107, 500110)); // the sticker pages
    Append(ids, Range(500147, 500152)); // the easel's tools, pressed
    Append(ids, Range(500222, 500227)); // redo, copy, paste
    Append(ids, Range(500234, 500241)); // the brush sizes
    Append(ids, Range(500252, 500266)); // the sound dialog's buttons
    Append(ids, Range(500120, 500122));
    Append(ids, Range(501001, 501006)); // the ambient animations' sprites
    Append(ids, Range(500271, 500278)); // the grow slide and the file dialogs
    Append(ids, Range(500346, 500349));
    Append(ids, Range(504040, 504047));
    return ids;
}

// The guide's and the check's media sequences.
std::vector<int32_t> RebusSequences() {
    std::vector<int32_t> ids = {520000, 520004, 520005, 520006, 520007, 520008, 520029, 520030,
                                520039, 520050, 520051, 520054, 520057, 520058, 520059, 520062,
                                520065, 520069, 520070, 520072, 520101, 520102, 520800, 520830,
                                520900, 507010, 507015, 530011, 821001, 821002, 821003, 821006};
    Append(ids, Range(520074, 520099)); // n right, w wrong, n more right; letter hints; intros
    Append(ids, Range(550000, 550010));
    return ids;
}

// These are looked up as kWaveSoundType, unlike the sounds of words and stickers, which are looked
// up as kImaSoundType. An id moved between the two groups would be sought under the wrong type.
std::vector<int32_t> RebusSounds() {
    std::vector<int32_t> ids = Range(501500, 501510);
    Append(ids, Range(870000, 870012));
    ids.push_back(520100);
    return ids;
}

std::vector<int32_t> RebusTexts() {
    std::vector<int32_t> ids = {kReviewIndex, kStickers, 503001, kPopupRows, kSamples, 580005,
                                580006,       580007,    580009, 580010,     580011,   580012,
                                580014,       580015,    580104, 580105,     580106,   580109,
                                580110,       580111,    891000, 891001};
    Append(ids, Range(kFirstLetterTable, kFirstLetterTable + 25));
    Append(ids, Range(591000, 591037));
    // Adds the even list ids alone, 500000 to 500022. The odd alternates are optional: the tests
    // that walk the lists skip an id that has no text.
    for (int32_t level = 0; level < kLevels; ++level) {
        ids.push_back(kFirstList + 2 * level);
    }
    return ids;
}

// The characters are copied into the returned string before the temporary buffer and XString go
// away, so callers may keep the result.
std::string Text(int32_t id) {
    return CTextBuffer(id).ToXString().CStr();
}

// Takes the column before the row, as GetCell does. The string is built from the buffer's own
// length, so it doesn't depend on a terminator.
std::string Cell(const LookupTable &table, int32_t column, int32_t row) {
    CTextBuffer cell;
    table.GetCell(column, row, cell);
    return {cell.GetChars(), static_cast<size_t>(cell.GetLength())};
}

// The rows of a list text, split at its tabs.
std::vector<std::vector<std::string>> Rows(int32_t id) {
    // A row is stored when its '\r' arrives and '\n' is dropped, so "a\tb\r\n" gives one row of
    // two cells. Characters after the last '\r' are not returned, so a list's final row needs its
    // '\r' too.
    std::vector<std::vector<std::string>> rows;
    // Starting with one empty cell keeps row.back() valid before any character is read. It also
    // means a stored row has at least one cell, and a trailing tab adds an empty last cell.
    std::vector<std::string> row(1);
    for (const char c : Text(id)) {
        if (c == '\t') {
            row.emplace_back();
        } else if (c == '\r') {
            rows.push_back(row);
            row.assign(1, std::string());
        } else if (c != '\n') {
            row.back() += c;
        }
    }
    return rows;
}

// Stands in for the real board and notes what it is asked to load, in order, so a test can compare
// the problem numbers served with the ones it expects.
class RecordingBoard : public MRebusBoard {
public:
    void LoadPuzzle(int32_t boardId) override { puzzles.push_back(boardId); }
    void LoadProblem(RebusProblem &problem) override { problems.push_back(problem.GetNumber()); }
    int32_t GetResultFlag() const override { return 1; }

    std::vector<int32_t> puzzles;
    std::vector<int32_t> problems;
};

// Puts the sample archive on the resource chain behind the game's own readers and keeps the
// element table open for each test. Tests look resources up with Has and Need, turn row text into
// problems with Parse, and pass those to ExpectPlayable, which follows a problem's words and
// elements down to their sounds and pictures.
class RebusSampleDataTest : public problemtest::ProblemManagerScene {
protected:
    // The order matters: the base scene comes first, then the image readers and the archive, and
    // last the element table, which is named by its id and so needs the archive in the chain.
    void SetUp() override {
        ProblemManagerScene::SetUp();
        // Clearing first makes the standard readers the only ones registered, whatever an earlier
        // test left behind.
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(SampleArchive().c_str()))));
        gNonAmericanText = 0;
        table_ = std::make_unique<LookupTable>(RebusProblemSource::kElementTableId, '\t');
    }
    // Undoes the set-up from the top: the table and the unused sprites go while the base scene
    // still stands, then the readers, then the scene itself.
    void TearDown() override {
        table_.reset();
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ProblemManagerScene::TearDown();
    }

    static bool Has(uint32_t type, int32_t id) { return FindResourceInChain(type, id) != 0; }
    // Collects a line such as "ANIM 830009" instead of failing at once, so a single run reports
    // all the absent resources together.
    static void Need(std::vector<std::string> &missing, uint32_t type, int32_t id) {
        if (!Has(type, id)) {
            missing.push_back(FourCharCodeToText(type) + " " + std::to_string(id));
        }
    }
    std::unique_ptr<RebusProblem> Parse(const std::string &row) {
        return rebustest::ParseRow(table_.get(), row);
    }
    // Every word has a strip of elements with media, one of them spoken; their sounds are 'IMA '
    // sounds and their pictures 66 x 56 'IMG ' pictures.
    static void ExpectPlayable(const RebusProblem &problem) {
        // An ASSERT in this helper returns from the helper alone; the calling test carries on with
        // its next row, although it is marked as failed.
        for (int32_t w = 0; w < problem.GetWordCount(); ++w) {
            const RebusWord *word = problem.GetWord(w);
            ASSERT_NE(word, nullptr);
            SCOPED_TRACE(word->GetAnswer().CStr());
            bool spoken = false;
            int32_t cells = 0;
            for (int32_t e = 0; e < word->GetElementCount(); ++e) {
                const RebusElement *element = word->GetElement(e);
                if (!element->HasMedia()) {
                    continue; // the row's unused element places
                }
                ++cells;
                // One sound among the word's elements is enough, and a sound of 0 means that the
                // element has none. The check below still looks up each sound that is named.
                spoken = spoken || element->GetSound() != 0;
                if (element->GetSound() != 0) {
                    EXPECT_TRUE(Has(kImaSoundType, element->GetSound())) << element->GetSound();
                }
                std::vector<int32_t> pictures;
                // A 'p' element shows one picture. Anything else must be an 'a' element with at
                // least two frames, and each frame is held to the same type and size as a still
                // picture.
                if (element->GetKind() == 'p') {
                    pictures.push_back(element->GetPictureId());
                } else {
                    EXPECT_EQ(element->GetKind(), 'a');
                    EXPECT_GT(element->GetFrameCount(), 1);
                    for (int32_t f = 0; f < element->GetFrameCount(); ++f) {
                        pictures.push_back(element->GetFrame(f));
                    }
                }
                for (int32_t id : pictures) {
                    EXPECT_TRUE(Has(kImg, id)) << id;
                    EXPECT_EQ(XSprite(id).GetSize(), XSize(66, 56)) << id;
                }
            }
            // Guards against a word whose element places are all unused: the loop would skip each
            // of them and have nothing to complain of.
            EXPECT_GT(cells, 0) << "a picture strip";
            EXPECT_TRUE(spoken) << "the word is spoken";
        }
    }

    std::unique_ptr<LookupTable> table_;
};

TEST_F(RebusSampleDataTest, EveryResourceTheRebusNamesIsThereWithItsType) {
    std::vector<std::string> missing;
    const auto need = [&](uint32_t type, int32_t id) { Need(missing, type, id); };
    need(kPaletteType, 500000);
    for (int32_t id : RebusPictures()) {
        // The type isn't known, so 'IMG ' is asked for only when there is no 'PCX '. A picture
        // absent under both types is therefore reported as "IMG " with its id.
        if (!Has(kPcx, id)) {
            need(kImg, id);
        }
    }
    for (int32_t id : RebusSequences()) {
        need(kMsr, id);
    }
    for (int32_t id : RebusSounds()) {
        need(kWaveSoundType, id);
    }
    for (int32_t id : RebusTexts()) {
        need(kTextType, id);
    }
    for (int32_t id : {830009, 830014, 830015, 830017, 830042}) {
        need(kAnim, id);
    }
    for (int32_t id : Range(586000, 586011)) {
        need(kSpriteSetType, id);
    }
    // These ids must exist twice, once as a text and once as a picture. A resource is found by
    // type and id together, so the two don't collide.
    for (int32_t id : {500203, 500204, 500250, 500351, 900009, 900012, 900018}) {
        need(kTextType, id);
        need(kPcx, id);
    }
    // 500000 is also the palette, the background picture and the first problem list; only the type
    // tells them apart.
    need(kBoardType, 500000);
    need(kBoardType, 500001);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Goes beyond presence: each resource is opened with the class that uses it, so damaged or
// mistyped data fails here with its id.
TEST_F(RebusSampleDataTest, PicturesSetsSoundsAndMediaReadWithTheGamesReaders) {
    for (int32_t id : RebusPictures()) {
        XSprite sprite(id);
        ASSERT_NO_THROW(sprite.Preload()) << id;
        ASSERT_GT(sprite.GetSize().width, 0) << id;
    }
    EXPECT_EQ(XSprite(500000).GetSize(), XSize(640, 480));
    EXPECT_EQ(XSprite(500309).GetSize(), XSize(480, 262)) << "the word list";
    EXPECT_EQ(XSprite(500139).GetSize(), XSize(361, 101)) << "the easel's colours";
    EXPECT_EQ(XSprite(500115).GetSize(), XSize(66, 56)) << "the sound icon fills a cell";
    for (int32_t id : Range(586000, 586011)) {
        XAnimSet set(kSpriteSetType, id);
        // Locking is the step that must not throw. The Unlock below pairs with it and is reached
        // only after the lock has succeeded.
        ASSERT_NO_THROW(set.Lock(1)) << id;
        set.Unlock();
    }
    for (int32_t id : RebusSounds()) {
        CSoundData sound(id);
        ASSERT_GT(sound.GetSize(), 44) << id;
    }
    for (int32_t id : RebusSequences()) {
        // The media host is given the animation's pointer and the sequence is given the media
        // host's. Declared in this order, they are destroyed in reverse, so neither pointer
        // outlives its target.
        auto host = std::make_unique<XSequenceAnimation>(nullptr, 4);
        TMediaHost media(host.get(), 0);
        // Declared outside the assertion because the macro runs its statement in a block of its
        // own, and the group count is read afterwards.
        std::unique_ptr<TMediaSequence> sequence;
        ASSERT_NO_THROW(sequence = ReadMediaSequence(id, 0, &media)) << id;
        EXPECT_GT(sequence->GetGroupCount(), 0) << id;
    }
    for (int32_t id : {830009, 830014, 830015, 830017, 830042}) {
        XSequence sequence(kAnim, id, 0);
        ASSERT_GT(sequence.GetFrameCount(), 1) << id;
        for (int32_t step = 0; step < sequence.GetFrameCount(); ++step) {
            const int32_t sprite = sequence.GetCell(step, 0).spriteID;
            // A sprite id of 0 is accepted as a frame with no sprite; any other must be a picture
            // of either type.
            EXPECT_TRUE(sprite == 0 || Has(kPcx, sprite) || Has(kImg, sprite)) << id;
        }
    }
}

TEST_F(RebusSampleDataTest, EveryProblemRowOfEveryLevelParsesAndPlays) {
    // Fills up as the lists are walked in playing order. That one set serves two rules: no problem
    // number appears twice, and a review names only problems already seen.
    std::set<int32_t> numbers;
    std::map<int32_t, int32_t> listOfNumber;
    std::set<std::string> keywords;
    int32_t alternates = 0;
    int32_t reviews = 0;
    for (int32_t level = 0; level < kLevels; ++level) {
        // Level 3, for example, tries 500006 and then 500007.
        for (const int32_t id : {kFirstList + 2 * level, kFirstList + 2 * level + 1}) {
            if (!Has(kTextType, id)) {
                continue;
            }
            SCOPED_TRACE(id);
            // An odd id is an alternate list, so this adds 1 for an alternate and 0 for a level's
            // main list.
            alternates += id % 2;
            const auto rows = Rows(id);
            ASSERT_FALSE(rows.empty());
            const std::string &keyword = rows[0][0];
            keywords.insert(keyword);
            if (keyword == "Review") {
                ++reviews;
                // The first cell is the keyword, so five cells leave four places for problem
                // numbers.
                ASSERT_GE(rows[0].size(), 5U) << "three picks from enough numbers";
                // Stops at the first empty cell, which is what trailing tabs leave behind. It also
                // keeps std::stoi from being handed an empty string, which would throw.
                for (size_t i = 1; i < rows[0].size() && !rows[0][i].empty(); ++i) {
                    EXPECT_TRUE(numbers.count(std::stoi(rows[0][i])) == 1)
                        << rows[0][i] << " is a problem of an earlier list";
                }
                // A review adds nothing to listOfNumber, so a problem stays tied to the list that
                // defines it.
                continue;
            }
            for (const auto &row : rows) {
                // Rows has taken the tabs and the line end away, so the row is joined again before
                // parsing: cells "r" and "1" become "r\t1\n".
                std::string line = row[0];
                for (size_t i = 1; i < row.size(); ++i) {
                    line += "\t" + row[i];
                }
                const auto problem = Parse(line + "\n");
                SCOPED_TRACE(line);
                ASSERT_FALSE(problem->HasError());
                EXPECT_TRUE(std::string("rsf").find(problem->GetMode()) != std::string::npos);
                // Cell 5 holds the number of words, and the parser must have found exactly that
                // many.
                EXPECT_EQ(problem->GetWordCount(), std::stoi(row[5]));
                EXPECT_TRUE(numbers.insert(problem->GetNumber()).second) << "numbers are unique";
                listOfNumber[problem->GetNumber()] = id;
                ExpectPlayable(*problem);
            }
        }
    }
    // The comparison is exact, so a new keyword in a list's first cell fails just as a lost one
    // does. Only the first row of each list contributes a keyword.
    EXPECT_EQ(keywords, (std::set<std::string>{"r", "s", "Review"}));
    EXPECT_GE(alternates, 2);
    EXPECT_GE(reviews, 2);
    // The review index names the list of every problem.
    const auto index = Rows(kReviewIndex);
    std::map<int32_t, int32_t> indexed;
    for (const auto &row : index) {
        ASSERT_EQ(row.size(), 2U);
        indexed[std::stoi(row[0])] = std::stoi(row[1]);
    }
    // Equality works both ways: a problem absent from the index, an index entry without a problem,
    // or a wrong list id each fail. Should the index repeat a number, its later row is the one
    // compared.
    EXPECT_EQ(indexed, listOfNumber);
}

// The rebuses grow: in the order the lists are played (each level's list, then its alternate),
// no rebus has fewer words than the longest of the list before, and the last level's words
// hold on average more than twice the letters of the first level's.
TEST_F(RebusSampleDataTest, RebusesGrowLongerFromListToList) {
    // Zero lets the first list pass whatever its lengths are.
    size_t longestBefore = 0;
    std::vector<double> letters;
    for (int32_t level = 0; level < kLevels; ++level) {
        size_t levelLetters = 0;
        size_t levelRebuses = 0;
        for (const int32_t id : {kFirstList + 2 * level, kFirstList + 2 * level + 1}) {
            if (!Has(kTextType, id) || Rows(id)[0][0] == "Review") {
                continue;
            }
            size_t longest = 0;
            for (const auto &row : Rows(id)) {
                const size_t words = std::stoul(row[5]);
                EXPECT_GE(words, longestBefore) << "list " << id << " rebus " << row[1];
                longest = std::max(longest, words);
                for (size_t w = 0; w < words; ++w) {
                    // Words start at cell 6 and take three cells each, so a rebus of three words
                    // has them in cells 6, 9 and 12. The size counts characters, apostrophes
                    // included.
                    levelLetters += row[6 + 3 * w].size();
                }
                ++levelRebuses;
            }
            // Updated only after the whole list, so rebuses within a list may come in any order of
            // length; they are measured against the list before.
            longestBefore = longest;
        }
        // A level made up of reviews alone adds no average, so letters.back() is the last level
        // that has rebuses of its own. The average is per rebus: two rebuses of 9 and 11 letters
        // give 10.
        if (levelRebuses > 0) {
            letters.push_back(static_cast<double>(levelLetters) / levelRebuses);
        }
    }
    ASSERT_GE(letters.size(), 2U);
    EXPECT_GT(letters.back(), 2 * letters.front()) << ::testing::PrintToString(letters);
}

TEST_F(RebusSampleDataTest, TheElementTableIsSortedAsSearchedAndEveryRowPlays) {
    ASSERT_GT(table_->GetRowCount(), 40);
    std::string previous;
    for (int32_t row = 0; row < table_->GetRowCount(); ++row) {
        std::string word = Cell(*table_, 0, row);
        SCOPED_TRACE(word);
        std::erase(word, '\'');
        // Equal neighbours are allowed because a word with several meanings has one row for each.
        // Comparison is without apostrophes, so "can't" is placed as "cant".
        EXPECT_LE(previous, word) << "sorted by the word, apostrophes left out";
        previous = word;
        // Each meaning of the word reads as a one-word problem.
        int32_t meaning = 1;
        // Counts how many rows directly above hold the same word: the third row of a word gets
        // meaning 3. This works because the sorting keeps the rows of a word together.
        for (int32_t above = row - 1;
             above >= 0 && Cell(*table_, 0, above) == Cell(*table_, 0, row); --above) {
            ++meaning;
        }
        // Builds a row in the lists' own layout: six leading cells, the last of them the word
        // count 1, then the word's three cells, which are the word, its meaning and an empty one.
        const auto problem = Parse("s\t1\tx\t\tr\t1\t" + Cell(*table_, 0, row) + "\t" +
                                   std::to_string(meaning) + "\t\n");
        ASSERT_FALSE(problem->HasError());
        ExpectPlayable(*problem);
    }
}

TEST_F(RebusSampleDataTest, TheFirstLevelServesRebusesInTurnToANewChild) {
    // Declared before the source, which keeps a pointer to it, so the board is still there when
    // the source is destroyed.
    RecordingBoard board;
    RebusProblemSource source(&board);
    ASSERT_NE(source.GetCurrentProblem(), nullptr);
    EXPECT_EQ(source.GetShownLevel(), 1);
    source.ShowCurrent();
    for (int turn = 0; turn < 3; ++turn) {
        source.NextRebus();
    }
    // Problem 1 comes from ShowCurrent and 2 to 4 from the three turns. The shown level counts
    // from 1 while the manager's level counts from 0, so both checks describe the first level.
    EXPECT_EQ(board.problems, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(source.GetManager()->GetLevel(), 0);
    // Every level serves a problem that plays.
    for (int16_t level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        source.GetManager()->SetLevel(level);
        source.NextRebus();
        ASSERT_NE(source.GetCurrentProblem(), nullptr);
        EXPECT_FALSE(source.GetCurrentProblem()->HasError());
        ExpectPlayable(*source.GetCurrentProblem());
    }
}

TEST_F(RebusSampleDataTest, StickersPopUpRowsSamplesAndLetterTablesRead) {
    LookupTable stickers(kStickers, '\t');
    std::vector<std::string> categories;
    for (int32_t row = 0; row < stickers.GetRowCount(); ++row) {
        const std::string category = Cell(stickers, 0, row);
        // A category is compared with the one just above, and a change must bring a name not seen
        // before. The order A, B, A therefore fails at the second A.
        if (categories.empty() || categories.back() != category) {
            EXPECT_EQ(std::count(categories.begin(), categories.end(), category), 0)
                << category << "'s rows lie together";
            categories.push_back(category);
        }
        RebusElement element;
        // Column 0 is the category, so the element's own cells begin at column 1.
        element.Read(stickers, 1, row);
        SCOPED_TRACE(row);
        EXPECT_FALSE(element.HasError());
        EXPECT_TRUE(element.HasMedia());
        EXPECT_TRUE(Has(kImaSoundType, element.GetSound()));
    }
    EXPECT_EQ(categories.size(), 3U);
    // One pop-up row for each category and one for the child's own, inside the list picture.
    LookupTable popup(kPopupRows, '\t');
    ASSERT_EQ(popup.GetRowCount(), 4);
    const XSize list = XSprite(500311).GetSize();
    for (int32_t row = 0; row < 4; ++row) {
        const XRect rect(std::stoi(Cell(popup, 0, row)), std::stoi(Cell(popup, 1, row)),
                         std::stoi(Cell(popup, 2, row)), std::stoi(Cell(popup, 3, row)));
        EXPECT_FALSE(rect.IsEmpty()) << row;
        EXPECT_TRUE(XRect(XPoint(0, 0), list).Contains(rect)) << row;
    }
    // The samples: a sentence, a word for each box, a note never copied. Read as the board
    // reads them, every word a box gets is a word of its sentence, never the row's note.
    LookupTable samples(kSamples, '\t');
    ASSERT_GT(samples.GetRowCount(), 1);
    for (int32_t row = 0; row < samples.GetRowCount(); ++row) {
        const int32_t columns = samples.GetColumnCount(row, '\t');
        // With the sentence and the note taken off, three to ten columns leave one to eight words
        // for the boxes.
        EXPECT_GE(columns, 3) << row;
        EXPECT_LE(columns, 10) << row;
        EXPECT_FALSE(Cell(samples, 0, row).empty()) << row;
        EXPECT_FALSE(Cell(samples, columns - 1, row).empty()) << row << ": its note";
    }
    RebusSamples stepped;
    for (int32_t row = 0; row < samples.GetRowCount(); ++row) {
        // Each step moves to another sample, so the loop asks for as many as the table has rows;
        // row itself only counts.
        ASSERT_TRUE(stepped.Step(false));
        const std::string sentence = stepped.GetAnswerText().ToXString().CStr();
        std::set<std::string> said;
        std::string word;
        // The added space closes the last word when the sentence ends in a letter. Anything that
        // isn't a letter ends a word, and words are kept in lower case to match the boxes below.
        for (const char c : sentence + " ") {
            // The cast is needed because the character functions are undefined for negative
            // values, which a plain char can hold for accented letters.
            if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!word.empty()) {
                said.insert(word);
                word.clear();
            }
        }
        for (int32_t n = 0; n < stepped.GetWordCount(); ++n) {
            std::string box = stepped.GetWord(n).ToXString().CStr();
            std::transform(box.begin(), box.end(), box.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_TRUE(box.empty() || said.contains(box))
                << "\"" << sentence << "\" gets a box \"" << box << "\"";
        }
    }
    // Every letter has words, sorted for the word list's search, each spoken.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(letter);
        LookupTable words(kFirstLetterTable + letter - 'A', '\t');
        ASSERT_GT(words.GetRowCount(), 0);
        for (int32_t row = 0; row < words.GetRowCount(); ++row) {
            const std::string word = Cell(words, 0, row);
            // An empty cell fails here too, since word[0] of an empty string is the null
            // character.
            EXPECT_EQ(std::toupper(static_cast<unsigned char>(word[0])), letter) << word;
            XPoint found;
            words.Find(found, CTextBuffer(word.c_str()), 0, 0, 2);
            // The search must land on this very row. Two equal words in a table would fail,
            // because one search can't answer with both rows.
            EXPECT_EQ(found, XPoint(0, row)) << word;
            EXPECT_TRUE(Has(kImaSoundType, std::stoi(Cell(words, 1, row)))) << word;
        }
    }
}

// The most common colour of a picture: its ground.
uint8_t Ground(XPixelMap &map) {
    // The caller must hold the map locked while its pixels are read, and the map must have at
    // least one pixel. On a tie the lowest colour index wins, because the map is ordered by
    // colour.
    std::map<uint8_t, int32_t> counts;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            ++counts[*map.GetPixelAddress(x, y)];
        }
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// A pop-up draws its highlight picture clipped to the chosen row, over the list picture. So the
// highlight is the list lit: of its size, every mark of the list (a name, a line) marked in
// place, or the chosen row opens as an empty bar.
TEST_F(RebusSampleDataTest, EachPopUpsHighlightShowsTheRowsOfItsList) {
    const struct {
        const char *popup;
        int32_t list;
        int32_t highlight;
    } popups[] = {{"sticker categories", 500311, 500219}, {"brush sizes", 500242, 500243}};
    for (const auto &p : popups) {
        SCOPED_TRACE(p.popup);
        XPixelMap list(p.list);
        XPixelMap lit(p.highlight);
        // The locks are declared after the pictures, so they are released before the pictures are
        // destroyed at the end of each turn.
        XLocker listLock(list);
        XLocker litLock(lit);
        // Has to stop the test on a mismatch, because the loops below use the list's coordinates
        // to read the highlight.
        ASSERT_EQ(XSize(lit.GetWidth(), lit.GetHeight()), XSize(list.GetWidth(), list.GetHeight()));
        const uint8_t listGround = Ground(list);
        const uint8_t litGround = Ground(lit);
        int32_t marks = 0;
        int32_t unlit = 0;
        for (int32_t y = 0; y < list.GetHeight(); ++y) {
            for (int32_t x = 0; x < list.GetWidth(); ++x) {
                if (*list.GetPixelAddress(x, y) != listGround) {
                    ++marks;
                    // The colour of a mark may differ between the pictures; it counts as unlit
                    // only where the highlight shows its plain ground.
                    unlit += *lit.GetPixelAddress(x, y) == litGround ? 1 : 0;
                }
            }
        }
        // Without this a blank list picture would pass, having no marks that could be unlit.
        EXPECT_GT(marks, 0);
        EXPECT_EQ(unlit, 0) << "of " << marks << " marks of the list";
    }
}

TEST_F(RebusSampleDataTest, TextsAreTheNamesAndCharactersTheRebusUses) {
    // The cache files' prefix starts no other name a child's folder holds.
    const std::string prefix = Text(580009);
    // Must hold before the loop, because an empty prefix would match the start of every name.
    ASSERT_FALSE(prefix.empty());
    for (int32_t id : {580010, 580007, 180010, 691237}) {
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the name begins with the prefix.
        EXPECT_NE(Text(id).rfind(prefix, 0), 0U) << id;
    }
    EXPECT_NE(std::string("Owl.ini").rfind(prefix, 0), 0U);
    // Folder, base and extension names are plain names.
    for (int32_t id : {580006, 580007, 580010, 580011, 580014}) {
        const std::string text = Text(id);
        EXPECT_FALSE(text.empty()) << id;
        // A line break, a tab, a path separator or a colon would stop the text from serving as a
        // single name in a path.
        EXPECT_EQ(text.find_first_of("\r\n\t/\\:"), std::string::npos) << id << ": " << text;
    }
    EXPECT_EQ(Text(580014).find('.'), std::string::npos) << "an extension without its dot";
    // Every answer of the element table can be typed.
    const std::string allowed = Text(580012);
    for (int32_t row = 0; row < table_->GetRowCount(); ++row) {
        for (const char c : Cell(*table_, 0, row)) {
            EXPECT_NE(allowed.find(c), std::string::npos) << Cell(*table_, 0, row);
        }
    }
    for (int32_t id : Range(591000, 591037)) {
        EXPECT_FALSE(Text(id).empty()) << id;
    }
}

// The fixed boards, read as the board reads them: after the stream header and the file-info
// header, the magic, the answer line, and the word-box records through the word box's reader.
// The scene's resource chain ends in the sample archive.
using RebusSampleBoardTest = wordboxtest::WordBoxScene;

TEST_F(RebusSampleBoardTest, TheFixedBoardsReadIntoWordBoxesWithPictures) {
    // The answers stand in slot order, because each is compared with the box read at the same
    // position.
    const std::map<int32_t, std::vector<std::string>> boards = {
        {500000, {"I", "see", "a", "bee"}}, {500001, {"the", "sun", "is", "on", "my", "sunhat"}}};
    for (const auto &[id, answers] : boards) {
        SCOPED_TRACE(id);
        XInHandleStream in(kBoardType, id, 0, false);
        // The reads must follow the order of the stored data, since each starts where the last one
        // stopped. Without this step the next long would come from the header and not be the
        // magic.
        ReadThumbnail(in);
        ASSERT_EQ(in.ReadLong(), kBoardMagic);
        XString answer;
        in >> answer;
        EXPECT_FALSE(answer.IsEmpty());
        const int32_t count = in.ReadLong();
        // Stops the test before a wrong count could index past the expected answers.
        ASSERT_EQ(count, static_cast<int32_t>(answers.size()));
        std::vector<std::unique_ptr<WordBox>> boxes;
        for (int32_t slot = 0; slot < count; ++slot) {
            // The constructor takes its record straight from the stream, so the boxes have to be
            // made in slot order.
            boxes.push_back(std::make_unique<WordBox>(&board_, in, slot, layer_, false, nullptr));
            const WordBox &box = *boxes.back();
            EXPECT_EQ(box.GetAnswer().ToXString(), XString(answers[slot].c_str()));
            EXPECT_TRUE(box.HasContent()) << "kept in play";
            const MediaBlock &block = *box.GetMediaBlock();
            ASSERT_GT(block.GetCellCount(), 0);
            for (int32_t c = 0; c < block.GetCellCount(); ++c) {
                const MediaCell &cell = *block.GetCell(c);
                EXPECT_TRUE(cell.HasSound()) << answers[slot];
                for (int32_t item : cell.GetItems()) {
                    EXPECT_NE(FindResourceInChain(kImg, item), 0) << item;
                }
                // A sign joins a cell to the one after it, so a box of three cells reads '+', '+'
                // and then no sign on the last.
                EXPECT_EQ(cell.GetSign(), c + 1 < block.GetCellCount() ? '+' : '\0');
            }
        }
        // Shows that the boxes together used up all the data: a record read too short would leave
        // bytes behind.
        EXPECT_TRUE(in.AtEnd());
    }
}

} // namespace
