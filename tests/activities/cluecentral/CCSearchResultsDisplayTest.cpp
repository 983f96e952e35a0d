// The search-results display on the Clue Central pane, over a small generated population:
// searching and its counts, browsing, the attribute rows, the submit with its success path and
// hint ladder, and what the display keeps for the child's next visit.

#include "activities/cluecentral/search/CCSearchResultsDisplay.h"

#include "activities/cluecentral/map/CCDistributionGrid.h"
#include "activities/cluecentral/map/CCResultsMap.h"
#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/search/CAttrSpecifier.h"
#include "activities/cluecentral/search/CCScrollButton.h"
#include "activities/cluecentral/search/CCSuspectPortrait.h"
#include "activities/cluecentral/search/CCTextAttrDisplay.h"
#include "framework/core/XEvent.h"
#include "framework/media/XPixelMap.h"
#include "game/FWButton.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "text/CTextBox.h"
#include "tools/poplib/PopulationWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace cluecentral;
using cluetest::C;
using cluetest::MysteryBytes;
using cluetest::Played;

namespace {

// Holds the place of the last shown suspect among the matches, counted from 1: 2 is the second
// match.
constexpr uint32_t kLastSuspectKey = 3220;

// Builds a name table: four header bytes, then for each name a 32-bit little-endian length that
// counts the closing zero, the characters and that zero. "Dark" gives 5, 0, 0, 0, then its four
// letters and a 0; an empty list leaves the header alone.
std::string Names(const std::vector<std::string> &names) {
    testsupport::ByteWriter bytes;
    bytes.U8(0).U8(1).U16LE(2);
    for (const std::string &name : names) {
        bytes.U32LE(static_cast<uint32_t>(name.size() + 1)).Str(name).U8(0);
    }
    return std::string(bytes.Bytes().begin(), bytes.Bytes().end());
}

std::string Shown(const CTextBox *box) {
    return std::string(box->GetText().GetChars(), static_cast<size_t>(box->GetText().GetLength()));
}

// Searches number the attributes from 1, so attribute 1, hair, is attributes[0] and attribute 2,
// eyes, is attributes[1]. The type is the fourth feature, and bestFriend is the offset of another
// person's record, not an index.
population::Person Person(const char *name, uint8_t hair, uint8_t eyes, uint8_t type,
                          uint32_t bestFriend) {
    population::Person person;
    person.features = {1, 2, 3, type, 4};
    person.attributes.fill(1);
    person.attributes[0] = hair;
    person.attributes[1] = eyes;
    person.bestFriend = bestFriend;
    person.name = name;
    return person;
}

class CCSearchResultsDisplayTest : public cluetest::ClueScene {
protected:
    void SetUp() override {
        ClueScene::SetUp();
        // The place in the list is the attribute's number: the 14th and 15th, Kind and Pal, are
        // the shown attributes OpenWith asks for by default. The values of attribute n are named
        // by the resource at kValueNamesBase + n.
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kAttributeNamesId,
                      Names({"Locks", "Gaze", "Stature", "A4", "A5", "A6", "A7", "A8", "A9", "A10",
                             "A11", "A12", "A13", "Kind", "Pal"}));
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 1,
                      Names({"Dark", "Fair"}));
        // Over the sample archive's names: eyes have none.
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 2, Names({}));
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 14,
                      Names({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}));
        for (int32_t id : {700055, 700026, 700040, 735000, 735002, 700052, 700053, 700054}) {
            fetcher_->Put(kPcxImageType, id, cluetest::Pcx(4, 4));
        }
        // Ada's friend is Bo, the second record; Di names an offset inside Ada's record.
        const population::Person ada = Person("Ada", 2, 1, 13, 0);
        // Records lie one after another, so the encoded length of Ada's is the offset where Bo's
        // begins. Encoding her with friend 0 will do, as long as the friend's value does not
        // change the length.
        const auto boOffset = static_cast<uint32_t>(population::EncodeRecord(0, ada).size());
        people_ = {Person("Ada", 2, 1, 13, boOffset), Person("Bo", 2, 2, 5, 0),
                   Person("Cy", 1, 1, 0, 0), Person("Di", 3, 1, 42, 3)};
        // Hair 2 with eyes 1 now finds two people, Ada and Di, the first and the last record; Bo
        // has eyes 2 and Cy hair 1. Nobody is left with hair 3, which the test without matches
        // needs.
        people_[3].attributes[0] = 2;
        const std::vector<uint8_t> bytes = population::Write(people_);
        fetcher_->Put(CCDatabase::kResourceType, CCDatabase::kResourceId,
                      std::string(bytes.begin(), bytes.end()));
    }

    // Opens the pane on a mystery (hair 2 and eyes 1, each offering 1 to 3, then the shown
    // attributes) with the display and the picker; the picker's rows stand at the counts given.
    CCSearchResultsDisplay *OpenWith(std::vector<uint8_t> shown = {14, 15}, int16_t hairCount = 4,
                                     int16_t eyesCount = 4) {
        // The bytes read: 2 conditions; attribute 1, answer 2, 3 values offered, namely 1, 2, 3;
        // then attribute 2, answer 1 and the same three values.
        MysteryBytes mystery("m");
        mystery.Byte(2).Byte(1).Byte(2).Byte(3).Byte(1).Byte(2).Byte(3);
        mystery.Byte(2).Byte(1).Byte(3).Byte(1).Byte(2).Byte(3);
        fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(0),
                      mystery.Clues(4).Shown(shown).Bytes());
        pane_ = Open();
        // The counts are stored before the picker is made, since its rows take their places from
        // them. Place 4 lies past the three offered values, so a row standing there holds no
        // answer.
        Store().SetShortPref(kSelectionSection, kAttrInstanceBaseKey + 1, hairCount);
        Store().SetShortPref(kSelectionSection, kAttrInstanceBaseKey + 2, eyesCount);
        pane_->CreateSearchResults(false);
        pane_->CreateAttrSpecifier(false);
        TakePlayed();
        return Display();
    }
    CCSearchResultsDisplay *Display() const {
        return static_cast<CCSearchResultsDisplay *>(pane_->GetSearchResults());
    }

    CluePane *pane_ = nullptr;
    std::vector<population::Person> people_;
};

