// Clue Central's part of the sample archive: every resource the activity reads is there, and
// the mysteries, the population, the names and the colours fit together as the activity
// expects (each mystery's full answer names exactly one person, every value has a name, the
// walk's and the search's colours are where they are looked for).

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/CluePane.h"
#include "activities/cluecentral/CluePaneLayout.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/clues/GrossClues.h"
#include "activities/cluecentral/map/CCResultsMap.h"
#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/mystery/MysteryDefinition.h"
#include "activities/cluecentral/search/CAttrSpecifier.h"
#include "activities/cluecentral/search/CCAnswer.h"
#include "activities/cluecentral/search/CCAttrButton.h"
#include "activities/cluecentral/search/CCSearchResultsDisplay.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XLockable.h"
#include "framework/display/XSequence.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSpriteRef.h"
#include "framework/media/ZRaster.h"
#include "game/TMediaSequence.h"
#include "tests/support/IconContrast.h"
#include "tools/poplib/PopulationWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPal = MakeFourCharCode("PAL ");
constexpr int32_t kRecords = 3125;
// Values the attributes 1 to 13 take in the population.
constexpr int32_t kValueCounts[13] = {4, 5, 4, 3, 5, 4, 6, 4, 3, 5, 4, 4, 5};

class ClueSampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        fetcher_ = new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str())));
        AddResourceFetcher(fetcher_);
    }
    void TearDown() override {
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
    }
    static bool Has(uint32_t type, int32_t id) { return FindResourceInChain(type, id) != 0; }
    std::vector<uint8_t> Bytes(uint32_t type, int32_t id) {
        const SOrbEntry *entry = nullptr;
        for (int32_t i = 0; i < fetcher_->GetEntryCount(); ++i) {
            if (fetcher_->GetEntryAt(i).type == type && fetcher_->GetEntryAt(i).id == id) {
                entry = &fetcher_->GetEntryAt(i);
            }
        }
        if (entry == nullptr) {
            return {};
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(entry->size));
        fetcher_->LoadResource(type, id, bytes.data());
        return bytes;
    }
    static std::vector<MysteryDefinition> Mysteries() {
        std::vector<MysteryDefinition> mysteries;
        for (int32_t n = 0; n < 14; ++n) {
            if (auto mystery = MysteryDefinition::Load(CCMystery::BaseId(n))) {
                mysteries.push_back(*mystery);
            }
        }
        return mysteries;
    }

    XOrbFetcher *fetcher_ = nullptr;
};

