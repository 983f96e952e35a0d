// The attribute picker on the Clue Central pane: rows and plates from the mystery, the value
// buttons' turns and their stored counts, the search button, and the decisions for values
// without names and answers that are not offered.

#include "activities/cluecentral/search/CAttrSpecifier.h"

#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/search/CCAttrButton.h"
#include "activities/cluecentral/search/CCAttrButtonAnim.h"
#include "framework/core/XEvent.h"
#include "game/FWButton.h"
#include "tests/activities/cluecentral/ClueSceneSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cluecentral;
using cluetest::MysteryBytes;

namespace {

// One row of a mystery: the attribute's number, the value that solves it and the values its button
// offers. OpenWith writes them in this order, with the number of offered values before the list.
struct Condition {
    uint8_t attribute;
    uint8_t answer;
    std::vector<uint8_t> offered;
};

// Builds a big-endian name list. Each length counts the closing zero, so "Hair" is stored as 5,
// its four letters and a zero byte.
std::string Names(const std::vector<std::string> &names) {
    testsupport::ByteWriter bytes;
    bytes.U8(0).U8(1).U16BE(2);
    for (const std::string &name : names) {
        bytes.U32BE(static_cast<uint32_t>(name.size() + 1)).Str(name).U8(0);
    }
    return std::string(bytes.Bytes().begin(), bytes.Bytes().end());
}

// Copies by length, as the text is taken as characters with a count and not as a zero-ended
// string.
std::string Shown(const CTextBox &box) {
    return std::string(box.GetText().GetChars(), static_cast<size_t>(box.GetText().GetLength()));
}

// Opens a pane on a mystery written by the test itself, with a stand-alone results display that
// logs its calls. The pane holds the picker, so pointers to a picker or its buttons go stale once
// CreateAttrSpecifier or OpenWith runs again.
class CAttrSpecifierTest : public cluetest::ClueScene {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use the fetcher and the makers it
        // prepares.
        ClueScene::SetUp();
        makers_.results = [this](XAnimationLayer *, CCDatabase *, bool) {
            auto results = std::make_unique<cluetest::FakeResults>(log_);
            // The raw pointer is taken before ownership goes to the caller with the returned
            // unique_ptr. It is valid just as long as the pane keeps that display.
            results_ = results.get();
            return results;
        };
        // Attribute 1 gets four value names and attribute 2 gets an empty list, so one mystery can
        // hold both a named and an unnamed row.
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kAttributeNamesId,
                      Names({"Hair", "Eyes", "Height", "Hobby", "Pet"}));
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 1,
                      Names({"Black", "Brown", "Red", "Blond"}));
        // Over the sample archive's names: eyes have none.
        fetcher_->Put(CCAttrNames::kResourceType, CCAttrNames::kValueNamesBase + 2, Names({}));
        for (int32_t id : {700006, 700020, 700027, 700028, 700033, 700056, 700057}) {
            fetcher_->Put(kPcxImageType, id, cluetest::Pcx(4, 4));
        }
    }
    // Opens the pane on a mystery with these conditions and makes its picker, with the first
    // row's turn count stored first when one is given. A pane opened before goes with it.
    CAttrSpecifier *OpenWith(const std::vector<Condition> &conditions, int16_t storedCount = 0) {
        MysteryBytes mystery("m");
        // The byte stream is the number of conditions, then for each one the attribute, the
        // answer, the number of offered values and the values.
        mystery.Byte(static_cast<uint8_t>(conditions.size()));
        for (const Condition &c : conditions) {
            mystery.Byte(c.attribute).Byte(c.answer).Byte(static_cast<uint8_t>(c.offered.size()));
            for (uint8_t value : c.offered) {
                mystery.Byte(value);
            }
        }
        fetcher_->Put(MysteryDefinition::kResourceType, CCMystery::BaseId(0),
                      mystery.Clues(4).Shown({}).Bytes());
        pane_ = Open();
        // The count is stored after the pane opens and before the picker is made, since the picker
        // reads it while being built. A count of 0 stands for "store nothing", so a stored 0
        // cannot be set up this way.
        if (storedCount != 0) {
            Store().SetShortPref(kSelectionSection, kAttrInstanceBaseKey + 1, storedCount);
        }
        pane_->CreateAttrSpecifier(false);
        // Drops what the set-up logged, so a test sees its own calls alone.
        log_.clear();
        return static_cast<CAttrSpecifier *>(pane_->GetAttrSpecifier());
    }
    // A press in row `row` (1-based) on the attribute's name.
    static void PressRow(CAttrSpecifier *picker, int32_t row) {
        XEvent event;
        const XPoint &point = CAttrSpecifier::kRowPoints[static_cast<size_t>(row - 1)];
        // The point lies inside the row's rectangle, which runs from x 336 to 458 and 25 pixels
        // down from the row's point.
        event.SetWhere(XPoint(340, point.y + 10));
        EXPECT_TRUE(picker->HandleMouseDown(event));
        // The value changes during the flip, so the animation is run to its end before a test
        // looks at the button. Rows count from 1 and the button list from 0.
        picker->GetButtons()[static_cast<size_t>(row - 1)]->GetFlip()->RunToEnd();
    }
    static int32_t TurnCount(int32_t row) {
        // The default of -99 is a count no test stores, so a missing entry cannot pass for a real
        // one. The limits span the whole 16-bit range to show the stored number unclamped.
        return Store().GetShortPref(kSelectionSection, kAttrInstanceBaseKey + row, -99, INT16_MIN,
                                    INT16_MAX);
    }

    CluePane *pane_ = nullptr;
    cluetest::Log log_;
    cluetest::FakeResults *results_ = nullptr;
};