TEST_F(CCSearchResultsDisplayTest, ASearchShowsTheCountAndBrowsesTheMatches) {
    CCSearchResultsDisplay *display = OpenWith();
    // The list holds pairs of attribute and value: attribute 1 is 2 and attribute 2 is 1. Below,
    // rows 0 and 1 are the attributes of the conditions, rows 2 and 3 the shown ones.
    display->RunSearch({1, 2, 2, 1}, false);
    EXPECT_EQ(Store().GetBoolPref(kSelectionSection, kResultsWereActiveKey, 0), 1);
    EXPECT_EQ(Shown(display->GetCountBox()), "2");
    EXPECT_EQ(Shown(display->GetIndexBox()), "1");
    EXPECT_EQ(Shown(display->GetNameBox()), "Ada");
    EXPECT_EQ(Shown(display->GetRow(0)->GetValueBox()), "Fair");
    EXPECT_EQ(Shown(display->GetRow(1)->GetValueBox()), "") << "eyes have no value names";
    EXPECT_EQ(Shown(display->GetRow(2)->GetValueBox()), "K8") << "type 13 is of category 8";
    EXPECT_EQ(Shown(display->GetRow(3)->GetValueBox()), "Bo");
    EXPECT_EQ(display->GetMap()->GetMarker()->GetPosition(), XPoint(327, 250));
    EXPECT_EQ(display->GetPreviousButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(display->GetNextButton()->GetState(), FWButton::kNormal);
    EXPECT_TRUE(display->GetPortrait()->HasNeighbours()) << "the next portrait is built ahead";

    display->StepMatch(CCSearchResultsDisplay::kNext);
    EXPECT_EQ(Shown(display->GetIndexBox()), "2");
    EXPECT_EQ(Shown(display->GetNameBox()), "Di");
    // Di's type is outside the table and her friend's offset is no record: both empty, not
    // Ada's values left standing.
    EXPECT_EQ(Shown(display->GetRow(2)->GetValueBox()), "");
    EXPECT_EQ(Shown(display->GetRow(3)->GetValueBox()), "");
    // The marker moves 2 pixels right for each cell, and the cell is the person's place in the
    // population, not among the matches: Di is match 2 but record 3 counted from 0, hence 6
    // pixels.
    EXPECT_EQ(display->GetMap()->GetMarker()->GetPosition(), XPoint(327 + 2 * 3, 250));
    EXPECT_EQ(display->GetNextButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(display->GetPreviousButton()->GetState(), FWButton::kNormal);
    display->StepMatch(CCSearchResultsDisplay::kNext);
    EXPECT_EQ(display->GetCurrentIndex(), 2) << "no step past the last match";
    display->StepMatch(CCSearchResultsDisplay::kPrevious);
    EXPECT_EQ(Shown(display->GetNameBox()), "Ada");

    // One match: both scroll buttons dimmed.
    display->RunSearch({1, 1}, false);
    EXPECT_EQ(Shown(display->GetCountBox()), "1");
    EXPECT_EQ(Shown(display->GetIndexBox()), "1");
    EXPECT_EQ(display->GetNextButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(display->GetPreviousButton()->GetState(), FWButton::kDimmed);
}

// The portrait starts all 0 (transparent) under its features: a new pixel map's memory holds
// whatever was there before, which would show around the head. Maps of the portrait's size
// full of another colour are made and let go first, so that memory is likely to be handed on.
TEST_F(CCSearchResultsDisplayTest, APortraitShowsOnlyItsFeatures) {
    for (int32_t id = 705000; id <= 705063; ++id) {
        fetcher_->Put(kPcxImageType, id, cluetest::Pcx(4, 4)); // colour 5
    }
    CCSearchResultsDisplay *display = OpenWith();
    const XSize size(CCSuspectPortrait::kSize.x, CCSuspectPortrait::kSize.y);
    {
        // All eight maps live at once, so they take separate memory, and they are let go together
        // at the end of this scope, before the search makes the portraits. 0xEE is neither the 0
        // of the ground nor the 5 of the features, so a leftover pixel counts as stray.
        std::vector<std::unique_ptr<XPixelMap>> used;
        for (int i = 0; i < 8; ++i) {
            used.push_back(std::make_unique<XPixelMap>(size));
            XLocker lock(*used.back());
            XPixelRows rows = used.back()->GetPixelRows();
            for (int32_t y = 0; y < rows.height; ++y) {
                std::fill_n(rows.bits + y * rows.rowStep, rows.width, uint8_t{0xEE});
            }
        }
    }
    display->RunSearch({1, 2, 2, 1}, false);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "the first match" : "the next, built ahead");
        XPixelMap *portrait = display->GetPortrait()->GetAnimation()->GetPixelMap();
        ASSERT_EQ(portrait->GetSize(), size);
        int32_t stray = 0;
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                // The features, 4 x 4 each, lie over each other at (3, 0).
                const bool feature = x >= 3 && x < 7 && y < 4;
                const uint8_t pixel = pixeltest::PixelAt(*portrait, x, y);
                stray += pixel != (feature ? 5 : 0) ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0);
        // The first pass moves on to Di, whose portrait was built as a neighbour; the second is
        // already at the last match, where the step does nothing.
        display->StepMatch(CCSearchResultsDisplay::kNext);
    }
}

