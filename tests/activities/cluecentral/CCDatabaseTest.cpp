/*
 * Checks the population search: which people match a set of criteria, how the matches are stepped
 * through, and which dots they leave on the map. The fixture writes generated people into an
 * in-memory resource, builds the database from it and compares the answers with a plain filter
 * over the same people. Records are read between Lock and Unlock, and a search fills the match
 * list that the cursor and the lookups then use. The last tests turn to the generator itself,
 * whose fixed people, areas and answers must come out as its options ask.
 */
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/XPixelMap.h"
#include "platform/DebugLog.h"
#include "platform/Messages.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "tools/poplib/PopulationWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using population::Person;

std::string Bytes(const std::vector<uint8_t> &bytes) {
    return {bytes.begin(), bytes.end()};
}

// A plain person for tests that care about the type or the friend: each attribute is 1 and the
// name is fixed.
Person Someone(uint8_t type, uint32_t bestFriend = 1) {
    Person person;
    person.features[population::kTypeFeature] = type;
    person.attributes.fill(1);
    person.bestFriend = bestFriend;
    person.name = "Kit Reed";
    return person;
}

// A map that notes the match count at each on-screen refresh the search asks for.
class RefreshLog : public XPixMapAnimation {
public:
    explicit RefreshLog(const CCDatabase *database)
        : XPixMapAnimation(XPoint(200, 64), nullptr), database_(database) {}
    void Invalidate(bool redraw) override {
        // A refresh asked for with redraw is noted as -1, so a list of plain counts also proves
        // that the search passes false.
        refreshes.push_back(redraw ? -1 : database_->GetMatchCount());
    }
    std::vector<int32_t> refreshes;

private:
    const CCDatabase *database_;
};

// The sample module's colours (so the dot colours differ) and a population in memory.
class CCDatabaseTest : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        // The module is opened before any search because the dot and type colours depend on its
        // palette.
        OpenModule();
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
    }
    void TearDown() override {
        // The database goes before the scene is taken down, as it still uses a resource of that
        // scene's chain.
        database_.reset();
        TextModuleScene::TearDown();
    }

    CCDatabase &Load(const std::string &bytes) {
        // The chain keeps the last population's reference while it is in use.
        database_.reset();
        ReleaseUnusedResources();
        fetcher_->Put(CCDatabase::kResourceType, CCDatabase::kResourceId, bytes);
        database_ = std::make_unique<CCDatabase>();
        // Starts each database with no matches and the cursor at 1.
        database_->ResetResults();
        return *database_;
    }
    CCDatabase &Load(const std::vector<Person> &people) {
        return Load(Bytes(population::Write(people)));
    }
    // The fixed seed gives the same people on each run, and the keys of the map are places counted
    // from 0.
    std::vector<Person> Population(int32_t count, std::map<int32_t, Person> fixed = {}) {
        population::Options options;
        options.seed = 87;
        options.count = count;
        options.fixed = std::move(fixed);
        return population::Generate(options);
    }
    static int32_t Number(const uint8_t *record) {
        // A record starts with its number, high byte first. Numbers start at 1, so 0 can stand for
        // "no record".
        return record != nullptr ? record[0] << 8 | record[1] : 0;
    }
    // The record numbers of matches 1 to the match count.
    std::vector<int32_t> Numbers() {
        std::vector<int32_t> numbers;
        // Matches are addresses inside the resource, so the lock is held for the whole walk and
        // the numbers are copied out before it ends.
        database_->Lock();
        for (int32_t n = 1; n <= database_->GetMatchCount(); ++n) {
            numbers.push_back(Number(database_->GetMatch(n)));
        }
        database_->Unlock();
        return numbers;
    }
    int32_t Search(std::vector<int32_t> criteria, XPixMapAnimation *map = nullptr,
                   bool redraw = false) {
        // The search reads the records and needs the lock. The match list outlives it, which lets
        // Numbers lock again afterwards.
        database_->Lock();
        const int32_t count = database_->SearchPopulation(criteria, map, redraw, nullptr);
        database_->Unlock();
        return count;
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    std::unique_ptr<CCDatabase> database_;
};