TEST_F(ClueSampleDataTest, EveryResourceClueCentralReadsIsThere) {
    std::vector<std::string> missing;
    const auto need = [&](uint32_t type, int32_t id) {
        if (!Has(type, id)) {
            missing.push_back(FourCharCodeToText(type) + " " + std::to_string(id));
        }
    };
    need(kPal, 700000);
    need(CCDatabase::kResourceType, CCDatabase::kResourceId);
    for (int32_t n = 0; n < 14; ++n) {
        need(MysteryDefinition::kResourceType, CCMystery::BaseId(n));
    }
    for (int32_t id = 760000; id <= 760014; ++id) {
        need(CCAttrNames::kResourceType, id);
    }
    need(CCAttrNames::kResourceType, CCAttrNames::kAttributeNamesId);
    // The stage backgrounds, the pane's buttons, the results panel and its parts.
    for (int32_t id : {700000, 700098, 700099, 700100, 700019, 700039, 700038, 700021, 700037,
                       700058, 700059, 700026, 700055, 700040, 700002, 700003, 700050, 700004,
                       700005, 700051, 700052, 700053, 700054, 735000, 735002}) {
        need(kPcxImageType, id);
    }
    // The mystery map: face, Cancel, OK, selector, bar, title strip and the flags.
    for (int32_t id = GrossClues::kLayout.dialogId; id <= GrossClues::kLayout.dialogId + 7; ++id) {
        need(kPcxImageType, id);
    }
    need(kPcxImageType, GrossClues::kLayout.barSprite);
    need(kPcxImageType, GrossClues::kLayout.titleStrip);
    for (int32_t id = GrossClues::kFirstFlag; id < GrossClues::kFirstFlag + 28; ++id) {
        need(kPcxImageType, id);
    }
    // The clue counter, the picker, the clue buttons and slots, the review button.
    for (int32_t id : {700007, 700017, 700018, 888888, 700006, 700057, 700020, 700033,
                       700027, 700028, 700056, 700009, 700010, 700159, 700013, 700014,
                       700163, 700011, 700012, 700161, 700015, 700016, 700024, 700025}) {
        need(kPcxImageType, id);
    }
    for (int32_t font : {700029, 700030, 700034, 700035, 700036}) {
        need(kTextType, font);
        need(kPcxImageType, font);
    }
    // The tool tips and the picker's all entry.
    for (int32_t id : {740001, 740003, 740004, 740005, 740006, 740007, 740008, 740009, 740010,
                       740011, 891001, 740101}) {
        need(kTextType, id);
    }
    // Each mystery's picture and clues: a picture or a text clue is a picture, a sound clue a
    // sequence with its transcript.
    for (int32_t n = 0; n < 14; ++n) {
        need(kPcxImageType, CCMystery::BaseId(n) + 1);
        const auto mystery = MysteryDefinition::Load(CCMystery::BaseId(n));
        if (!mystery) {
            continue;
        }
        for (const MysteryDefinition::ClueEntry &clue : mystery->clues) {
            const auto id = static_cast<int32_t>(clue.resourceId);
            if (clue.kind == 2) {
                need(kMediaSequenceType, id);
                need(kSequenceType, id);
                need(kTextType, id);
            } else {
                need(kPcxImageType, id);
            }
        }
    }
    // Every portrait part a record can name.
    for (int32_t id = 705000; id <= 705063; ++id) {
        need(kPcxImageType, id);
    }
    // Each mystery's introductions, short and long, and its ending.
    for (int32_t n = 0; n < 14; ++n) {
        for (int32_t offset : {2, 10002, 20}) {
            need(kMediaSequenceType, CCMystery::BaseId(n) + offset);
        }
    }
    // The pane's, the picker's and the results' sequences: greetings, hints, arrivals, the
    // tour's talk, the finale.
    for (int32_t id : {CluePane::kOpening,
                       CluePane::kHintSolved,
                       CluePane::kQuietLoop,
                       CluePane::kHello,
                       CluePane::kNewUserWelcome,
                       CluePane::kPromptClues,
                       CluePane::kWelcomeBack,
                       CluePane::kOneClueBack,
                       CluePane::kCluesBack,
                       CluePane::kManyAwarded,
                       CluePane::kAwarded,
                       CluePane::kOneAwarded,
                       CluePane::kFinale,
                       CluePane::kTourTalk,
                       CCIdleTimer::kFirstHint,
                       CCIdleTimer::kSecondHint,
                       720041,
                       720042,
                       720043,
                       720115,
                       720300,
                       CAttrSpecifier::kIntro,
                       CCSearchResultsDisplay::kIntro,
                       CCSearchResultsDisplay::kNoMatch,
                       CCAnswer::kCorrect,
                       CCAnswer::kHintNoneRight,
                       CCAnswer::kHintOneRight,
                       CCAnswer::kHintSomeRight,
                       CCAnswer::kHintAllClues,
                       CCAnswer::kHintMoreClues}) {
        need(kMediaSequenceType, id);
    }
    // The animations: a sound clue's introduction, the boat, the office's idle animations.
    for (int32_t id :
         {CCSoundClue::kIntroAnim, CluePane::kBoatAnim, 830063, 830062, 830069, 830041}) {
        need(kSequenceType, id);
    }
    // The buttons' and the flip's sounds.
    for (int32_t id = 730000; id <= 730011; ++id) {
        need(kWaveSoundType, id);
    }
    // The tour's picture; a sound clue's picture and its text and play buttons.
    for (int32_t id : {700103, 700041, 700042, 700043, 700044, 700045, 700046, 700047}) {
        need(kPcxImageType, id);
    }
    // The pane's other buttons' sounds, shared with the other activities.
    for (int32_t id = 870000; id <= 870005; ++id) {
        need(kWaveSoundType, id);
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// The pane lights the clues, the picker's rows or the answer's rows on the cues of the voices
// that talk of them: each light is put out again before its voice ends, or it stays lit.
TEST_F(ClueSampleDataTest, TheVoicesPutOutEveryLightTheyCue) {
    struct Case {
        int32_t id;
        std::vector<int32_t> cues;
    };
    const std::vector<Case> cases = {
        {CluePane::kPromptClues, {721000, 721001, 721006, 721007}},
        {720042, {721002, 721003}},
        {CCAnswer::kHintNoneRight, {720089, 720094}},
        {CCAnswer::kHintOneRight, {720089, 720094}},
        {CCAnswer::kHintSomeRight, {720089, 720094}},
        {CCAnswer::kHintAllClues, {720090, 720095}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(Has(kMediaSequenceType, c.id));
        ASSERT_TRUE(Has(kSequenceType, c.id));
        XSequence sequence(kSequenceType, c.id, 0);
        std::vector<int32_t> cues;
        for (int32_t frame = 0; frame < sequence.GetFrameCount(); ++frame) {
            if (sequence.GetFrameCue(frame) != 0) {
                cues.push_back(sequence.GetFrameCue(frame));
            }
        }
        EXPECT_EQ(cues, c.cues);
    }
}

TEST_F(ClueSampleDataTest, EachMysteryAsksWhatThePickerAndTheResultsCanShow) {
    const std::vector<MysteryDefinition> mysteries = Mysteries();
    ASSERT_EQ(mysteries.size(), 14u);
    const std::vector<XString> attributeNames = CCAttrNames::LoadAttributeNames();
    for (size_t n = 0; n < mysteries.size(); ++n) {
        SCOPED_TRACE("mystery " + std::to_string(n));
        const MysteryDefinition &m = mysteries[n];
        EXPECT_GT(m.title.GetLength(), 0);
        EXPECT_GE(m.answerAttributes.size(), 3u);
        EXPECT_LE(m.answerAttributes.size(), 5u);
        for (size_t c = 0; c < m.answerAttributes.size(); ++c) {
            const std::vector<int32_t> &offered = m.offeredValues[c];
            EXPECT_EQ(offered.size(), 3u);
            EXPECT_NE(std::find(offered.begin(), offered.end(), m.answerValues[c]), offered.end());
        }
        EXPECT_GE(m.clues.size(), 1u);
        EXPECT_LE(m.clues.size(), 8u);
        std::set<int32_t> kinds;
        for (const MysteryDefinition::ClueEntry &clue : m.clues) {
            kinds.insert(clue.kind);
        }
        EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2}));
        const size_t rows = m.answerAttributes.size() + m.shownAttributes.size();
        // Rows stack 15 pixels apart from y = 379: a seventh would end below the screen.
        EXPECT_EQ(rows, 6u);
        std::vector<int32_t> all = m.answerAttributes;
        all.insert(all.end(), m.shownAttributes.begin(), m.shownAttributes.end());
        for (int32_t attribute : all) {
            EXPECT_NE(CCAttrNames::Entry(attributeNames, attribute), nullptr) << attribute;
        }
    }
}

