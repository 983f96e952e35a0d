// A child's walk through Clue Central on the sample archive, headless, from the island's
// introduction back to the island: a clue opened, a search on part of the answer, a wrong
// submit and its hint, the full answer searched and its dot clicked on the map, the solved
// stamp, the second mystery played through, the mystery map, and the way out. The screen is
// kept as a PNG picture at each step (in the build's "clue-frames" folder, or
// $HARROW_FRAMES_DIR), so a person can look at what a headless run showed.

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/clues/Clue.h"
#include "activities/cluecentral/clues/GrossClues.h"
#include "activities/cluecentral/map/CCDistributionGrid.h"
#include "activities/cluecentral/map/CCResultsMap.h"
#include "activities/cluecentral/search/CAttrSpecifier.h"
#include "activities/cluecentral/search/CCAttrButton.h"
#include "activities/cluecentral/search/CCSearchResultsDisplay.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XAnimationLayer.h"
#include "game/FWButton.h"
#include "game/FWClueCounter.h"
#include "game/FWLatchButton.h"
#include "game/HotButton.h"
#include "game/NavPane.h"
#include "tests/activities/cluecentral/ClueIslandScene.h"
#include "tests/support/FrameSaver.h"
#include "tests/support/LayoutCheck.h"
#include "text/CTTTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextSpriteButton.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace cluecentral;