// The record numbers (position + 1) of the people the predicate picks.
template <typename Pick>
std::vector<int32_t> NumbersOf(const std::vector<Person> &people, Pick pick) {
    // The index counts from 0 and record numbers from 1, hence the + 1.
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < people.size(); ++i) {
        if (pick(people[i])) {
            numbers.push_back(static_cast<int32_t>(i) + 1);
        }
    }
    return numbers;
}

// A value of 0 restricts nothing, and neither does an empty list. The map holds 100 cells of 2 x 2
// pixels in a row, so 3125 people fill 31 rows and 25 cells of the next.
TEST_F(CCDatabaseTest, CriteriaOfValueZeroMatchEveryoneAndDotEveryCell) {
    Load(Population(population::kMaxPeople));
    EXPECT_EQ(database_->GetRecordCount(), 3125);
    RefreshLog map(database_.get());
    EXPECT_EQ(Search({1, 0, 14, 0, 15, 0}, &map), 3125);
    EXPECT_EQ(Search({}), 3125) << "no criteria at all";
    EXPECT_EQ(Search({1, 0, 14, 0, 15, 0}, &map), 3125);
    XPixelMap *pixels = map.GetPixelMap();
    XLocker lock(*pixels);
    int32_t dots = 0;
    for (int32_t s = 0; s < 3125; ++s) {
        // The dot is the lower right pixel of a cell. The last person, s = 3124, has it at x = 2 *
        // 24 + 1 = 49 and y = 2 * 31 + 1 = 63, the bottom line of the map.
        dots += *pixels->GetPixelAddress(2 * (s % 100) + 1, 2 * (s / 100) + 1) ==
                database_->GetDotColour();
    }
    EXPECT_EQ(dots, 3125);
    EXPECT_TRUE(map.refreshes.empty()) << "no refresh unless asked";
}

// Each case pairs criteria with a filter written out by hand, and the record numbers must agree in
// order as well as in count.
TEST_F(CCDatabaseTest, MatchesAsTheFilterOverTheSamePeople) {
    const std::vector<Person> people = Population(600);
    Load(people);
    struct Case {
        std::vector<int32_t> criteria;
        bool (*pick)(const Person &);
    };
    // Criteria are pairs of attribute and value, and all of them must hold. Attributes count from
    // 1 and the array from 0, so {1, 2, 5, 0, 7, 3} asks for attributes[0] == 2 and attributes[6]
    // == 3, with the 0 for attribute 5 ignored. Attribute 14 asks for a category of types and 15
    // for a suspect's friends.
    const Case cases[] = {
        // Category 2 is the types 2, 3, 17, 21, 27, 31 and 36.
        {{14, 2},
         [](const Person &p) {
             const int type = p.features[population::kTypeFeature];
             return type == 2 || type == 3 || type == 17 || type == 21 || type == 27 ||
                    type == 31 || type == 36;
         }},
        // Suspect 3's code is 72351.
        {{15, 3}, [](const Person &p) { return p.bestFriend == 72351; }},
        {{1, 2, 5, 0, 7, 3},
         [](const Person &p) { return p.attributes[0] == 2 && p.attributes[6] == 3; }},
        {{2, 1, 14, 7, 15, 6},
         [](const Person &p) {
             const int type = p.features[population::kTypeFeature];
             return p.attributes[1] == 1 && p.bestFriend == 64130 &&
                    (type == 8 || type == 14 || type == 19 || type == 25 || type == 32);
         }},
        // Unknown attributes and values no one has match no one.
        {{16, 1}, [](const Person &) { return false; }},
        {{3, 99}, [](const Person &) { return false; }},
        {{15, 7}, [](const Person &) { return false; }},
        // A last attribute without its value restricts nothing.
        {{4, 2, 9}, [](const Person &p) { return p.attributes[3] == 2; }},
    };
    for (const Case &c : cases) {
        const std::vector<int32_t> expected = NumbersOf(people, c.pick);
        EXPECT_EQ(Search(c.criteria), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(Numbers(), expected) << "criteria starting " << c.criteria[0];
    }
}

TEST_F(CCDatabaseTest, CategoryTwoMatchesItsSevenTypes) {
    std::vector<Person> people;
    // One person of each type in rising order makes the record number equal to the type, so the
    // expected list reads directly as the category's types.
    for (uint8_t type = 1; type <= 41; ++type) {
        people.push_back(Someone(type));
    }
    Load(people);
    EXPECT_EQ(Search({14, 2}), 7);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{2, 3, 17, 21, 27, 31, 36}));
}

