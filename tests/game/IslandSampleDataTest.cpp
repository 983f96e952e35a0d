// The sample archive holds everything the island reads, each resource of the type the island
// asks for and readable by the game's own readers.

#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSequenceAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XResource.h"
#include "framework/media/XSprite.h"
#include "framework/media/XSpriteRef.h"
#include "framework/sound/CSimpleAdpcm.h"
#include "framework/sound/CSoundData.h"
#include "game/TMediaHost.h"
#include "game/TMediaSequence.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/SampleArchiveTest.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPcx = MakeFourCharCode("PCX ");
constexpr uint32_t kMsr = MakeFourCharCode("MSR ");
constexpr uint32_t kPal = MakeFourCharCode("PAL ");

std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Pictures the island names: title, background, frame, panorama, the location buttons, signs,
// exit, sign-in, stick and the map buttons.
std::vector<int32_t> IslandPictures() {
    std::vector<int32_t> ids = {200105, 200040, 200016, 200041, 200005, 200001, 200013,
                                200009, 200019, 200020, 200021, 200022, 200029, 200028,
                                200106, 200107, 200042, 200027, 200043, 200044, 200045};
    for (int32_t id : Range(200051, 200098)) {
        ids.push_back(id);
    }
    return ids;
}

std::vector<int32_t> IslandSequences() {
    std::vector<int32_t> ids = Range(210001, 210008);
    for (int32_t id : Range(210035, 210046)) {
        ids.push_back(id);
    }
    ids.insert(ids.end(), {210030, 210050, 210060});
    return ids;
}

// Sounds the island plays by id, as either kind of sound resource; the last two, the gull's cry
// and a new child's welcome, through its media sequences 200001 and 720021.
const std::vector<int32_t> kIslandSounds = {230000, 230001, 230002, 230003, 230004, 230005, 230008,
                                            820043, 820044, 820045, 720094, 720116, 200001, 720021};

class IslandSampleDataTest : public SampleArchiveTest {
protected:
    static bool HasSound(int32_t id) { return Has(kImaSoundType, id) || Has(kWaveSoundType, id); }
};