namespace {

class ClueWalkTest : public cluetest::ClueIslandScene {
protected:
    void SetUp() override {
        ClueIslandScene::SetUp();
        // The hints are drawn at random: each run shows the same ones whatever ran before.
        RandomSeed(1);
    }
    // The screen as the damage left it must be the screen drawn whole: a part that changed
    // without saying so, or was drawn where it does not belong, would stay on the screen. When
    // they differ the screen as it was is kept too, as "<name>-stale".
    void Frame(const char *name) {
        window_.Update();
        const std::vector<uint8_t> shown = testsupport::ScreenPixels();
        window_.Invalidate(window_.GetClientRect());
        window_.Update();
        frames_.push_back(testsupport::SaveFrame(HARROW_FRAMES_DIR, name));
        const std::vector<uint8_t> &whole = frames_.back();
        ASSERT_EQ(shown.size(), whole.size());
        const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
        std::vector<XPoint> stale;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (shown[i] != whole[i]) {
                stale.emplace_back(static_cast<int32_t>(i) % width,
                                   static_cast<int32_t>(i) / width);
            }
        }
        if (!stale.empty()) {
            testsupport::SavePixels(HARROW_FRAMES_DIR, std::string(name) + "-stale", shown);
        }
        EXPECT_TRUE(stale.empty())
            << name << ": " << stale.size() << " stale pixels, the first at (" << stale.front().x
            << ", " << stale.front().y << ")";
    }
    static XPoint Centre(XAnimation *animation) {
        XRect r;
        animation->GetBounds(r);
        return XPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickOn(XAnimation *animation) {
        ASSERT_NE(animation, nullptr);
        Click(Centre(animation));
        host_.Advance(20);
    }
    // Maya is new to the island, and has won clues in the other activities: all three of the
    // first mystery's, two of the second's. She signs in and the island brings her here.
    void EnterClueCentral() {
        CreateKidTracker(1);
        SignIn("Maya");
        CAdultPrefs().SetLastUser(XString("Maya"));
        GetUserPrefs().SetStringPref(kSelectionSection, kClueStatusKey, XString("FFFUUUUU"));
        GetUserPrefs().SetStringPref(kLogSection, kClueLogBaseKey + 1, XString("FFUUUUUU"));
        // The settings outlive a run: Maya starts with no wrong guess, whatever an earlier run
        // left, so the first wrong one gets the first hint.
        GetUserPrefs().SetShortPref(kSelectionSection, kWrongGuessesKey, 0);
        Launch();
        Click({320, 240});
        host_.ScriptModal([this] { Key(13); });
        ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
        ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kClueModule; }));
        host_.Advance(1000);
    }
    // Leaves with found clues on the board: each clue takes its tip off the manager as it
    // goes, while the buttons whose tips the manager still holds must live.
    void LeaveForTheIsland() {
        ClickOn(Clue()->GetExitButton());
        ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 10000));
    }
    static std::string CommandName(int32_t command) {
        if (command < 0x20000000) {
            return std::to_string(command);
        }
        std::string name;
        for (int shift = 24; shift >= 0; shift -= 8) {
            name += static_cast<char>((command >> shift) & 0xFF);
        }
        return name;
    }
    // The controls the pane shows now: buttons by their command, text boxes, the clue counter
    // and the map.
    static std::vector<testsupport::PlacedControl> Controls() {
        return testsupport::PlacedControls(
            *Clue()->GetAnimationLayer(), 5, [](XAnimation *animation) -> std::string {
                if (auto *button = dynamic_cast<FWButton *>(animation)) {
                    return "button " + CommandName(button->GetCommand());
                }
                if (dynamic_cast<CTTTextBox *>(animation) != nullptr) {
                    return "";
                }
                if (auto *box = dynamic_cast<CTextBox *>(animation)) {
                    return "text \"" + std::string(box->GetText().ToXString().CStr()) + "\"";
                }
                if (Clue()->GetClueCounter() != nullptr &&
                    animation == Clue()->GetClueCounter()->GetAnimation()) {
                    return "clue counter";
                }
                return Results() != nullptr && animation == Results()->GetMap()->GetGrid() ? "map"
                                                                                           : "";
            });
    }
    static CAttrSpecifier *Picker() {
        return Clue() != nullptr ? dynamic_cast<CAttrSpecifier *>(Clue()->GetAttrSpecifier())
                                 : nullptr;
    }
    static CCSearchResultsDisplay *Results() {
        return Clue() != nullptr
                   ? dynamic_cast<CCSearchResultsDisplay *>(Clue()->GetSearchResults())
                   : nullptr;
    }
    // Turns the picker's row until it shows the value (0: the all entry).
    void SetRow(size_t row, int32_t value) {
        CAttrSpecifier *picker = Picker();
        ASSERT_NE(picker, nullptr);
        for (int turn = 0; turn < 8 && picker->GetButtons()[row]->GetValue() != value; ++turn) {
            const XPoint &point = CAttrSpecifier::kRowPoints[row];
            Click(XPoint(340, point.y + 10));
            host_.Advance(400); // the flip
        }
        ASSERT_EQ(picker->GetButtons()[row]->GetValue(), value);
    }
    // Opens the first found clue of the mystery on the board.
    void OpenFirstClue() {
        CCMystery *mystery = Clue()->GetMystery();
        ASSERT_NE(mystery, nullptr);
        ASSERT_FALSE(mystery->GetFoundClues().empty());
        auto *clue = dynamic_cast<::Clue *>(mystery->GetFoundClues().front().clue.get());
        ASSERT_NE(clue, nullptr);
        // The clues show once the greeting before them has been heard.
        ASSERT_TRUE(AdvanceUntil(
            [clue] { return clue->GetButton()->GetState() == FWButton::kNormal; }, 10000));
        ClickOn(clue->GetButton());
        ASSERT_TRUE(AdvanceUntil([] { return Picker() != nullptr; }, 5000));
        host_.Advance(500);
    }
    void Search() {
        ClickOn(Picker()->GetSearchButton());
        ASSERT_TRUE(AdvanceUntil(
            [] { return Results() != nullptr && Results()->GetMatchCount() > 0; }, 5000));
        host_.Advance(500);
    }
    // Searches the mystery's full answer, clicks just below its dot on the map, and submits.
    void SolveByTheMap(const char *dotsFrame, const char *walkFrame) {
        CCMystery *mystery = Clue()->GetMystery();
        const auto &attributes = mystery->GetAnswerAttributes();
        for (size_t row = 0; row < attributes.size(); ++row) {
            SetRow(row, mystery->GetAnswerValues()[row]);
        }
        Search();
        CCSearchResultsDisplay *results = Results();
        ASSERT_EQ(results->GetMatchCount(), 1);
        Frame(dotsFrame);
        const XPoint marker = results->GetMap()->GetMarker()->GetPosition();
        Click(marker + XPoint(1, 5)); // two cells below the dot, clear of the marker
        ASSERT_TRUE(results->GetMap()->GetGrid()->IsWalking());
        host_.Advance(30);
        Frame(walkFrame);
        ASSERT_TRUE(AdvanceUntil([&] { return !results->GetMap()->GetGrid()->IsWalking(); }, 3000));
        EXPECT_EQ(results->GetMap()->GetGrid()->GetLastFind(),
                  marker - CCResultsMap::kOrigin + XPoint(1, 1));
        ClickOn(results->GetSubmitButton());
    }

    std::vector<std::vector<uint8_t>> frames_;
};

