#pragma once
// The text module scene with two fixed-width test fonts on top of the sample archive: every
// glyph of kMono is 5 pixels wide (8 up, 2 down, point size 10, so leading 2), with the pair
// "AV" kerned by -2; kTall has the same widths but 14 up, 4 down and point size 18 (leading 3).
// With the fonts' spacing of 1, n characters measure 6n - 1 pixels.

#include "framework/core/XEvent.h"
#include "framework/media/ResourceTypes.h"
#include "platform/Messages.h"
#include "tests/support/TempDir.h"
#include "tests/text/FontTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextBox.h"
#include "text/CTextFont.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace layouttest {

constexpr int32_t kMono = 700100;
constexpr int32_t kTall = 700101;
constexpr int32_t kMissing = 700199;
inline const std::string kIndex = "abcdefghijklmnopqrstuvwxyz .-0123456789AVWX()%";

// A key press as the pane hands it on: the virtual key, its character and the modifiers.
inline XEvent Key(uint32_t vk, int32_t ch = 0, bool control = false, bool shift = false) {
    XEvent event;
    event.message = platform::WM_KEYDOWN;
    event.wParam = vk;
    event.charCode = ch;
    event.controlState = control ? 1 : 0;
    event.shiftState = shift ? 1 : 0;
    return event.KeyForm();
}

// A mouse message at the point (pane coordinates).
inline XEvent Mouse(XPoint at, uint32_t message = platform::WM_LBUTTONDOWN) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
    return event.MouseForm();
}

inline imagewriter::Picture Sheet(int32_t ascent, int32_t descent) {
    fonttest::SheetBuilder sheet(400);
    std::vector<fonttest::GlyphSpec> glyphs(kIndex.size(), {5, ascent, descent});
    sheet.AddBand(glyphs);
    imagewriter::Picture picture = sheet.Build();
    // The space is blank: its columns keep their markers but lose their ink.
    const auto space = static_cast<int32_t>(kIndex.find(' '));
    for (int32_t x = 1 + space * 6; x < 1 + space * 6 + 5; ++x) {
        for (int32_t y = 0; y < picture.height; ++y) {
            uint8_t &pixel = picture.pixels[static_cast<size_t>(y * picture.width + x)];
            if (pixel == fonttest::kInk) {
                pixel = 0;
            }
        }
    }
    return picture;
}

inline std::string Description(int32_t pointSize, bool kerned) {
    std::string d = "Point Size:\r\n" + std::to_string(pointSize) + "\r\nEnd\r\nIndex Values:\r\n" +
                    kIndex + "\r\nEnd\r\n";
    if (kerned) {
        d.append("Kerning Pairs:\r\nChar Count Pairs\r\nV\t1\tA\t-2\r\nEnd");
    }
    return d;
}

class LayoutScene : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        orb::OrbArchiveWriter writer;
        writer.Add(kTextType, kMono, std::string_view(Description(10, true)));
        writer.Add(kPcxImageType, kMono,
                   imagewriter::WritePcx(Sheet(8, 2), fonttest::GreyPalette()));
        writer.Add(kTextType, kTall, std::string_view(Description(18, false)));
        writer.Add(kPcxImageType, kTall,
                   imagewriter::WritePcx(Sheet(14, 4), fonttest::GreyPalette()));
        const std::string path = dir_.Write("Fonts.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
        OpenModule();
    }
    void TearDown() override {
        boxes_.clear();
        TextModuleScene::TearDown();
    }

    // A fixed box (mode 3) whose text rectangle is its bounds at the origin, unless given.
    CTextBox *Fixed(const std::string &text, int32_t width, int32_t height = 400,
                    int32_t font = kMono, uint8_t alignment = CTextBox::kAlignLeft,
                    const XRect &textRect = XRect()) {
        boxes_.push_back(std::make_unique<CTextBox>(
            XRect(0, 0, width, height), 0, CTextBuffer(text.c_str()), font, alignment, textRect));
        return boxes_.back().get();
    }

    testsupport::TempDir dir_;
    std::vector<std::unique_ptr<CTextBox>> boxes_;
};

struct Span {
    int32_t first;
    int32_t count;
    bool operator==(const Span &) const = default;
};

inline std::vector<Span> Spans(const CTextBox &box) {
    std::vector<Span> spans;
    for (auto *line = box.GetLines().First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        spans.push_back({line->firstIndex, line->count});
    }
    return spans;
}

inline std::ostream &operator<<(std::ostream &out, const Span &span) {
    return out << "{" << span.first << "," << span.count << "}";
}

// The box's text, as a string.
inline std::string Text(const CTextBox &box) {
    return std::string(box.GetText().GetChars(), static_cast<size_t>(box.GetText().GetLength()));
}

} // namespace layouttest