// The mysteries grow: each asks for at least as many conditions as the one before it, the last
// for more than the first, and each has a clue for every condition, so that the child can
// find out the whole answer.
TEST_F(ClueSampleDataTest, MysteriesAskForMoreConditionsOneAfterAnother) {
    const std::vector<MysteryDefinition> mysteries = Mysteries();
    ASSERT_EQ(mysteries.size(), 14u);
    for (size_t n = 0; n < mysteries.size(); ++n) {
        SCOPED_TRACE("mystery " + std::to_string(n));
        const size_t conditions = mysteries[n].answerAttributes.size();
        EXPECT_GE(mysteries[n].clues.size(), conditions);
        if (n > 0) {
            EXPECT_GE(conditions, mysteries[n - 1].answerAttributes.size());
        }
    }
    EXPECT_GT(mysteries.back().answerAttributes.size(), mysteries.front().answerAttributes.size());
}

TEST_F(ClueSampleDataTest, ThePopulationFitsItsNamesAndEachAnswerNamesOnePerson) {
    const std::vector<uint8_t> data = Bytes(CCDatabase::kResourceType, CCDatabase::kResourceId);
    ASSERT_FALSE(data.empty());
    std::vector<size_t> starts;
    for (size_t at = 0; at + population::kFixedBytes <= data.size();) {
        starts.push_back(at);
        const size_t field = data[at + 24];
        ASSERT_LE(at + population::kFixedBytes + field, data.size());
        ASSERT_NE(std::find(data.begin() + static_cast<ptrdiff_t>(at + 25),
                            data.begin() + static_cast<ptrdiff_t>(at + 25 + field), 0),
                  data.begin() + static_cast<ptrdiff_t>(at + 25 + field))
            << "a name closed within its field";
        at += population::kFixedBytes + field;
        if (at == data.size()) {
            break;
        }
    }
    ASSERT_EQ(starts.size(), static_cast<size_t>(kRecords));
    const std::set<size_t> startSet(starts.begin(), starts.end());

    std::vector<size_t> valueNames(16, 0);
    for (int32_t attribute = 1; attribute <= 15; ++attribute) {
        valueNames[static_cast<size_t>(attribute)] = CCAttrNames::LoadValueNames(attribute).size();
    }
    EXPECT_EQ(valueNames[14], 8u) << "the eight categories";
    EXPECT_EQ(valueNames[15], 6u) << "the six best friends";
    EXPECT_GE(CCAttrNames::LoadAttributeNames().size(), 15u);

    for (size_t r = 0; r < starts.size(); ++r) {
        const uint8_t *record = data.data() + starts[r];
        SCOPED_TRACE("record " + std::to_string(r + 1));
        ASSERT_EQ(record[0] << 8 | record[1], static_cast<int>(r + 1));
        EXPECT_TRUE(record[2] >= 1 && record[2] <= 5);
        EXPECT_TRUE(record[3] >= 1 && record[3] <= 8);
        EXPECT_TRUE(record[4] >= 1 && record[4] <= 5);
        EXPECT_TRUE(record[5] >= 1 && record[5] <= 41);
        EXPECT_TRUE(record[6] >= 1 && record[6] <= 5);
        for (int32_t a = 1; a <= 13; ++a) {
            const int32_t value = record[6 + a];
            EXPECT_TRUE(value >= 1 && value <= kValueCounts[a - 1]) << a;
            EXPECT_LE(static_cast<size_t>(value), valueNames[static_cast<size_t>(a)]) << a;
        }
        const uint32_t friendCode = static_cast<uint32_t>(record[20]) << 24 |
                                    static_cast<uint32_t>(record[21]) << 16 |
                                    static_cast<uint32_t>(record[22]) << 8 | record[23];
        EXPECT_TRUE(startSet.contains(friendCode)) << friendCode;
    }
    for (uint32_t code : population::kSuspectCodes) {
        EXPECT_TRUE(startSet.contains(code)) << code;
        EXPECT_NE(CCMystery::BestFriendCode(
                      static_cast<int32_t>(std::find(population::kSuspectCodes.begin(),
                                                     population::kSuspectCodes.end(), code) -
                                           population::kSuspectCodes.begin() + 1)),
                  0u);
    }

    // Each mystery's full answer, as the picker searches for it, finds one person.
    for (const MysteryDefinition &m : Mysteries()) {
        std::vector<int32_t> criteria;
        for (size_t c = 0; c < m.answerAttributes.size(); ++c) {
            criteria.push_back(m.answerAttributes[c]);
            criteria.push_back(m.answerValues[c]);
        }
        int32_t matches = 0;
        for (size_t start : starts) {
            matches +=
                CCDatabase::RecordMatches(
                    std::span<const uint8_t>(data.data() + start, data.size() - start), criteria)
                    ? 1
                    : 0;
        }
        EXPECT_EQ(matches, 1) << m.title.CStr();
    }
}