TEST_F(CCSearchResultsDisplayTest, NoMatchCoversThePanelAndSaysSo) {
    CCSearchResultsDisplay *display = OpenWith();
    display->RunSearch({1, 2}, false);
    display->RunSearch({1, 3, 2, 2}, true);
    EXPECT_EQ(Shown(display->GetCountBox()), "0");
    EXPECT_EQ(Shown(display->GetIndexBox()), "0");
    EXPECT_EQ(Shown(display->GetNameBox()), "");
    EXPECT_EQ(display->GetSpriteID(), CCSearchResultsDisplay::kCover);
    // The default is 1 here, the opposite of what is expected, so only a stored 0 passes and a
    // missing key does not.
    EXPECT_EQ(Store().GetBoolPref(kSelectionSection, kResultsWereActiveKey, 1), 0);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{721000, kNoDoneCommand}}));

    display->RunSearch({}, true);
    EXPECT_EQ(Shown(display->GetCountBox()), "4") << "no restriction: everyone";
    EXPECT_EQ(display->GetSpriteID(), 0);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(CCSearchResultsDisplayTest, WrongSubmitsClimbTheHintLadder) {
    // The stored number is the wrong guesses before this one. A stored 4 gives 720052 even with
    // both rows right; at 5 and 9 the hint goes by how many rows stand at the answer: none 720052,
    // one 720053, both 720054. A stored -3 gives no such hint, and neither does 32767, since one
    // more wraps it to -32768.
    const struct {
        int16_t stored;
        int16_t hair; // turn counts of the picker's rows: 2 is the hair answer
        int16_t eyes; // 1 is the eyes answer
        int32_t hint; // 0: none before the closing one
    } cases[] = {{0, 4, 4, 720052}, {4, 2, 1, 720052}, {5, 4, 4, 720052}, {5, 2, 4, 720053},
                 {5, 2, 1, 720054}, {9, 4, 1, 720053}, {-3, 2, 1, 0},     {32767, 4, 4, 0}};
    for (const auto &c : cases) {
        CCSearchResultsDisplay *display = OpenWith({14, 15}, c.hair, c.eyes);
        Store().SetShortPref(kSelectionSection, kWrongGuessesKey, c.stored);
        display->RunSearch({1, 1}, false); // Cy, who is not the answer
        display->HandleCommand(CCSearchResultsDisplay::kSubmit, nullptr);
        std::vector<Played> expected;
        if (c.hint != 0) {
            expected.push_back({c.hint, kNoDoneCommand});
        }
        expected.push_back({720057, C("CJLB")});
        EXPECT_EQ(TakePlayed(), expected) << c.stored << " " << c.hair << " " << c.eyes;
        // The full 16-bit range is allowed so that -2 and -32768 come back as stored; the default
        // 99 would betray a missing key.
        EXPECT_EQ(
            Store().GetShortPref(kSelectionSection, kWrongGuessesKey, 99, INT16_MIN, INT16_MAX),
            static_cast<int16_t>(c.stored + 1));
    }
    // Every clue found: the closing hint says so.
    SetText(kSelectionSection, kClueStatusKey, "FFFF");
    CCSearchResultsDisplay *display = OpenWith();
    display->RunSearch({1, 1}, false);
    display->HandleCommand(CCSearchResultsDisplay::kSubmit, nullptr);
    EXPECT_EQ(TakePlayed().back(), (Played{720044, C("CJLB")}));
}

