#include "tools/samplegen/SampleWords.h"

#include "platform/Fonts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace samplegen {

namespace {

constexpr const char *kFace = "DejaVu Sans";
constexpr int kLargest = 40;
constexpr int kSmallest = 8;

platform::Font &Face(const Reader &r, int pixels) {
    // Each size is made once and kept for the tool's life.
    static std::map<int, platform::FontHandle> made;
    if (const auto found = made.find(pixels); found != made.end()) {
        return *found->second;
    }
    platform::LogFont want;
    want.height = -pixels;
    want.weight = platform::FW_BOLD;
    want.faceName = kFace;
    const platform::FontHandle font = platform::CreateFontIndirect(want);
    if (!font || font->GetFamilyName() != kFace) {
        r.Fail(std::string("the face ") + kFace +
               " Bold is not installed (scripts/deps.sh installs fonts-dejavu-core)");
    }
    return *made.emplace(pixels, font).first->second;
}

// The label's text in the face's code page, "|" turned into line breaks.
std::string LabelText(const Reader &r, const std::string &label) {
    std::u32string text;
    for (size_t i = 0; i < label.size();) {
        const auto byte = static_cast<unsigned char>(label[i]);
        const int extra = byte < 0x80    ? 0
                          : byte >= 0xF0 ? 3
                          : byte >= 0xE0 ? 2
                          : byte >= 0xC0 ? 1
                                         : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= label.size()) {
            r.Fail("the label is not UTF-8 text");
        }
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            c = c << 6 | (static_cast<unsigned char>(label[i + static_cast<size_t>(k)]) & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        text.push_back(c == U'|' ? U'\n' : c);
    }
    std::string bytes;
    for (const char32_t c : text) {
        uint8_t byte = 0;
        if (c == U'\n') {
            byte = '\n';
        } else if (!platform::UnicodeToAnsi(c, &byte)) {
            r.Fail("the label has a character the face's code page lacks");
        }
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

struct Ink {
    std::vector<std::pair<int, int>> pixels; // x, y
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN; // exclusive
    int bottom = INT_MIN;
    int widest = 0; // the widest line's advance
};

// The text's ink laid out from (x, y), lines left-aligned or centred on x.
Ink Lay(platform::Font &font, const std::string &text, int x, int y, bool centred) {
    const uint32_t format =
        platform::DT_NOPREFIX | platform::DT_NOCLIP | (centred ? platform::DT_CENTER : 0);
    const platform::IntRect rect{centred ? x - 4096 : x, y, centred ? x + 4096 : x + 4096,
                                 y + 4096};
    const platform::TextLayout layout = platform::LayoutText(font, text, rect, format);
    Ink ink;
    for (const platform::TextLine &line : layout.lines) {
        ink.widest = std::max(ink.widest, line.width);
    }
    platform::RenderText(font, layout, [&ink](int32_t rx, int32_t ry, int32_t length) {
        for (int32_t i = 0; i < length; ++i) {
            ink.pixels.emplace_back(rx + i, ry);
        }
        ink.left = std::min(ink.left, rx);
        ink.right = std::max(ink.right, rx + length);
        ink.top = std::min(ink.top, ry);
        ink.bottom = std::max(ink.bottom, ry + 1);
    });
    return ink;
}

} // namespace

std::vector<size_t> DrawWords(Picture &picture, const std::filesystem::path &file,
                              const Line &line) {
    const Reader r(file, line);
    const bool boxed = line.words[0] == "words";
    const size_t first = boxed ? 6 : 5;
    if (line.words.size() <= first) {
        r.Fail(boxed ? "\"words\" takes X1 Y1 X2 Y2 INDEX and the text"
                     : "\"wordsl\" takes X Y SIZE INDEX and the text");
    }
    const std::string label = r.Rest(first);
    const std::string text = LabelText(r, label);
    const auto index = static_cast<uint8_t>(r.Int(first - 1, 0, 255));
    Ink ink;
    if (boxed) {
        const int x1 = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
        const int y1 = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
        const int x2 = r.Int(3, x1 + 1, kMaxPictureSide);
        const int y2 = r.Int(4, y1 + 1, kMaxPictureSide);
        bool fits = false;
        for (int size = kLargest; size >= kSmallest && !fits; --size) {
            ink = Lay(Face(r, size), text, 0, 0, true);
            fits =
                ink.pixels.empty() || (ink.widest <= x2 - x1 && ink.right - ink.left <= x2 - x1 &&
                                       ink.bottom - ink.top <= y2 - y1);
        }
        if (!fits) {
            r.Fail("\"" + label + "\" does not fit its box even at " + std::to_string(kSmallest) +
                   " pixels");
        }
        // The ink's box centred in the box.
        const int dx = x1 + (x2 - x1 - (ink.right - ink.left)) / 2 - ink.left;
        const int dy = y1 + (y2 - y1 - (ink.bottom - ink.top)) / 2 - ink.top;
        for (auto &[x, y] : ink.pixels) {
            x += dx;
            y += dy;
        }
    } else {
        const int size = r.Int(3, kSmallest, 200);
        ink = Lay(Face(r, size), text, r.Int(1, -kMaxPictureSide, kMaxPictureSide),
                  r.Int(2, -kMaxPictureSide, kMaxPictureSide), false);
    }
    std::vector<size_t> offsets;
    offsets.reserve(ink.pixels.size());
    for (const auto &[x, y] : ink.pixels) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
            r.Fail("\"" + label + "\" runs out of the picture");
        }
        offsets.push_back(static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                          static_cast<size_t>(x));
    }
    CheckTextContrast(picture, file, line, offsets, index, label);
    for (const size_t at : offsets) {
        picture.pixels[at] = index;
    }
    return offsets;
}

} // namespace samplegen