// With three attributes plates 4 and 5 are both covered, with four just plate 5, and with five
// neither; sprite 0 means no plate.
TEST_F(CAttrSpecifierTest, RowsFollowTheMysteryAndPlatesCoverTheRest) {
    const struct {
        size_t attributes;
        int32_t plate4;
        int32_t plate5;
    } cases[] = {{3, 700057, 700057}, {4, 0, 700057}, {5, 0, 0}};
    for (const auto &c : cases) {
        std::vector<Condition> conditions;
        for (size_t i = 0; i < c.attributes; ++i) {
            conditions.push_back({static_cast<uint8_t>(i + 1), 1, {1, 2, 3}});
        }
        CAttrSpecifier *picker = OpenWith(conditions);
        ASSERT_EQ(picker->GetButtons().size(), c.attributes);
        EXPECT_EQ(picker->GetPlate(4)->GetSpriteID(), c.plate4) << c.attributes;
        EXPECT_EQ(picker->GetPlate(5)->GetSpriteID(), c.plate5) << c.attributes;
        // A first visit: every button at the all entry, so the search restricts nothing.
        std::vector<int32_t> criteria;
        for (size_t i = 0; i < c.attributes; ++i) {
            const CCAttrButton &button = *picker->GetButtons()[i];
            EXPECT_EQ(Shown(button), "(All)");
            EXPECT_EQ(button.GetPosition(), CAttrSpecifier::kRowPoints[i] + XPoint(13, 7));
            EXPECT_FALSE(picker->GetLabels()[i]->IsSelectable());
            EXPECT_EQ(picker->GetRowRects()[i], XRect(336, CAttrSpecifier::kRowPoints[i].y, 458,
                                                      CAttrSpecifier::kRowPoints[i].y + 25));
            // Criteria are pairs of attribute and value, where value 0 is the all entry. Three
            // rows give 1, 0, 2, 0, 3, 0.
            criteria.push_back(static_cast<int32_t>(i + 1));
            criteria.push_back(0);
        }
        EXPECT_EQ(picker->BuildCriteria(), criteria);
        EXPECT_EQ(Shown(*picker->GetLabels()[1]), "Eyes");
    }
}