TEST_F(IslandSampleDataTest, EveryResourceTheIslandNamesIsThereWithItsType) {
    std::vector<std::string> missing;
    const auto need = [&](uint32_t type, int32_t id) { Need(missing, type, id); };
    need(kPal, 200000);
    need(kSpriteSetType, 200000);
    for (int32_t id : IslandPictures()) {
        need(kPcx, id);
    }
    for (int32_t id : IslandSequences()) {
        need(kSequenceType, id);
    }
    for (int32_t id : Range(291000, 291007)) {
        need(kTextType, id);
    }
    for (int32_t font : {200101, 900009, 900012}) {
        need(kTextType, font);
        need(kPcx, font);
    }
    // The sign-in dialog the island opens, and the word-light font of its spoken words.
    for (int32_t id : {200100, 800023, 800010}) {
        need(kPcx, id);
    }
    need(kTextType, 900018);
    need(kMsr, 200001);
    need(kMsr, 720021);
    // The side sound after a sign-in is looked for as 'IMA ' only.
    need(kImaSoundType, 820044);
    for (int32_t id : kIslandSounds) {
        if (!HasSound(id)) {
            missing.push_back("sound " + std::to_string(id));
        }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST_F(IslandSampleDataTest, ThePaletteHasTheColoursTheIslandLooksFor) {
    // The colours as stored: gamma 1 leaves them as they are, whatever another test set.
    SetGamma(1.0);
    const XColorTable colours(200000);
    SetGamma(0.0);
    const auto distance = [&](int32_t index, int r, int g, int b) {
        const XRGBColor c = colours.GetEntry(index);
        return (c.GetRed() - r) * (c.GetRed() - r) + (c.GetGreen() - g) * (c.GetGreen() - g) +
               (c.GetBlue() - b) * (c.GetBlue() - b);
    };
    const auto nearest = [&](int r, int g, int b) {
        int32_t best = 9;
        for (int32_t i = 9; i < 256; ++i) {
            if (distance(i, r, g, b) < distance(best, r, g, b)) {
                best = i;
            }
        }
        return best;
    };
    EXPECT_GT(nearest(0, 0, 0), 9);
    EXPECT_LT(distance(nearest(0, 0, 0), 0, 0, 0), 3 * 16 * 16);
    EXPECT_GT(nearest(255, 255, 100), 9);
    EXPECT_LT(distance(nearest(255, 255, 100), 255, 255, 100), 3 * 16 * 16);
    // The selection and word-light colours stand out from the grey around them.
    for (int32_t index : {249, 154}) {
        const XRGBColor c = colours.GetEntry(index);
        EXPECT_FALSE(c.GetRed() == c.GetGreen() && c.GetGreen() == c.GetBlue()) << index;
    }
}

TEST_F(IslandSampleDataTest, PicturesDecodeAtTheSizesTheScreenNeeds) {
    for (int32_t id : IslandPictures()) {
        XSprite sprite(id);
        sprite.Preload();
        EXPECT_GT(sprite.GetSize().width, 0) << id;
    }
    for (int32_t id : {200105, 200040, 200016}) {
        XSprite screen(id);
        EXPECT_EQ(screen.GetSize(), XSize(640, 480)) << id;
    }
    // The panorama slides one tile of 800 pixels per turn.
    EXPECT_EQ(XSprite(200041).GetSize().width, 800);
}

TEST_F(IslandSampleDataTest, SequencesReadAndEverythingTheyShowOrPlayExists) {
    for (int32_t id : IslandSequences()) {
        std::unique_ptr<XSequence> sequence;
        ASSERT_NO_THROW(sequence = std::make_unique<XSequence>(kSequenceType, id, 0)) << id;
        ASSERT_GT(sequence->GetFrameCount(), 0) << id;
        for (int32_t frame = 0; frame < sequence->GetFrameCount(); ++frame) {
            for (int32_t track = 0; track < sequence->GetTrackCount(); ++track) {
                const XSequenceCell cell = sequence->GetCell(frame, track);
                if (cell.changed != 0 && cell.spriteID != 0) {
                    EXPECT_TRUE(Has(kPcx, cell.spriteID)) << id << " shows " << cell.spriteID;
                }
            }
            for (int32_t slot = 0; slot < 2; ++slot) {
                const int32_t sound = sequence->GetFrameSound(frame, slot);
                if (sound != 0) {
                    EXPECT_TRUE(HasSound(sound)) << id << " plays " << sound;
                }
            }
        }
    }
}

// The introduction's last banner is held before the sequence ends on it, as long as the others
// show, so it does not flash by.
TEST_F(IslandSampleDataTest, TheIntroductionHoldsItsLastBanner) {
    const XSequence intro(kSequenceType, 210050, 0);
    const int32_t frames = intro.GetFrameCount();
    ASSERT_GE(frames, 2);
    const int32_t last = intro.GetCell(frames - 1, 0).spriteID;
    EXPECT_NE(last, 0);
    EXPECT_EQ(intro.GetCell(frames - 2, 0).spriteID, last);
}

// The island's name box is 18 rows high and draws its text on the font's ascent: the tallest
// letter and the deepest descender (the "y" of "Maya") must both fit.
TEST_F(IslandSampleDataTest, TheNameBoxFontFitsItsBox) {
    const CTextFont font(200101, 1, nullptr);
    EXPECT_GT(font.GetMaxDescent(), 0);
    EXPECT_LE(font.GetAscent() + 1 + font.GetMaxDescent(), 18);
}

TEST_F(IslandSampleDataTest, MediaSequencesReadOnThePanesHostAnimation) {
    for (int32_t id : {200001, 720021}) {
        auto host = std::make_unique<XSequenceAnimation>(nullptr, 4);
        TMediaHost media(host.get(), 0);
        std::unique_ptr<TMediaSequence> sequence;
        ASSERT_NO_THROW(sequence = ReadMediaSequence(id, 0, &media)) << id;
        EXPECT_GT(sequence->GetGroupCount(), 0) << id;
    }
}

TEST_F(IslandSampleDataTest, TheSignInChimeDecodesAsImaAdpcm) {
    XResource resource(kImaSoundType, 820044);
    const std::string bytes = [&] {
        XLocker lock(resource);
        return std::string(static_cast<const char *>(resource.GetData()),
                           static_cast<size_t>(resource.GetSize()));
    }();
    CSimpleAdpcm decoder;
    ASSERT_EQ(decoder.Decode(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr), 0);
    EXPECT_GT(decoder.GetOutputSize(), CSimpleAdpcm::kHeaderSize + 22050);
}

// The Rebus and Air Show save and open dialogs and grow slides, read as the activities read them.
TEST_F(IslandSampleDataTest, TheFileDialogsAndGrowSlidesOfBothActivitiesRead) {
    const auto size = [](int32_t id) {
        XSprite sprite(id);
        sprite.Preload();
        return sprite.GetSize();
    };
    for (int32_t base : {504040, 604040}) {
        for (int32_t id : Range(base, base + 7)) {
            EXPECT_GT(size(id).width, 0) << id;
        }
        EXPECT_EQ(size(base), XSize(340, 450));
        EXPECT_EQ(size(base + 5), XSize(340, 450));
        EXPECT_EQ(size(base + 6), XSize(4 * 40, 40)); // four frames
    }
    struct Slide {
        int32_t dialog;
        int32_t levels;
        int32_t bar;
        int32_t title;
        int32_t list;
    };
    for (const Slide &s :
         {Slide{500271, 12, 500346, 500347, 500349}, Slide{600313, 20, 600321, 600354, 600356}}) {
        for (int32_t id : Range(s.dialog, s.dialog + 7)) {
            EXPECT_GT(size(id).width, 0) << id;
        }
        EXPECT_EQ(size(s.dialog), XSize(640, 480));
        EXPECT_EQ(size(s.bar), XSize(13 * s.levels, 10));
        EXPECT_EQ(size(s.title), XSize(312, 20 * s.levels));
        EXPECT_EQ(size(s.list), size(s.list - 1)) << "list and highlight share a layout";
    }
    for (int32_t id : Range(870006, 870012)) {
        CSoundData sound(id);
        ASSERT_GT(sound.GetSize(), 44) << id;
        const auto *wave = reinterpret_cast<const char *>(sound.GetWave());
        EXPECT_EQ(std::string(wave, 4) + std::string(wave + 8, 4), "RIFFWAVE") << id;
    }
    for (int32_t id : {880100, 880101, 880103, 880104, 880105, 580109}) {
        const std::string text = CTextBuffer(id).ToXString().CStr();
        EXPECT_TRUE(text.rfind("Sorry", 0) == 0 || text.rfind("The challenge", 0) == 0)
            << id << ": " << text;
    }
}

} // namespace
