// Every bitmap font of the sample data, read from the built archive and drawn by the engine:
// the descenders of g j p q y reach below the baseline and the space draws nothing; a name in
// the island's name box keeps all its ink; and a tool tip, and a label, grown to their text keep
// the descenders of their last line.

#include "framework/core/XFileSpec.h"
#include "framework/core/XRect.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "tests/text/FontTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTTTextBox.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/CTextLineDesc.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace fonttest;

namespace {

// The ids of the font sources under the sample folder, activities' folders included.
std::vector<int32_t> SampleFontIds() {
    std::vector<int32_t> ids;
    for (const auto &entry :
         std::filesystem::recursive_directory_iterator(HARROW_SAMPLE_SOURCE_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ".FNT.txt") == 0) {
            ids.push_back(std::stoi(name));
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class SampleFontsTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        const std::string archive = std::string(HARROW_SAMPLE_DATA_DIR) + "/Harrowme.ORB";
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive.c_str()))));
    }
};

TEST_F(SampleFontsTest, EveryFontDrawsItsDescendersWholeAndItsSpaceBlank) {
    const std::vector<int32_t> ids = SampleFontIds();
    ASSERT_GE(ids.size(), 10u);
    for (const int32_t id : ids) {
        SCOPED_TRACE(id);
        CTextFont font(id, int16_t{1}, nullptr);
        constexpr int32_t kLeft = 4;
        const int32_t baseline = font.GetAscent() + 4;
        XPixelMap dest(XSize(400, baseline + font.GetMaxDescent() + 8));
        Clear(dest);
        font.SetDestination(&dest, XPoint());
        // Each letter alone, so its ink can be told apart.
        for (const char c : std::string("gjpqy")) {
            SCOPED_TRACE(std::string(1, c));
            Clear(dest);
            font.SetPen(kLeft, baseline);
            font.DrawText(CTextBuffer(std::string(1, c).c_str()), nullptr);
            int32_t lowest = -1;
            for (int32_t y = 0; y < dest.GetHeight(); ++y) {
                for (int32_t x = 0; x < dest.GetWidth(); ++x) {
                    if (PixelAt(dest, x, y) != 0) {
                        lowest = std::max(lowest, y);
                    }
                }
            }
            EXPECT_GE(lowest, baseline + 2) << "the descender is cut";
        }
        // "Ag" around a space: nothing between the A's ink and the g's, also when a pane sets
        // the space wider than its glyph (the Stadium's statement does).
        for (const int16_t widen : {0, 3}) {
            font.SetCharWidth(' ', static_cast<int16_t>(font.GetCharWidth(' ') + widen));
            Clear(dest);
            font.SetPen(kLeft, baseline);
            font.DrawText(CTextBuffer("A"), nullptr);
            const int32_t spaceFrom = font.GetPenX();
            font.DrawText(CTextBuffer(" "), nullptr);
            const int32_t spaceTo = font.GetPenX();
            EXPECT_GT(spaceTo, spaceFrom) << "the space has a width";
            font.DrawText(CTextBuffer("g"), nullptr);
            for (int32_t y = 0; y < dest.GetHeight(); ++y) {
                for (int32_t x = spaceFrom; x < spaceTo; ++x) {
                    EXPECT_EQ(PixelAt(dest, x, y), 0) << "ink in the space at " << x << ", " << y;
                }
            }
        }
        // Lines lie the face's own height apart: no taller than the face's ascent and descent
        // with a little room.
        EXPECT_LE(font.GetLineHeight(), font.GetPointSize() * 3 / 2 + 3);
    }
}

// The island's name box, built as the island builds it, draws a name with as much ink as the
// font draws it in free space: the descender of the "y" is not cut by the box's 18 rows.
class SampleNameBoxTest : public textmodtest::TextModuleScene {
protected:
    static constexpr XRect kNameBoxBounds{171, 6, 471, 24}; // the island's name box
    static constexpr int32_t kNameFont = 200101;            // and its font
    static constexpr uint8_t kNameAlignment = 20;           // centred, top
};

TEST_F(SampleNameBoxTest, TheIslandNameBoxDrawsEveryRowOfTheNamesInk) {
    OpenModule(XRect(0, 0, 640, 480));
    const auto ink = [](XPixelMap &map) {
        int32_t count = 0;
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                count += PixelAt(map, x, y) != 0 ? 1 : 0;
            }
        }
        return count;
    };
    for (const char *name : {"Maya", "Jo", "\xC9milie Quigley"}) {
        SCOPED_TRACE(name);
        CTextBox box(kNameBoxBounds, 0, CTextBuffer(name), kNameFont, kNameAlignment,
                     XRect(0, 0, 0, 0));
        box.SetFontNumber(static_cast<int16_t>(box.GetFontNumber() + 1));
        box.RedrawAll();
        ASSERT_NE(box.GetPixelMap(), nullptr);

        CTextFont font(kNameFont, int16_t{1}, nullptr);
        XPixelMap free(XSize(400, font.GetAscent() + font.GetMaxDescent() + 16));
        Clear(free);
        font.SetDestination(&free, XPoint());
        font.SetPen(4, font.GetAscent() + 8);
        font.DrawText(CTextBuffer(name), nullptr);
        EXPECT_GT(ink(free), 0);
        EXPECT_EQ(ink(*box.GetPixelMap()), ink(free));
    }
}