TEST_F(CCDatabaseTest, AttributeBytesOfAboveOneTwentySevenNeverMatch) {
    Person high = Someone(1);
    high.attributes[0] = 200; // reads as -56
    Load(std::vector<Person>{high, Someone(1)});
    // The stored byte 200 is compared as 200 - 256 = -56, so asking for 200 finds no one.
    EXPECT_EQ(Search({1, 200}), 0);
    EXPECT_EQ(Search({1, -56}), 1) << "the byte is signed";
}

// Steps are taken from the match given last: after 1 and 2, a step back gives 1 and the next step
// forward gives 2, not 1 again.
TEST_F(CCDatabaseTest, StepsBothWaysThroughTheMatches) {
    Load(Population(50));
    ASSERT_EQ(Search({}), 50);
    database_->Lock();
    // Starts at -2, which is neither a record offset nor the -1 for "none", so the first check
    // proves that the call wrote it.
    int32_t offset = -2;
    EXPECT_EQ(Number(database_->NextMatch(&offset)), 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(Number(database_->NextMatch(&offset)), 2);
    EXPECT_EQ(Number(database_->PreviousMatch(&offset)), 1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(Number(database_->NextMatch(&offset)), 2);
    EXPECT_EQ(Number(database_->NextMatch(&offset)), 3);
    EXPECT_EQ(database_->GetRecordAt(offset), database_->GetMatch(3));

    // The ends: no step before the first match nor after the last.
    database_->ResetResults();
    EXPECT_EQ(database_->PreviousMatch(&offset), nullptr);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(database_->GetCursor(), 1) << "a step back at the start stays there";
    ASSERT_EQ(database_->GetMatchCount(), 0);
    EXPECT_EQ(database_->NextMatch(&offset), nullptr);
    database_->Unlock();

    ASSERT_EQ(Search({}), 50);
    database_->Lock();
    // A cursor that was just set names the match the next step gives: 50 here, and after it the
    // list is at its end.
    database_->SetCursor(50);
    EXPECT_EQ(Number(database_->NextMatch(nullptr)), 50);
    EXPECT_EQ(database_->NextMatch(nullptr), nullptr);
    EXPECT_EQ(database_->GetMatch(0), nullptr);
    EXPECT_EQ(Number(database_->GetMatch(1)), 1);
    EXPECT_EQ(Number(database_->GetMatch(50)), 50);
    EXPECT_EQ(database_->GetMatch(51), nullptr);
    database_->Unlock();
    EXPECT_EQ(database_->GetMatch(1), nullptr) << "no address while unlocked";
}

// Ten matches allow the places 1 to 11, where 11 is the end. Other values leave the cursor where
// it was.
TEST_F(CCDatabaseTest, SetCursorTakesOnlyPlacesInTheList) {
    Load(Population(10));
    ASSERT_EQ(Search({}), 10);
    database_->Lock();
    for (int32_t n : {0, -1, -3125, 12, 3126}) {
        // Put back to 4 each time, so a refused value can be told from one that was quietly
        // clamped.
        database_->SetCursor(4);
        database_->SetCursor(n);
        EXPECT_EQ(database_->GetCursor(), 4) << n;
    }
    database_->SetCursor(11);
    EXPECT_EQ(database_->GetCursor(), 11) << "the place after the last match";
    EXPECT_EQ(database_->NextMatch(nullptr), nullptr);
    database_->SetCursor(1);
    // Refusing 0 leaves the cursor at 1, and the following step gives the first match.
    database_->SetCursor(0);
    EXPECT_EQ(Number(database_->NextMatch(nullptr)), 1);
    database_->Unlock();
}

TEST_F(CCDatabaseTest, FindMatchAtPicksTheMatchUnderAMapPoint) {
    const std::vector<Person> people = Population(400);
    Load(people);
    // Suspect 3 is used because these friends are a part of the people, which leaves cells with a
    // match and cells without.
    const int32_t count = Search({15, 3});
    ASSERT_GT(count, 3);
    database_->Lock();
    const int32_t third = Number(database_->GetMatch(3));
    // The cell comes from the place in the population, not in the match list. Record 205, for
    // example, has s = 204 and the cell from (8, 4) to (9, 5). The point tested is the cell's left
    // column, beside the dot.
    const int32_t s = third - 1;
    database_->SetCursor(1);
    int32_t position = 0;
    // Any pixel of the record's 2 x 2 cell finds it.
    EXPECT_EQ(Number(database_->FindMatchAt(XPoint(2 * (s % 100), 2 * (s / 100) + 1), &position)),
              third);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(database_->GetCursor(), 3);
    EXPECT_EQ(Number(database_->NextMatch(nullptr)), Number(database_->GetMatch(4)))
        << "a pick counts as a step back";

    // A cell without a match changes nothing.
    const auto unmatched = std::find_if(people.begin(), people.end(),
                                        [](const Person &p) { return p.bestFriend != 72351; });
    const int32_t empty = static_cast<int32_t>(unmatched - people.begin());
    database_->SetCursor(2);
    // The 77 is no answer the call would give, so finding it unchanged shows that a miss does not
    // write the position.
    position = 77;
    // The negative points need a check of their own: -1 / 2 is 0 in C++, so (-1, 0) would
    // otherwise fall into the first cell.
    for (const XPoint &point : {XPoint(2 * (empty % 100), 2 * (empty / 100)), XPoint(-1, 0),
                                XPoint(0, -2), XPoint(5000, 5000)}) {
        EXPECT_EQ(database_->FindMatchAt(point, &position), nullptr);
    }
    EXPECT_EQ(position, 77);
    EXPECT_EQ(database_->GetCursor(), 2);
    database_->Unlock();
}

// Three people side by side fill the cells from x 0, 2 and 4. Shift alone gives the cell an edge
// colour around the dot, shift with alt colours the dot by type, and alt alone changes nothing.
TEST_F(CCDatabaseTest, ShiftAndAltChooseTheDots) {
    Person strange = Someone(9);
    strange.features[population::kTypeFeature] = 200; // a type outside the table
    Load(std::vector<Person>{Someone(9), Someone(17), strange});
    // If these colours were equal the cases below could not tell one kind of dot from another, so
    // the test stops here.
    ASSERT_NE(database_->GetDotColour(), database_->GetDotEdgeColour());
    ASSERT_NE(database_->GetTypeColour(9), database_->GetTypeColour(17));
    const uint8_t dot = database_->GetDotColour();
    const uint8_t edge = database_->GetDotEdgeColour();
    struct Case {
        bool shift;
        bool alt;
        // Pixels (0, 0), (1, 1), (3, 1) and (5, 1).
        std::vector<uint8_t> pixels;
    };
    // The third person has type 200, which is outside the table and takes the colour of type 0.
    const Case cases[] = {
        {false, false, {0, dot, dot, dot}},
        {false, true, {0, dot, dot, dot}},
        {true, false, {edge, dot, dot, dot}},
        {true,
         true,
         {0, database_->GetTypeColour(9), database_->GetTypeColour(17),
          database_->GetTypeColour(0)}},
    };
    for (const Case &c : cases) {
        host_.SetKeyDown(platform::VK_SHIFT, c.shift);
        host_.SetKeyDown(platform::VK_MENU, c.alt);
        XPixMapAnimation map(XPoint(200, 64), nullptr);
        {
            // The pixels are cleared so that a 0 afterwards means the search left that pixel
            // alone. The inner scope gives the lock back before the search draws.
            XLocker lock(*map.GetPixelMap());
            for (int32_t y = 0; y < 64; ++y) {
                std::fill_n(map.GetPixelMap()->GetPixelAddress(0, y), 200, uint8_t{0});
            }
        }
        EXPECT_EQ(Search({}, &map), 3);
        XLocker lock(*map.GetPixelMap());
        XPixelMap &pixels = *map.GetPixelMap();
        EXPECT_EQ(
            (std::vector<uint8_t>{*pixels.GetPixelAddress(0, 0), *pixels.GetPixelAddress(1, 1),
                                  *pixels.GetPixelAddress(3, 1), *pixels.GetPixelAddress(5, 1)}),
            c.pixels)
            << "shift " << c.shift << ", alt " << c.alt;
        // Looks at two more pixels of the frame, in the first and the third cell, to show that it
        // is not limited to the corner.
        if (c.shift && !c.alt) {
            EXPECT_EQ(*pixels.GetPixelAddress(4, 0), edge);
            EXPECT_EQ(*pixels.GetPixelAddress(1, 0), edge);
        }
    }
    // The keys are let go again, so nothing after this sees them held.
    host_.SetKeyDown(platform::VK_SHIFT, false);
    host_.SetKeyDown(platform::VK_MENU, false);
}

// The refresh comes at each thirtieth match, and the last five of the 95 do not bring another.
TEST_F(CCDatabaseTest, RefreshesTheMapEveryThirtyMatchesWhenAsked) {
    Load(Population(95));
    RefreshLog map(database_.get());
    EXPECT_EQ(Search({}, &map, true), 95);
    EXPECT_EQ(map.refreshes, (std::vector<int32_t>{30, 60, 90}));
    map.refreshes.clear();
    EXPECT_EQ(Search({}, &map, false), 95);
    EXPECT_TRUE(map.refreshes.empty());
}

TEST_F(CCDatabaseTest, TheSampleArchiveHoldsAFullPopulation) {
    // The database is made without Load, so nothing is put in the memory fetcher and the
    // population comes from the sample archive.
    database_ = std::make_unique<CCDatabase>();
    database_->ResetResults();
    EXPECT_EQ(database_->GetRecordCount(), 3125);
    // Its first person is placed by hand: type 17 (category 2), a friend of suspect 3.
    ASSERT_GT(Search({14, 2, 15, 3}), 0);
    database_->Lock();
    const uint8_t *first = database_->GetMatch(1);
    EXPECT_EQ(Number(first), 1);
    // The name starts at byte 25, after the 24 bytes of fixed fields and the byte with the name's
    // length, and ends with a zero.
    EXPECT_STREQ(reinterpret_cast<const char *>(first + 25), "Ada Oak");
    database_->Unlock();
}

// Separates the tests of missing or damaged populations by name while sharing the same fixture.
class CCDatabaseInputTest : public CCDatabaseTest {};

TEST_F(CCDatabaseInputTest, WithoutTheResourceThereIsNoOne) {
    // Takes the sample archive off the chain too, which would otherwise supply a population.
    ReleaseAllResourceFetchers();
    database_ = std::make_unique<CCDatabase>();
    database_->ResetResults();
    // Locking a database that has no resource must work, and each lookup made under it must answer
    // null.
    database_->Lock();
    RefreshLog map(database_.get());
    EXPECT_EQ(database_->SearchPopulation(std::vector<int32_t>{}, &map, true, nullptr), 0);
    EXPECT_EQ(database_->NextMatch(nullptr), nullptr);
    EXPECT_EQ(database_->PreviousMatch(nullptr), nullptr);
    EXPECT_EQ(database_->GetMatch(1), nullptr);
    EXPECT_EQ(database_->FindMatchAt(XPoint(1, 1), nullptr), nullptr);
    EXPECT_EQ(database_->GetRecordAt(0), nullptr);
    database_->Unlock();
    EXPECT_EQ(database_->GetResourceSize(), 0);
}

// Records follow each other without an index, so the first one that does not fit ends the
// population. The people before it stay, and the damage is logged once.
TEST_F(CCDatabaseInputTest, ADamagedRecordEndsThePopulation) {
    const std::vector<Person> people = Population(5);
    const std::string whole = Bytes(population::Write(people));
    // The first four records on their own give the offset at which the fifth begins, which is
    // where the cases do their damage.
    const std::string four = Bytes(population::Write({people.begin(), people.begin() + 4}));
    std::string noZero = whole;
    noZero.back() = 'x';
    std::string longName = four + Bytes(population::EncodeRecord(4, people[4]));
    // Byte 24 of a record is the length of its name field. At 200 it reaches past the end of the
    // data.
    longName[four.size() + 24] = static_cast<char>(200);
    struct Case {
        const char *what;
        std::string bytes;
        int32_t records;
    };
    // Cutting at four.size() + 10 leaves part of the fixed fields, while two bytes off the end
    // leave a name without its last letter and zero. An empty resource holds no one but is not
    // damage, so it logs nothing.
    const Case cases[] = {
        {"whole", whole, 5},
        {"cut in the fixed part", whole.substr(0, four.size() + 10), 4},
        {"cut in the name", whole.substr(0, whole.size() - 2), 4},
        {"a name without its zero", noZero, 4},
        {"a name field past the end", longName, 4},
        {"an empty name field", four + std::string(24, '\1') + std::string(1, '\0'), 4},
        {"a lone byte", std::string(1, '\7'), 0},
        {"nothing", std::string(), 0},
    };
    std::vector<std::string> logged;
    const platform::DebugLogSink previous =
        platform::SetDebugLogSink([&](std::string_view text) { logged.emplace_back(text); });
    for (const Case &c : cases) {
        logged.clear();
        Load(c.bytes);
        EXPECT_EQ(database_->GetRecordCount(), c.records) << c.what;
        EXPECT_EQ(logged.size(), c.records == 5 || c.bytes.empty() ? 0u : 1u) << c.what;
        EXPECT_EQ(Search({}), c.records) << c.what;
        database_->Lock();
        EXPECT_EQ(database_->GetRecordAt(static_cast<int32_t>(c.bytes.size())), nullptr);
        EXPECT_EQ(database_->GetRecordAt(-1), nullptr);
        // A place of 0 is refused, so the step below still starts from the first match of the
        // search.
        database_->SetCursor(0);
        // The -2 is neither the 0 of a first record nor the -1 of no match, so either result must
        // have been written by the call.
        int32_t offset = -2;
        const uint8_t *first = database_->NextMatch(&offset);
        EXPECT_EQ(first != nullptr, c.records > 0) << c.what;
        EXPECT_EQ(offset, c.records > 0 ? 0 : -1) << c.what;
        database_->Unlock();
    }
    platform::SetDebugLogSink(previous);
}

// Offsets inside a record give null: its second byte, its last byte and the length byte of the
// next one. The start of the second record is simply the size of the first.
TEST_F(CCDatabaseInputTest, GetRecordAtAnswersOnlyRecordStarts) {
    const std::vector<Person> people = Population(3);
    Load(people);
    const int32_t second = static_cast<int32_t>(population::EncodeRecord(0, people[0]).size());
    database_->Lock();
    EXPECT_NE(database_->GetRecordAt(0), nullptr);
    EXPECT_EQ(Number(database_->GetRecordAt(second)), 2);
    EXPECT_EQ(database_->GetRecordAt(1), nullptr);
    EXPECT_EQ(database_->GetRecordAt(second - 1), nullptr);
    EXPECT_EQ(database_->GetRecordAt(second + 24), nullptr);
    database_->Unlock();
}

// Places in the options count from 0 and stored numbers from 1. Fixing place 7 must not shift the
// random choices for the others, so the names around it are compared with a run that has no fixed
// person.
TEST(PopulationWriterTest, NumbersRecordsByPlaceAndKeepsFixedPeople) {
    population::Options options;
    options.seed = 5;
    options.count = 40;
    const std::vector<Person> plain = population::Generate(options);
    options.fixed[7] = Someone(12, 72351);
    const std::vector<Person> withFixed = population::Generate(options);
    EXPECT_EQ(withFixed[7].name, "Kit Reed");
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i != 7) {
            EXPECT_EQ(plain[i].name, withFixed[i].name) << "the others stay as they were";
        }
    }
    const std::vector<uint8_t> bytes = population::Write(withFixed);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    // Place 299 gives number 300, which needs both bytes: 1 * 256 + 44. "Kit Reed" has eight
    // letters and a zero, so the name field is 9 bytes long after the 25 before it.
    const std::vector<uint8_t> record = population::EncodeRecord(299, withFixed[7]);
    EXPECT_EQ(record.size(), 25u + 9u);
    EXPECT_EQ(record[0] << 8 | record[1], 300);
    EXPECT_EQ(record[24], 9);
    EXPECT_EQ(record.back(), 0);

    // A person line gives the place, the type, the friend's code, thirteen attributes and then the
    // name, which may hold a space. Comment lines are skipped.
    const population::Options read = population::ReadOptions(
        "# a test\nseed 9\ncount 12\nperson 3 17 72351 1 2 3 4 5 6 7 8 9 10 11 12 13 Ada Oak\n");
    EXPECT_EQ(read.seed, 9u);
    EXPECT_EQ(read.count, 12);
    ASSERT_EQ(read.fixed.count(3), 1u);
    EXPECT_EQ(read.fixed.at(3).name, "Ada Oak");
    EXPECT_EQ(read.fixed.at(3).attributes[12], 13);
    // A count of 4000 is above the 3125 people the map has room for.
    EXPECT_THROW(population::ReadOptions("count 4000"), std::runtime_error);
    EXPECT_THROW(population::ReadOptions("person 1 50 0 1 1 1 1 1 1 1 1 1 1 1 1 1 X"),
                 std::runtime_error);
}