TEST_F(ClueSampleDataTest, TheColoursAreWhereTheActivityLooksForThem) {
    // The resource as written (layout 1: an 18-byte header, then red, green, blue).
    const std::vector<uint8_t> bytes = Bytes(kPal, 700000);
    ASSERT_EQ(bytes.size(), 18u + 3 * 256);
    ASSERT_EQ(bytes[6] | bytes[7] << 8, 1);
    // Each entry as the screen shows it: the game lifts 10-235 by its default gamma, and the
    // nearest-colour searches of the activity run on those colours.
    const auto entry = [&](int32_t i) {
        const size_t at = 18 + 3 * static_cast<size_t>(i);
        XRGBColor colour(bytes[at], bytes[at + 1], bytes[at + 2]);
        if (i >= 10 && i <= 235) {
            colour.GammaCorrect(CAdultPrefs::kDefaultGamma);
        }
        return colour;
    };
    // The colours come back from the gamma to a step or two.
    const auto indexOf = [&](XRGBColor colour) {
        for (int32_t i = 10; i < 256; ++i) {
            const XRGBColor c = entry(i);
            if (std::abs(c.GetRed() - colour.GetRed()) <= 3 &&
                std::abs(c.GetGreen() - colour.GetGreen()) <= 3 &&
                std::abs(c.GetBlue() - colour.GetBlue()) <= 3) {
                return i;
            }
        }
        return -1;
    };
    const int32_t dot = indexOf(XRGBColor(8, 248, 35));
    const int32_t edge = indexOf(XRGBColor(4, 124, 17));
    ASSERT_GE(dot, 10);
    ASSERT_GE(edge, 10);
    const auto packed = [&](int32_t i) {
        const XRGBColor c = entry(i);
        return static_cast<uint32_t>(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue());
    };
    std::set<uint32_t> trail;
    for (int32_t i : {18, 19, 20, 126, dot, edge}) {
        trail.insert(packed(i));
    }
    EXPECT_EQ(trail.size(), 6u) << "the walk's colours, the dot and its edge all differ";
    for (const XRGBColor &type :
         {XRGBColor(255, 255, 255), XRGBColor(0, 0, 0), XRGBColor(255, 0, 0), XRGBColor(0, 255, 0),
          XRGBColor(0, 0, 255), XRGBColor(247, 132, 255), XRGBColor(155, 24, 218),
          XRGBColor(128, 128, 128)}) {
        EXPECT_GE(indexOf(type), 10);
    }
    const auto near = [&](XRGBColor wanted) {
        for (int32_t i = 10; i < 256; ++i) {
            const XRGBColor c = entry(i);
            const int32_t distance = std::abs(c.GetRed() - wanted.GetRed()) +
                                     std::abs(c.GetGreen() - wanted.GetGreen()) +
                                     std::abs(c.GetBlue() - wanted.GetBlue());
            if (distance <= 12) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(near(XRGBColor(0, 0, 0)));
    EXPECT_TRUE(near(XRGBColor(255, 255, 100)));

    // The map holds no dot: a search's dots are the only pixels of that colour on it.
    XPixelMap map(CCResultsMap::kPicture);
    ASSERT_EQ(map.GetSize(), XSize(200, 64));
    XLocker lock(map);
    const ZRaster raster = ZRaster::Of(map.GetPixelRows());
    for (int32_t y = 0; y < raster.height; ++y) {
        for (int32_t x = 0; x < raster.width; ++x) {
            const uint8_t pixel = *raster.Pixel(x, y);
            ASSERT_NE(pixel, dot) << x << "," << y;
            ASSERT_NE(pixel, 0) << "the whole map takes presses";
        }
    }
}

// An open sound clue's picture: the loudspeaker and its word keep two pixels of the face clear
// of the picture's frame and of the text and play buttons the clue lays over its lower part.
TEST_F(ClueSampleDataTest, TheSoundCluesSpeakerAndWordStandClearOfItsFrameAndButtons) {
    XPixelMap picture(CCSoundClue::kPictureSprite);
    XLocker lock(picture);
    const ZRaster raster = ZRaster::Of(picture.GetPixelRows());
    // Inside the one-pixel frame, everything but the face is the speaker or its word.
    const uint8_t face = *raster.Pixel(1, 1);
    constexpr int32_t kClear = 2;
    std::vector<XRect> keepOut;
    for (const XPoint place : {CCSoundClue::kTextButtonPlace, CCSoundClue::kPlayButtonPlace}) {
        const XPoint at = place - CCSoundClue::kPicturePlace;
        XRect button(at, XPixelMap(700042).GetSize());
        button.Inset(-kClear, -kClear);
        keepOut.push_back(button);
    }
    const XRect inside(1 + kClear, 1 + kClear, raster.width - 1 - kClear,
                       raster.height - 1 - kClear);
    std::string offenders;
    int32_t drawn = 0;
    for (int32_t y = 1; y < raster.height - 1; ++y) {
        for (int32_t x = 1; x < raster.width - 1; ++x) {
            const uint8_t pixel = *raster.Pixel(x, y);
            if (pixel == face) {
                continue;
            }
            ++drawn;
            bool clear = inside.Contains(XPoint(x, y));
            for (const XRect &button : keepOut) {
                clear = clear && !button.Contains(XPoint(x, y));
            }
            if (!clear && offenders.size() < 200) {
                offenders += " " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_GT(drawn, 100) << "the speaker and its word";
    EXPECT_EQ(offenders, "") << "pixels too near the frame or a button:";
}

using testsupport::Contrast;

// The picker writes each row's attribute name and value in its fonts' ink straight on the
// office picture of the stages that show it: every colour under those words reads at 4.5:1.
TEST_F(ClueSampleDataTest, ThePickersWordsReadOnTheOfficeBehindThem) {
    // A font's ink: the colour its glyph sheet holds most, after the sheet's ground.
    const auto inkOf = [](int32_t font) {
        XPixelMap sheet(font);
        XLocker lock(sheet);
        const ZRaster raster = ZRaster::Of(sheet.GetPixelRows());
        const uint8_t ground = *raster.Pixel(0, 0);
        std::vector<int32_t> counts(256);
        for (int32_t y = 0; y < raster.height; ++y) {
            for (int32_t x = 0; x < raster.width; ++x) {
                ++counts[*raster.Pixel(x, y)];
            }
        }
        counts[ground] = 0;
        return static_cast<int32_t>(std::max_element(counts.begin(), counts.end()) -
                                    counts.begin());
    };
    // Words a line high; a name's box is 150 wide, a value's 126.
    constexpr int32_t kLine = 18;
    const struct {
        const char *words;
        int32_t font;
        XPoint offset;
        int32_t width;
    } texts[] = {{"name", CAttrSpecifier::kLabelFont, XPoint(-140, 7), 150},
                 {"value", CCAttrButton::kFont, XPoint(13, 7), CCAttrButton::kWidth}};
    for (const int32_t stage : {2, 3}) {
        const int32_t background = cluelayout::kStageBackgrounds[stage];
        XPixelMap picture(background);
        XLocker lock(picture);
        const ZRaster raster = ZRaster::Of(picture.GetPixelRows());
        for (const auto &text : texts) {
            const XRGBColor ink = testsupport::ShownColour(700000, inkOf(text.font));
            for (size_t row = 0; row < CAttrSpecifier::kRowPoints.size(); ++row) {
                const XPoint at = CAttrSpecifier::kRowPoints[row] + text.offset;
                std::vector<int32_t> counts(256);
                for (int32_t y = at.y; y < at.y + kLine; ++y) {
                    for (int32_t x = at.x; x < at.x + text.width; ++x) {
                        ++counts[*raster.Pixel(x, y)];
                    }
                }
                for (int32_t colour = 0; colour < 256; ++colour) {
                    if (counts[static_cast<size_t>(colour)] * 10 >= kLine * text.width) {
                        EXPECT_GE(Contrast(ink, testsupport::ShownColour(700000, colour)), 4.5)
                            << "picture " << background << ", row " << row + 1 << "'s "
                            << text.words << " on colour " << colour;
                    }
                }
            }
        }
    }
}

// The map reads as the island: its four districts stand side by side, 25 columns each, and
// everyone in a district lives there (Home), so a search lights where the people it finds
// live; each person is a dark cell that the walk leaves as it was, and a found one's dot
// stands out from everything on the map.
TEST_F(ClueSampleDataTest, TheMapShowsWhereThePeopleASearchFindsLive) {
    const std::vector<uint8_t> palette = Bytes(kPal, 700000);
    ASSERT_EQ(palette.size(), 18u + 3 * 256);
    const auto colour = [&](int32_t i) {
        const size_t at = 18 + 3 * static_cast<size_t>(i);
        return XRGBColor(palette[at], palette[at + 1], palette[at + 2]);
    };
    const XRGBColor dot(8, 248, 35);
    const int32_t passed = 126; // what the walk leaves in a cell

    XPixelMap map(CCResultsMap::kPicture);
    XLocker lock(map);
    const ZRaster raster = ZRaster::Of(map.GetPixelRows());
    std::vector<std::set<int32_t>> tints(4);
    for (int32_t y = 0; y < raster.height; ++y) {
        for (int32_t x = 0; x < raster.width; ++x) {
            const uint8_t pixel = *raster.Pixel(x, y);
            if (x % 2 == 1 && y % 2 == 1) {
                ASSERT_EQ(pixel, passed) << "the person at " << x << "," << y;
            } else {
                tints[static_cast<size_t>(x / 50)].insert(pixel);
            }
            EXPECT_GE(Contrast(dot, colour(pixel)), 3.0) << x << "," << y;
        }
    }
    std::set<int32_t> districtTints;
    for (const std::set<int32_t> &tint : tints) {
        ASSERT_EQ(tint.size(), 1u) << "one colour a district";
        districtTints.insert(*tint.begin());
    }
    EXPECT_EQ(districtTints.size(), 4u) << "each district in its own colour";

    // Home is attribute 11: record byte 17.
    const std::vector<uint8_t> data = Bytes(CCDatabase::kResourceType, CCDatabase::kResourceId);
    std::vector<std::set<int32_t>> homes(4);
    int32_t position = 0;
    for (size_t at = 0; at + population::kFixedBytes <= data.size(); ++position) {
        homes[static_cast<size_t>(position % 100 / 25)].insert(data[at + 7 + 10]);
        at += population::kFixedBytes + data[at + 24];
    }
    ASSERT_EQ(position, kRecords);
    std::set<int32_t> districtHomes;
    for (const std::set<int32_t> &home : homes) {
        ASSERT_EQ(home.size(), 1u) << "everyone in a district lives there";
        districtHomes.insert(*home.begin());
    }
    EXPECT_EQ(districtHomes, (std::set<int32_t>{1, 2, 3, 4}));
}

} // namespace
