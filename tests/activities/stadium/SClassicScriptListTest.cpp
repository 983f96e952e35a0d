/*
 * Checks how rows of transition animation text become scripts, and how a loaded table replaces the
 * installed one. The read tests parse text held in memory and look at the resulting list or at the
 * exception. The fixture test puts the text into a memory fetcher, loads it through the resource
 * chain and then asks the global lookup functions. That installed table is shared by the whole
 * process, so the fixture empties it before and after its test.
 */
#include "activities/stadium/animation/SClassicScriptList.h"

#include "framework/core/XTextHandle.h"
#include "framework/media/ResourceChain.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t kFirst1 = 1001; // FTRANS_first_1
constexpr int32_t kFirst2 = 1002; // FTRANS_first_2
// The order in a row is name, sounds, pause, frame count, then x, y and picture for each frame.
// Here the pause is 350 and the count 2, so two triples follow: (0, -10) with picture 21 and (0,
// -20) with picture 22. The closing newline lets another row be appended directly.
constexpr const char *kGoodRow = "FTRANS_first_1 11,12 350 2 0 -10 21 0 -20 22\n";

// The pieces one after another (GCC 12 sees false bounds faults in chains of string +).
std::string Text(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) {
        text.append(piece.data(), piece.size());
    }
    return text;
}

// Callers pass temporary strings that die at the end of their statement and use the list
// afterwards, so a list must not point back into the text it was read from.
std::unique_ptr<SClassicScriptList> Read(const std::string &text) {
    return SClassicScriptList::Read(XTextHandle(text.data(), static_cast<int32_t>(text.size())));
}

std::array<int32_t, 5> Sounds(const std::string &token) {
    // Pause 0 and one frame of zeros are all valid, so the sound token alone decides the outcome.
    auto list = Read(Text({"FTRANS_first_1 ", token, " 0 1 0 0 0"}));
    const SClassicScript *script = list->Find(kFirst1);
    EXPECT_NE(script, nullptr) << token;
    // Five times -1 equals none of the expected arrays, so a missing script fails the caller's
    // comparison instead of dereferencing null.
    return script != nullptr ? script->sounds : std::array<int32_t, 5>{-1, -1, -1, -1, -1};
}

class SClassicScriptListTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        // A table left by an earlier test would break the check that the list is empty after a
        // failed first load.
        InstallTransitionAnimTable(nullptr);
        // The raw pointer is kept so that Put can change the content after the fetcher has joined
        // the chain; the fixture never deletes it.
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    void TearDown() override {
        InstallTransitionAnimTable(nullptr);
        restest::ChainFixture::TearDown();
    }
    // A second Put under the same type and id takes the place of the first text, which lets one
    // test load several tables in turn.
    void Put(const std::string &text) {
        fetcher_->Put(kTransitionAnimType, kTransitionAnimId, text);
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
};

TEST(SClassicScriptListReadTest, ARowGivesItsTransitionSoundsPauseAndFrames) {
    auto list = Read(kGoodRow);
    ASSERT_EQ(list->GetCount(), 1);
    const SClassicScript *script = list->Find(kFirst1);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->transition, kFirst1);
    // The token "11,12" fills two of the five slots and the rest stay 0.
    EXPECT_EQ(script->sounds, (std::array<int32_t, 5>{11, 12, 0, 0, 0}));
    EXPECT_EQ(script->pause, 350);
    ASSERT_EQ(script->frames.size(), 2u);
    EXPECT_EQ(script->frames[0].offset, XPoint(0, -10));
    EXPECT_EQ(script->frames[0].picture, 21);
    EXPECT_EQ(script->frames[1].offset, XPoint(0, -20));
    EXPECT_EQ(script->frames[1].picture, 22);
}