// An area gives everyone in its block of the map its value, answers stay unique without
// moving anyone out of their area, and a person or an answer against an area is refused.
TEST(PopulationWriterTest, AreasGiveTheirPeopleTheirValue) {
    // An area line gives an attribute, a value and the first and last column and row of a block.
    // The 400 people fill four rows of 100, so the two blocks split each row after column 49. An
    // answer line gives a position, then pairs of attribute and value.
    const population::Options options =
        population::ReadOptions("seed 3\ncount 400\narea 11 4 0 0 49 3\narea 11 1 50 0 99 3\n"
                                "answer 170 11 1 1 2 2 3\nanswer 7 11 4 3 1\n");
    ASSERT_EQ(options.areas.size(), 2u);
    const std::vector<Person> people = population::Generate(options);
    ASSERT_EQ(people.size(), 400u);
    for (size_t place = 0; place < people.size(); ++place) {
        // Attribute 11 is attributes[10], and place % 100 is the person's column on the map.
        EXPECT_EQ(people[place].attributes[10], place % 100 < 50 ? 4 : 1) << place;
    }
    for (const population::Answer &answer : options.answers) {
        // An answer is of use when exactly one person meets its conditions, so the whole
        // population is counted and not just the person at its position.
        EXPECT_EQ(std::count_if(people.begin(), people.end(),
                                [&](const Person &p) { return population::Meets(p, answer); }),
                  1)
            << answer.position;
    }

    const struct {
        const char *text;
        const char *why;
    } refused[] = {
        {"area 11 9 0 0 9 9\n", "a value attribute 11 does not have"},
        {"area 14 1 0 0 9 9\n", "an attribute the map cannot place"},
        {"area 11 1 0 0 100 9\n", "a block wider than the map"},
        {"area 11 1 5 0 4 9\n", "a block turned inside out"},
    };
    for (const auto &r : refused) {
        EXPECT_THROW(population::ReadOptions(r.text), std::runtime_error) << r.why;
    }
    // Here the options disagree with each other. The area covers all ten people with value 4: the
    // fixed person has 2 as attribute 11, the second answer asks for 1, and the last asks for the
    // 4 that everyone shares, which cannot single out one person.
    const struct {
        const char *text;
        const char *why;
    } contradicted[] = {
        {"count 10\narea 11 4 0 0 9 0\nperson 2 17 0 1 1 1 1 1 1 1 1 1 1 2 1 1 Ada Oak\n",
         "a fixed person whose home is another"},
        {"count 10\narea 11 4 0 0 9 0\nanswer 2 11 1 1 2\n", "an answer living elsewhere"},
        {"count 10\narea 11 4 0 0 9 0\nanswer 2 11 4\n", "an answer only its area tells"},
    };
    for (const auto &c : contradicted) {
        EXPECT_THROW(population::Generate(population::ReadOptions(c.text)), std::runtime_error)
            << c.why;
    }
}

} // namespace