// Three offered values and the all entry make a queue of four, so the fourth press is back at
// "(All)". The turn count runs from 1 to 4 in step with it and then starts again at 1.
TEST_F(CAttrSpecifierTest, PressesTurnThroughTheValuesAndBackToAll) {
    CAttrSpecifier *picker = OpenWith({{1, 2, {1, 2, 3}}, {2, 1, {1, 2, 3}}});
    // The results display has to exist before the presses, or there would be nothing to log
    // "results clear".
    pane_->CreateSearchResults(false);
    log_.clear();
    // The search button is dimmed by hand so that a press can be seen to enable it again.
    picker->DimSearchButton();
    // The name changes half way through the flip, not at the press.
    XEvent click;
    click.SetWhere(XPoint(340, 46));
    picker->HandleMouseDown(click);
    const CCAttrButton &first = *picker->GetButtons()[0];
    EXPECT_EQ(Shown(first), "(All)");
    EXPECT_EQ(first.GetFlip()->GetCount(), 9);
    first.GetFlip()->RunToEnd();
    EXPECT_EQ(Shown(first), "Black");
    EXPECT_EQ(first.GetFlip()->GetCount(), 0);
    // Round to the all entry again.
    for (int i = 0; i < 3; ++i) {
        PressRow(picker, 1);
    }
    log_.clear();
    picker->DimSearchButton();
    const std::vector<std::string> shown = {"Black", "Brown", "Red", "(All)"};
    for (int32_t press = 0; press < 4; ++press) {
        PressRow(picker, 1);
        const CCAttrButton &button = *picker->GetButtons()[0];
        EXPECT_EQ(Shown(button), shown[static_cast<size_t>(press)]);
        EXPECT_EQ(button.GetValue(), press < 3 ? press + 1 : 0);
        EXPECT_EQ(button.GetTurnCount(), press + 1);
        // Each change clears the shown results and lets the child search again.
        EXPECT_EQ(log_, (cluetest::Log{"results clear"}));
        EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kNormal);
        log_.clear();
        picker->DimSearchButton();
    }
    // A fifth press gives "Black", value 1. The answer of this row is 2, so nothing counts as
    // right and no highlight appears until the next press gives "Brown".
    PressRow(picker, 1);
    EXPECT_EQ(picker->BuildCriteria(), (std::vector<int32_t>{1, 1, 2, 0}));
    EXPECT_EQ(picker->CountAnswerValues(), 0);
    picker->HiliteAnswerButtons();
    EXPECT_EQ(picker->GetButtons()[0]->GetHighlight()->GetSpriteID(), 0);
    PressRow(picker, 1);
    EXPECT_EQ(picker->CountAnswerValues(), 1);
    picker->HiliteAnswerButtons();
    EXPECT_EQ(picker->GetButtons()[0]->GetHighlight()->GetSpriteID(), 700020);
    EXPECT_EQ(picker->GetButtons()[1]->GetHighlight()->GetSpriteID(), 0);
    picker->HiliteAllButtons();
    EXPECT_EQ(picker->GetButtons()[1]->GetHighlight()->GetSpriteID(), 700020);
    picker->UnhiliteAllButtons();
    EXPECT_EQ(picker->GetButtons()[0]->GetHighlight()->GetSpriteID(), 0);

    // The counts go to the child's store when the picker goes, and come back with it.
    pane_->CreateAttrSpecifier(false);
    EXPECT_EQ(TurnCount(1), 2);
    EXPECT_EQ(TurnCount(2), 4);
    picker = static_cast<CAttrSpecifier *>(pane_->GetAttrSpecifier());
    EXPECT_EQ(Shown(*picker->GetButtons()[0]), "Brown");
    EXPECT_EQ(Shown(*picker->GetButtons()[1]), "(All)");
}

// With three values the queue has four places. Negative counts and 9 fall outside it and give the
// all entry with count 4, which is also what a stored 4 means. A stored 3 restores the third
// value.
TEST_F(CAttrSpecifierTest, StoredCountsOutsideTheQueueRestoreTheAllEntry) {
    for (int16_t stored : {int16_t{-3}, int16_t{4}, int16_t{9}, int16_t{INT16_MIN}}) {
        CAttrSpecifier *picker = OpenWith({{1, 2, {1, 2, 3}}}, stored);
        const CCAttrButton &button = *picker->GetButtons()[0];
        EXPECT_EQ(button.GetValue(), 0) << stored;
        EXPECT_EQ(button.GetTurnCount(), 4) << stored;
    }
    EXPECT_EQ(OpenWith({{1, 2, {1, 2, 3}}}, 3)->GetButtons()[0]->GetValue(), 3);
}