TEST_F(CCSearchResultsDisplayTest, TheRightSuspectIsAnnouncedAndTheMysterySolved) {
    CCSearchResultsDisplay *display = OpenWith();
    display->RunSearch({1, 2, 2, 1}, false);
    display->HandleCommand(CCSearchResultsDisplay::kSubmit, nullptr);
    EXPECT_EQ(TakePlayed(), (std::vector<Played>{{720048, C("CCqc")}}));
    // These are checked straight after the submit, with no done command handled in between: the
    // buttons dim and the log is written without waiting for the announcement to end.
    EXPECT_EQ(pane_->GetExitButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(display->GetSubmitButton()->GetState(), FWButton::kDimmed);
    EXPECT_EQ(CCMystery::ReadStateLog()[0], 'C');
    display->ShowSolvedStamp();
    ASSERT_NE(display->GetStamp(), nullptr);
    EXPECT_EQ(display->GetStamp()->GetSpriteID(), CCSearchResultsDisplay::kStamp);
}

TEST_F(CCSearchResultsDisplayTest, ASubmitWithoutACurrentMatchIsIgnored) {
    CCSearchResultsDisplay *display = OpenWith();
    // The command goes straight to the display, past the dimmed button, so the handler itself has
    // to turn it away.
    display->HandleCommand(CCSearchResultsDisplay::kSubmit, nullptr);
    EXPECT_TRUE(TakePlayed().empty()) << "no search yet";
    EXPECT_EQ(display->GetSubmitButton()->GetState(), FWButton::kDimmed);

    display->RunSearch({1, 2, 2, 1}, false);
    // Place 5 with only two matches: restoring it must leave no current match, and the submit then
    // neither plays a sound nor counts a wrong guess.
    Store().SetLongPref(kSelectionSection, kLastSuspectKey, 5);
    display->RestoreLastSuspect();
    display->HandleCommand(CCSearchResultsDisplay::kSubmit, nullptr);
    EXPECT_TRUE(TakePlayed().empty()) << "a restored place beyond the matches";
    EXPECT_EQ(Store().GetShortPref(kSelectionSection, kWrongGuessesKey, 0, INT16_MIN, INT16_MAX),
              0);
}

TEST_F(CCSearchResultsDisplayTest, TheShownSuspectIsKeptOnlyWithMatches) {
    CCSearchResultsDisplay *display = OpenWith();
    display->RunSearch({1, 2, 2, 1}, false);
    display->StepMatch(CCSearchResultsDisplay::kNext);
    // Making a new display ends the old one, which stores its place, 2 for Di, as it goes; the old
    // pointer is not used after this.
    pane_->CreateSearchResults(false);
    EXPECT_EQ(Store().GetIntPref(kSelectionSection, kLastSuspectKey, 0, INT32_MIN, INT32_MAX), 2);

    // Restoring shows that suspect again.
    display = Display();
    display->RunSearch({1, 2, 2, 1}, false);
    display->RestoreLastSuspect();
    EXPECT_EQ(Shown(display->GetNameBox()), "Di");
    EXPECT_EQ(Shown(display->GetIndexBox()), "2");

    display->ClearResults();
    EXPECT_EQ(display->GetSpriteID(), CCSearchResultsDisplay::kCover);
    EXPECT_EQ(display->GetMap()->GetMarker()->GetSpriteID(), 0);
    // A 7 that no step here could have stored: cleared results leave no suspect to keep, so the
    // display must go without writing over it.
    Store().SetLongPref(kSelectionSection, kLastSuspectKey, 7);
    pane_->CreateSearchResults(false);
    EXPECT_EQ(Store().GetIntPref(kSelectionSection, kLastSuspectKey, 0, INT32_MIN, INT32_MAX), 7);
}

TEST_F(CCSearchResultsDisplayTest, SevenRowsStackFifteenPixelsApart) {
    MysteryBytes mystery("m");
    mystery.Byte(5);
    for (uint8_t a = 1; a <= 5; ++a) {
        // Each condition is an attribute number, answer 1 and one offered value, 1. Five of them
        // and two shown attributes make seven rows, the last at 379 + 15 * 6 = 469.
        mystery.Byte(a).Byte(1).Byte(1).Byte(1);
    }
    fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(0),
                  mystery.Clues(4).Shown({14, 15}).Bytes());
    pane_ = Open();
    pane_->CreateSearchResults(false);
    CCSearchResultsDisplay *display = Display();
    for (int32_t r = 0; r < 7; ++r) {
        ASSERT_NE(display->GetRow(r), nullptr) << r;
        EXPECT_EQ(display->GetRow(r)->GetNameBox()->GetPosition(), XPoint(330, 379 + 15 * r));
        EXPECT_EQ(display->GetRow(r)->GetValueBox()->GetPosition(), XPoint(430, 379 + 15 * r));
    }
    EXPECT_EQ(display->GetRow(7), nullptr);
}