// A child new to Clue Central, with no clue won yet: the greeting tells what to do while the
// case file shows, and the case file says it in words.
TEST_F(ClueWalkTest, ANewDetectiveReadsOnTheCaseFileHowToWinClues) {
    CreateKidTracker(1);
    SignIn("Noah");
    CAdultPrefs().SetLastUser(XString("Noah"));
    Launch();
    Click({320, 240});
    host_.ScriptModal([this] { Key(13); });
    ASSERT_TRUE(AdvanceUntil([] { return gIslandSignedIn != 0; }));
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kClueModule; }));
    ASSERT_TRUE(AdvanceUntil(
        [] {
            return Clue()->GetMystery() != nullptr &&
                   Clue()->GetMystery()->GetPicture()->GetSpriteID() == 750001;
        },
        30000));
    host_.Advance(500);
    Frame("00-new-case-file");
    EXPECT_TRUE(Clue()->GetMystery()->GetFoundClues().empty());
    // The greeting over, the board without clues still says how to begin.
    ASSERT_TRUE(
        AdvanceUntil([] { return Clue()->GetMystery()->GetPicture()->GetSpriteID() == 0; }, 30000));
    host_.Advance(500);
    Frame("00-new-board");
}

// A child the island knows, new to Clue Central, comes in through its sign rather than at the
// end of the island's introduction: the case file stands drawn over the office while the
// greeting speaks, as it does on the other way in.
TEST_F(ClueWalkTest, ANewDetectiveComingInThroughTheSignSeesTheCaseFile) {
    ASSERT_NO_FATAL_FAILURE(SignInOnTheIsland());
    auto *island = dynamic_cast<NavPane *>(GetCurrentPane());
    ASSERT_NE(island, nullptr);
    HotButton *sign = island->GetLocationButton();
    ASSERT_NE(sign, nullptr);
    ASSERT_EQ(sign->GetCommand(), NavPane::kGoClue);
    ClickOn(sign);
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kClueModule; }, 5000));
    ASSERT_TRUE(AdvanceUntil(
        [] {
            return Clue()->GetMystery() != nullptr &&
                   Clue()->GetMystery()->GetPicture()->GetSpriteID() == 750001;
        },
        30000));
    host_.Advance(500);
    ASSERT_EQ(Clue()->GetMystery()->GetPicture()->GetSpriteID(), 750001)
        << "the greeting still speaks";
    Frame("00-sign-case-file");
    // The case file's top edge, in its own ink, all the way across where it stands.
    const std::vector<uint8_t> &shown = frames_.back();
    const int32_t width = platform::PaletteDisplay::Instance().GetSurface().width;
    const uint8_t edge = shown[89 * width + 87];
    EXPECT_NE(edge, shown[70 * width + 40]) << "the office's panel";
    for (int32_t x = 87; x < 387; ++x) {
        ASSERT_EQ(shown[89 * width + x], edge) << x;
    }
}