// Names are looked up by value, and attribute 1 has four of them, so 7 is shown as its number.
// Attribute 2 has an empty list and shows "3" in the same way.
TEST_F(CAttrSpecifierTest, UnnamedValuesKeepTheQueuesInStepAndAMissingAnswerEndsTheTurn) {
    // Values 7 and 9 have no name; the answer 5 is not offered.
    CAttrSpecifier *picker = OpenWith({{1, 5, {2, 7, 9}}, {2, 3, {3}}});
    PressRow(picker, 1);
    PressRow(picker, 1);
    const CCAttrButton &first = *picker->GetButtons()[0];
    EXPECT_EQ(first.GetValue(), 7);
    EXPECT_EQ(Shown(first), "7");
    // No value names for attribute 2 at all.
    PressRow(picker, 2);
    EXPECT_EQ(Shown(*picker->GetButtons()[1]), "3");

    // Row 1 turns through its four entries without meeting the answer 5 and ends where it began,
    // at 7. Row 2 already stands on its answer 3, which is the one row counted.
    picker->RevealAnswer(nullptr);
    EXPECT_EQ(first.GetValue(), 7) << "a full turn without the answer leaves the button be";
    EXPECT_EQ(picker->GetButtons()[1]->GetValue(), 3);
    EXPECT_EQ(picker->CountAnswerValues(), 1);
}

// Revealing moves the button to value 3 but leaves the turn count at 4, so the child's own place
// in the queue is what would be stored.
TEST_F(CAttrSpecifierTest, RevealTurnsToTheAnswerAndASolvedMysteryIgnoresPresses) {
    CAttrSpecifier *picker = OpenWith({{1, 3, {1, 2, 3}}});
    picker->RevealAnswer(nullptr);
    const CCAttrButton &button = *picker->GetButtons()[0];
    EXPECT_EQ(Shown(button), "Red");
    EXPECT_EQ(button.GetTurnCount(), 4) << "revealing is not a turn of the child's";
    // Once solved, a press is still taken by the picker, as PressRow expects, but the value stays.
    // Asking to enable the search button has no effect either.
    pane_->SetSolved(true);
    PressRow(picker, 1);
    EXPECT_EQ(Shown(button), "Red");
    picker->Show(false);
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kDimmed);
    picker->EnableSearchButton();
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kDimmed);
}

TEST_F(CAttrSpecifierTest, SearchButtonMakesTheDisplayOnceThenSearches) {
    CAttrSpecifier *picker = OpenWith({{1, 3, {1, 2, 3}}});
    PressRow(picker, 1);
    log_.clear();
    // The first search command makes the display and records that in the store; no search is
    // logged yet. The second one finds the display there and sends attribute 1 with value 1.
    picker->HandleCommand(CAttrSpecifier::kSearch, nullptr);
    EXPECT_EQ(Store().GetBoolPref(kSelectionSection, kFirstSearchDoneKey, 0), 1);
    ASSERT_NE(pane_->GetSearchResults(), nullptr);
    EXPECT_EQ(log_, cluetest::Log{}) << "the first search waits for the display's introduction";
    picker->HandleCommand(CAttrSpecifier::kSearch, nullptr);
    EXPECT_EQ(log_, (cluetest::Log{"results search 1 1"}));
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kDimmed);
}

// The order matters: the flag and the count of 2 are stored first, then the display is made, and
// the second picker finds both. It searches quietly for attribute 1, value 2, before the restore,
// and leaves the search button dimmed.
TEST_F(CAttrSpecifierTest, ActiveResultsAreSearchedAgainQuietlyOnEntry) {
    Store().SetLongPref(kSelectionSection, kResultsWereActiveKey, 1);
    OpenWith({{1, 3, {1, 2, 3}}}, 2);
    pane_->CreateSearchResults(false);
    log_.clear();
    pane_->CreateAttrSpecifier(false);
    EXPECT_EQ(log_, (cluetest::Log{"results quiet search 1 2", "results restore"}));
    auto *picker = static_cast<CAttrSpecifier *>(pane_->GetAttrSpecifier());
    EXPECT_EQ(picker->GetSearchButton()->GetState(), FWButton::kDimmed);
}

} // namespace