TEST_F(CCSearchResultsDisplayTest, PortraitLayersComeFromTheFeatureTables) {
    using Sprites = std::array<int32_t, 5>;
    // The first sprite follows from the type, the fourth feature, and the last from the second
    // feature: 1 gives 705005 and 8 gives 705012. Type 1 gives 705013, but 12 gives 705034, past
    // the ids of the other layers. Cases four and five are one record in two mysteries: type 2
    // gives 705014 in mystery 2 and 705056 in mystery 3. In the last case each feature is just
    // outside its range and gives 0.
    const struct {
        std::array<uint8_t, 7> head; // id (2 bytes), then the five features
        int32_t mystery;
        Sprites sprites;
    } cases[] = {
        {{0, 1, 1, 1, 1, 1, 1}, 0, Sprites{705013, 705000, 705029, 705024, 705005}},
        {{0, 1, 5, 8, 5, 41, 5}, 0, Sprites{705063, 705004, 705033, 705028, 705012}},
        {{0, 1, 5, 8, 5, 12, 5}, 0, Sprites{705034, 705004, 705033, 705028, 705012}},
        {{1, 130, 1, 1, 1, 2, 1}, 3, Sprites{705056, 705000, 705029, 705024, 705005}},
        {{1, 130, 1, 1, 1, 2, 1}, 2, Sprites{705014, 705000, 705029, 705024, 705005}},
        {{0, 1, 0, 9, 6, 42, 0}, 0, Sprites{0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::array<uint8_t, 25> record{};
        std::copy(c.head.begin(), c.head.end(), record.begin());
        EXPECT_EQ(CCSuspectPortrait::Sprites(record.data(), c.mystery), c.sprites);
    }
}

// The picker and the display together: a changed value clears the shown results, and results
// active on entry come back with the suspect last looked at.
TEST_F(CCSearchResultsDisplayTest, ThePickerClearsAndRestoresTheResults) {
    CCSearchResultsDisplay *display = OpenWith({14, 15}, 2, 1);
    auto *picker = static_cast<CAttrSpecifier *>(pane_->GetAttrSpecifier());
    picker->RunSearch(true);
    EXPECT_EQ(Shown(display->GetCountBox()), "2");
    // The button stays dimmed while the results still belong to the chosen values; a changed value
    // wakes it again.
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kDimmed);
    XEvent press;
    press.SetWhere(XPoint(400, 80)); // the eyes row
    EXPECT_TRUE(pane_->HandleMouseDown(press));
    EXPECT_EQ(Shown(display->GetCountBox()), "0");
    EXPECT_EQ(Shown(display->GetIndexBox()), "0");
    EXPECT_EQ(display->GetSpriteID(), CCSearchResultsDisplay::kCover);
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kNormal);

    // Back to the answer's eyes, search, step to Di, and come back another time.
    for (int i = 0; i < 3; ++i) {
        // A press moves the row one place on, and after place 4 comes 1. The press above went from
        // 1 to 2, so three more go through 3 and 4 back to 1.
        EXPECT_TRUE(pane_->HandleMouseDown(press));
    }
    picker->RunSearch(false);
    display->StepMatch(CCSearchResultsDisplay::kNext);
    // The flag for active results has to outlast the old pane. No search is called after this:
    // making the display and then the picker must bring back both the matches and the place.
    pane_ = Open();
    ASSERT_EQ(Store().GetBoolPref(kSelectionSection, kResultsWereActiveKey, 0), 1);
    pane_->CreateSearchResults(false);
    pane_->CreateAttrSpecifier(false);
    EXPECT_EQ(Shown(Display()->GetNameBox()), "Di");
    EXPECT_EQ(Shown(Display()->GetCountBox()), "2");
}