// A box grown to its text keeps every pixel of ink its lines draw in free space: the tips' box
// (a wrapping box with insets of 5, laid out by ShowTip) and a label. The last line of each
// holds g, p and y, whose tails hang lowest.
class SampleGrownBoxTest : public textmodtest::TextModuleScene {
protected:
    static constexpr int32_t kTipFont = 900009; // the tool tips' font
    static constexpr int32_t kMapTip = 740011;  // Clue Central's MAP tip
    static constexpr uint8_t kInk = 7;          // the tips' text colour here
    static int32_t Count(XPixelMap &map, uint8_t value) {
        int32_t count = 0;
        for (int32_t y = 0; y < map.GetHeight(); ++y) {
            for (int32_t x = 0; x < map.GetWidth(); ++x) {
                count += PixelAt(map, x, y) == value ? 1 : 0;
            }
        }
        return count;
    }
    // The ink of each laid-out line of the box drawn alone, in room enough: what the box must
    // show whole.
    static int32_t FreeInk(const CTextBox &box, int32_t fontId) {
        CTextFont font(fontId, int16_t{1}, nullptr);
        int32_t ink = 0;
        for (const CTextLineDesc *line = box.GetLines().First(); line != nullptr;
             line = CTextLineDescList::Next(line)) {
            XPixelMap free(XSize(400, font.GetAscent() + font.GetMaxDescent() + 16));
            Clear(free);
            font.SetDestination(&free, XPoint());
            font.SetPen(4, font.GetAscent() + 8);
            font.DrawRange(box.GetText(), line->firstIndex, line->count, nullptr, nullptr);
            font.SetDestination(nullptr, XPoint());
            for (int32_t y = 0; y < free.GetHeight(); ++y) {
                for (int32_t x = 0; x < free.GetWidth(); ++x) {
                    ink += PixelAt(free, x, y) != 0 ? 1 : 0;
                }
            }
        }
        return ink;
    }
    static std::string LastLine(const CTextBox &box) {
        const CTextLineDesc *last = box.GetLines().Last();
        const std::string text(box.GetText().GetChars(), box.GetText().GetLength());
        return last == nullptr ? std::string() : text.substr(last->firstIndex, last->count);
    }
};

TEST_F(SampleGrownBoxTest, ATipsLastLineKeepsItsDescendersInsideTheBox) {
    OpenModule(XRect(0, 0, 640, 480));
    CToolTipManager tips(kTipFont, kInk, 9, 5);
    tips.CreateTipBox();
    CTTTextBox *box = tips.GetTipBox();
    ASSERT_NE(box, nullptr);
    const auto expectWhole = [&](const std::string &where) {
        SCOPED_TRACE(where);
        ASSERT_NE(box->GetPixelMap(), nullptr);
        ASSERT_GE(box->GetLines().GetCount(), 2) << "a tip of two lines";
        EXPECT_EQ(Count(*box->GetPixelMap(), kInk), FreeInk(*box, kTipFont))
            << "ink lost from the box; its last line reads \"" << LastLine(*box) << "\"";
        // The lowest line's tails stand inside the text rectangle, clear of the frame.
        const CTextLineDesc *last = box->GetLines().Last();
        EXPECT_LT(last->baseline + last->descent, box->GetTextRect().bottom);
        EXPECT_LE(box->GetTextRect().bottom, box->GetBoxBounds().Height() - 1);
    };
    // As ShowTip lays a tip out: the text, then the 100-pixel frame the box grows from.
    box->SetText(CTextBuffer("Fly the planes up high, go play"));
    box->SetFrame(XRect(0, 0, CTTTextBox::kWidth, 1));
    const std::string last = LastLine(*box);
    for (const char c : std::string("gpy")) {
        ASSERT_NE(last.find(c), std::string::npos)
            << "the last line \"" << last << "\" lacks " << c;
    }
    expectWhole("g, p and y on the last line");
    // The game's own way, through a record: Clue Central's MAP tip.
    CToolTipRecord record;
    record.area = XRect(300, 200, 340, 240);
    record.textId = kMapTip;
    box->ShowTip(record);
    EXPECT_NE(LastLine(*box).find("map"), std::string::npos);
    expectWhole("the MAP tip");
}

TEST_F(SampleGrownBoxTest, ALabelGrownToItsTextKeepsItsDescenders) {
    OpenModule(XRect(0, 0, 640, 480));
    CTextBox label(XPoint(10, 10), CTextBuffer("My play, gently"), kTipFont);
    CTextCharMap map;
    CTextFont::CopyCharMap(kTipFont, map, kInk);
    label.SetCharMap(map);
    label.RedrawAll();
    ASSERT_NE(label.GetPixelMap(), nullptr);
    CTextFont font(kTipFont, int16_t{1}, nullptr);
    XPixelMap free(XSize(400, font.GetAscent() + font.GetMaxDescent() + 16));
    Clear(free);
    font.SetDestination(&free, XPoint());
    font.SetPen(4, font.GetAscent() + 8);
    font.DrawText(label.GetText(), nullptr);
    int32_t ink = 0;
    for (int32_t y = 0; y < free.GetHeight(); ++y) {
        for (int32_t x = 0; x < free.GetWidth(); ++x) {
            ink += PixelAt(free, x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(Count(*label.GetPixelMap(), kInk), ink);
}

} // namespace