TEST_F(ClueWalkTest, AWalkThroughClueCentralLeavesItsFramesAsPictures) {
    ASSERT_NO_FATAL_FAILURE(EnterClueCentral());
    ASSERT_NE(Clue(), nullptr);
    ASSERT_NE(Clue()->GetMystery(), nullptr);
    EXPECT_EQ(Clue()->GetMystery()->GetNumber(), 0);
    Frame("01-clues");

    OpenFirstClue();
    Frame("02-picker");

    // Part of the answer: its first condition only.
    CCMystery *mystery = Clue()->GetMystery();
    SetRow(0, mystery->GetAnswerValues()[0]);
    Search();
    EXPECT_GT(Results()->GetMatchCount(), 1);
    Frame("03-part-search");

    // The first of those is not the answer: a wrong submit and its hint.
    const int16_t wrongBefore =
        GetUserPrefs().GetShortPref(kSelectionSection, kWrongGuessesKey, 0, INT16_MIN, INT16_MAX);
    ClickOn(Results()->GetSubmitButton());
    host_.Advance(200);
    EXPECT_EQ(
        GetUserPrefs().GetShortPref(kSelectionSection, kWrongGuessesKey, 0, INT16_MIN, INT16_MAX),
        wrongBefore + 1);
    Frame("04-hint");

    SolveByTheMap("05-dots", "06-map-walk");
    // The stamp shows while the cheer and the mystery's ending play.
    ASSERT_TRUE(AdvanceUntil(
        [] { return Results() != nullptr && Results()->GetStamp() != nullptr; }, 5000));
    Frame("07-stamp");
    EXPECT_EQ(CCMystery::ReadStateLog()[0], 'C');

    // The boat brings the second mystery.
    ASSERT_TRUE(AdvanceUntil(
        [] { return Clue()->GetMystery() != nullptr && Clue()->GetMystery()->GetNumber() == 1; },
        20000));
    host_.Advance(1000);
    Frame("08-second-mystery");
    OpenFirstClue();
    SolveByTheMap("09-second-dots", "10-second-walk");
    host_.Advance(100);
    EXPECT_EQ(CCMystery::ReadStateLog()[1], 'C');
    ASSERT_TRUE(AdvanceUntil(
        [] { return Clue()->GetMystery() != nullptr && Clue()->GetMystery()->GetNumber() == 2; },
        20000));

    // The mystery map, with the two solved flags; Cancel closes it.
    ClickOn(Clue()->GetGrowSlideButton());
    auto *slide = dynamic_cast<GrossClues *>(Clue()->GetSlideHolder().Get());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->GetSolvedMask(), 0b11u);
    host_.Advance(200);
    Frame("11-mystery-map");
    ClickOn(slide->GetCancelButton());
    ASSERT_TRUE(AdvanceUntil([] { return Clue()->GetSlideHolder().Get() == nullptr; }, 3000));

    // Back to the island.
    ClickOn(Clue()->GetExitButton());
    ASSERT_TRUE(AdvanceUntil([] { return Current() == FFarwindApp::kIslandModule; }, 10000));
    host_.Advance(500);
    Frame("12-island");

    EXPECT_TRUE(host_.GetMessageBoxes().empty()) << host_.GetMessageBoxes().front();
    // Each step shows something new, but the hint, which is only heard.
    ASSERT_EQ(frames_.size(), 12u);
    for (size_t a = 0; a + 1 < frames_.size(); ++a) {
        if (a != 2) {
            EXPECT_NE(frames_[a], frames_[a + 1]) << a << " and " << a + 1;
        }
    }
}

TEST_F(ClueWalkTest, TheControlsOfEachStageFitTheScreenAndEachOther) {
    ASSERT_NO_FATAL_FAILURE(EnterClueCentral());
    // Where the pane's own layout puts one control on another.
    const std::vector<testsupport::AllowedOverlap> placed = {
        {"clue counter", "button GrwS",
         "the counter is 32 high at y = 368, the map button starts at y = 399; the counter's "
         "last row is left clear"},
    };
    const auto check = [&](const char *stage) {
        for (const std::string &fault : testsupport::LayoutFaults(Controls(), placed)) {
            ADD_FAILURE() << stage << ": " << fault;
        }
    };
    check("the clues");
    OpenFirstClue();
    check("the picker");
    SetRow(0, Clue()->GetMystery()->GetAnswerValues()[0]);
    Search();
    check("the results");
    LeaveForTheIsland();
}