// A press on the map walks to the nearest dot and shows that suspect; a press anywhere in the
// pane first stops a walk that is still running.
TEST_F(CCSearchResultsDisplayTest, APressOnTheMapWalksToTheNearestMatch) {
    // The map picture covers the whole map, as the game's does.
    fetcher_->Put(kPcxImageType, CCResultsMap::kPicture, cluetest::Pcx(200, 64));
    CCSearchResultsDisplay *display = OpenWith();
    display->RunSearch({1, 2, 2, 1}, false); // Ada at cell 0, Di at cell 3
    CCDistributionGrid *map = display->GetMap()->GetGrid();
    const XPoint origin = CCResultsMap::kOrigin;

    const auto press = [&](XPoint where) {
        XEvent event;
        event.SetWhere(where);
        return pane_->HandleMouseDown(event);
    };
    // Di's dot starts at (6, 0), and its pixel (7, 1) lies 8 straight above the press. Ada's dot
    // at (0, 0) is farther: from its pixel (1, 1) it is 6 across and 8 down, so 10.
    EXPECT_TRUE(press(origin + XPoint(7, 9)));
    EXPECT_TRUE(map->IsWalking());
    host_.Advance(10 * CCDistributionGrid::kMaxTicks);
    EXPECT_FALSE(map->IsWalking());
    EXPECT_EQ(map->GetLastFind(), XPoint(7, 1));
    EXPECT_EQ(Shown(display->GetNameBox()), "Di");
    EXPECT_EQ(Shown(display->GetIndexBox()), "2");
    EXPECT_EQ(display->GetMap()->GetMarker()->GetPosition(), origin + XPoint(6, 0));
    EXPECT_EQ(display->GetNextButton()->GetState(), FWButton::kDimmed);

    // A press on the map far from both; then a press elsewhere stops that walk.
    press(origin + XPoint(151, 41));
    EXPECT_TRUE(map->IsWalking());
    press(XPoint(5, 5));
    EXPECT_FALSE(map->IsWalking());
    // A stopped walk has to let go of its lock on the map's pixels and must leave the shown
    // suspect alone.
    EXPECT_EQ(map->GetPixelMap()->GetLockCount(), 0);
    EXPECT_EQ(Shown(display->GetNameBox()), "Di");
}

} // namespace