TEST(SClassicScriptListReadTest, SoundTokensTakeUpToFiveValuesWithAnySeparator) {
    EXPECT_EQ(Sounds("0"), (std::array<int32_t, 5>{0, 0, 0, 0, 0}));
    // A sixth value is dropped without an error.
    EXPECT_EQ(Sounds("1/2/3/4/5/6"), (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Sounds("7;199999"), (std::array<int32_t, 5>{7, 199999, 0, 0, 0}));
    // Reading stops after the fifth number, so trailing letters do no harm there, while a token
    // such as "3x0" in the pause column is refused.
    EXPECT_EQ(Sounds("1,2,3,4,5junk"), (std::array<int32_t, 5>{1, 2, 3, 4, 5}));
}

TEST(SClassicScriptListReadTest, CommentsOnlyWhereARowBegins) {
    // The text mixes both line endings, an empty comment, indented rows and a comment after a
    // finished row with no newline at the end. The second row also carries accepted extremes:
    // offsets -1000 and 1000 and picture 199999, each one step inside a value refused further
    // down.
    auto list = Read(Text({"// the first machine\r\n//\n", kGoodRow,
                           "  // between rows\n\tFTRANS_first_2 5 0 1 -1000 1000 199999 // last"}));
    EXPECT_EQ(list->GetCount(), 2);
    const SClassicScript *second = list->Find(kFirst2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->frames.size(), 1u);
    EXPECT_EQ(second->frames[0].offset, XPoint(-1000, 1000));
    EXPECT_EQ(second->frames[0].picture, 199999);

    // After the pause 350 the reader wants a frame count, gets the two slashes and finds no
    // number.
    EXPECT_THROW(Read("FTRANS_first_1 11 350 // 1 0 0 21"), CException)
        << "inside a row two slashes are a token";
    // Text without rows is valid and gives an empty list, not an exception.
    EXPECT_EQ(Read("")->GetCount(), 0);
    EXPECT_EQ(Read(" \r\n\v\f// nothing but a comment")->GetCount(), 0);
}

TEST(SClassicScriptListReadTest, EveryTokenOutOfBoundsOrCutShortIsRefused) {
    // Each row has one defect, and the numeric ones sit mostly one step past a limit: 200000 where
    // 199999 is accepted, 1001 where 1000 is. The short rows stop at each stage of a row in turn,
    // so that no missing token is read as 0.
    const char *bad[] = {
        "FTRANS_first_1 11 3001 1 0 0 21",         // pause
        "FTRANS_first_1 11 -1 1 0 0 21",           // pause
        "FTRANS_first_1 11 350 0",                 // no frames
        "FTRANS_first_1 11 350 101 0 0 21",        // too many frames
        "FTRANS_first_1 11 350 1 1001 0 21",       // x
        "FTRANS_first_1 11 350 1 0 -1001 21",      // y
        "FTRANS_first_1 11 350 1 0 0 200000",      // picture
        "FTRANS_first_1 11 350 1 0 0 -1",          // picture
        "FTRANS_first_1 200000 350 1 0 0 21",      // sound
        "FTRANS_first_1 1,-2 350 1 0 0 21",        // sound
        "FTRANS_first_1 11, 350 1 0 0 21",         // a separator and no value
        "FTRANS_first_1 x 350 1 0 0 21",           // no number
        "FTRANS_first_1 11 3x0 1 0 0 21",          // no number
        "FTRANS_first_1 11 350 1 0 0 99999999999", // overflow
        "FTRANS_nothing 11 350 1 0 0 21",          // no transition
        "ftrans_first_1 11 350 1 0 0 21",          // names keep their case
        "FTRANS_first_1",                          // cut short
        "FTRANS_first_1 11",                       // cut short
        "FTRANS_first_1 11 350",                   // cut short
        "FTRANS_first_1 11 350 2",                 // cut short
        "FTRANS_first_1 11 350 2 0 -10 21 0",      // cut short inside a frame
        "FTRANS_first_1 11 350 2 0 -10 21 0 -20",  // cut short inside a frame
        "FTRANS_first_1 11 350 2 0 -10 21",        // a frame short
    };
    for (const char *row : bad) {
        // The good row in front shows that one bad row refuses the whole text; there is no partial
        // list.
        EXPECT_THROW(Read(Text({kGoodRow, row})), CException) << row;
    }
}

TEST(SClassicScriptListReadTest, TheRefusalNamesTheLine) {
    try {
        Read(Text({kGoodRow, "\n// x\nFTRANS_first_2 11 3001 1 0 0 21\n"}));
        FAIL() << "a pause of 3001 is refused";
    } catch (const CException &e) {
        EXPECT_NE(std::string(e.what()).find("line 4"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("3001"), std::string::npos) << e.what();
    }
    try {
        Read("FTRANS_nothing 11 350 1 0 0 21");
        FAIL() << "an unknown name is refused";
    } catch (const CException &e) {
        EXPECT_NE(std::string(e.what()).find("\"FTRANS_nothing\""), std::string::npos) << e.what();
    }
}

TEST_F(SClassicScriptListTest, ALoadReplacesTheTableAndARefusedOneLeavesIt) {
    // With nothing put into the fetcher the load throws, and the lookup still works by giving an
    // empty list.
    EXPECT_THROW(LoadTransitionAnimTable(), CException) << "no table in the chain";
    EXPECT_EQ(GetTransitionScripts().GetCount(), 0);

    // The first row appears twice on purpose: duplicates are kept, so the count is 3 and not 2.
    Put(Text({kGoodRow, kGoodRow, "FTRANS_first_2 5 0 1 0 0 21"}));
    LoadTransitionAnimTable();
    LoadTransitionAnimTable();
    EXPECT_EQ(GetTransitionScripts().GetCount(), 3) << "a second load adds nothing";
    ASSERT_NE(FindTransitionScript(kFirst1), nullptr);
    EXPECT_EQ(FindTransitionScript(kFirst1)->pause, 350);
    // The id 1003 belongs to FTRANS_first_3, which is absent here and appears in the last table
    // below.
    EXPECT_EQ(FindTransitionScript(1003), nullptr);

    // A table that goes wrong after good rows leaves the installed one whole.
    Put("FTRANS_first_3 9 100 1 0 0 21\nFTRANS_first_2 5 0 1 0 0");
    // The second row ends after its y, with no picture. The row before it was complete, yet 1003
    // must stay unknown, so a table may be installed only after the whole text has been read.
    EXPECT_THROW(LoadTransitionAnimTable(), CException);
    EXPECT_EQ(GetTransitionScripts().GetCount(), 3);
    EXPECT_EQ(FindTransitionScript(1003), nullptr);
    ASSERT_NE(FindTransitionScript(kFirst2), nullptr);
    EXPECT_EQ(FindTransitionScript(kFirst2)->frames.size(), 1u);

    // A good load replaces the table and does not merge: one row remains and the earlier
    // transitions can no longer be found.
    Put("FTRANS_first_3 9 100 1 0 0 21");
    LoadTransitionAnimTable();
    EXPECT_EQ(GetTransitionScripts().GetCount(), 1);
    EXPECT_EQ(FindTransitionScript(kFirst1), nullptr);
    EXPECT_NE(FindTransitionScript(1003), nullptr);
}

} // namespace