// A new child rests the mouse on the map button: its tip shows, and its last line ("... on the
// map") keeps the tail of its p inside the box. The screen is kept as "13-map-tip".
TEST_F(ClueWalkTest, TheMapTipReadsWholeForANewChild) {
    ASSERT_NO_FATAL_FAILURE(EnterClueCentral());
    CToolTipManager *tips = Clue()->GetToolTips();
    ASSERT_NE(tips, nullptr);
    const XPoint map = Centre(Clue()->GetGrowSlideButton());
    host_.SetMousePosition(map.x + 4, map.y + 4);
    host_.Advance(400);
    host_.SetMousePosition(map.x, map.y);
    host_.Advance(1500);
    ASSERT_TRUE(tips->IsShown());
    CTTTextBox *box = tips->GetTipBox();
    const std::string text = CTextBuffer(tips->GetCurrentTip()->textId).ToXString().CStr();
    EXPECT_NE(text.find("on the map"), std::string::npos) << text;
    const CTextLineDesc *last = box->GetLines().Last();
    ASSERT_NE(last, nullptr);
    EXPECT_LT(last->baseline + last->descent, box->GetTextRect().bottom)
        << "the last line's tails are cut";
    EXPECT_LT(box->GetTextRect().bottom, box->GetBoxBounds().Height());
    XRect shown;
    box->GetBounds(shown);
    EXPECT_TRUE(XRect(0, 0, 640, 480).Contains(shown));
    Frame("13-map-tip");
    LeaveForTheIsland();
}

TEST_F(ClueWalkTest, EveryTipNamesTheControlItIsShownFor) {
    ASSERT_NO_FATAL_FAILURE(EnterClueCentral());
    OpenFirstClue();
    SetRow(0, Clue()->GetMystery()->GetAnswerValues()[0]);
    Search();
    // The word (or the thing pictured) that each button shows, by its command; a clue's button
    // shows its kind.
    const std::map<std::string, std::string> shows = {
        {"20000", "exit"}, {"RvwC", "review"},   {"GrwS", "map"},    {"tour", "tour"},
        {"sclf", "next"},  {"scrg", "previous"}, {"qnSu", "submit"}, {"Srch", "search"},
    };
    const char *kinds[] = {"picture", "text", "sound"};
    CToolTipManager *tips = Clue()->GetToolTips();
    ASSERT_NE(tips, nullptr);
    size_t seen = 0;
    XAnimationLayer *layer = Clue()->GetAnimationLayer();
    for (int32_t i = 0; i < layer->GetAnimationCount(); ++i) {
        auto *button = dynamic_cast<FWButton *>(layer->GetAnimationByIndex(i));
        if (button == nullptr || !button->IsVisible()) {
            continue;
        }
        // A clue's tip is the rectangle of its button; a dimmed button's tip is off, but kept.
        const CToolTipRecord *tip = tips->GetTipOf(button);
        tip = tip != nullptr ? tip : tips->FindTipAt(Centre(button));
        ASSERT_NE(tip, nullptr) << CommandName(button->GetCommand());
        std::string word;
        if (auto *clue = dynamic_cast<::Clue *>(button->GetTarget())) {
            word = kinds[clue->GetKind()];
        } else {
            ASSERT_EQ(shows.count(CommandName(button->GetCommand())), 1u)
                << CommandName(button->GetCommand());
            word = shows.at(CommandName(button->GetCommand()));
        }
        std::string text = CTextBuffer(tip->textId).ToXString().CStr();
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_NE(text.find(word), std::string::npos)
            << "the tip " << tip->textId << " \"" << text << "\" of "
            << CommandName(button->GetCommand());
        ++seen;
    }
    // Exit, review, map, tour, three clues, next, previous, search and submit.
    EXPECT_GE(seen, 11u);
    LeaveForTheIsland();
}

} // namespace
