#include "tools/samplegen/SampleWords.h"

#include "platform/Fonts.h"
#include "tools/fontgen/GlyphInk.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace samplegen {

namespace {

constexpr const char *kFace = "DejaVu Sans";
constexpr int kLargest = 40;
constexpr int kSmallest = 8;

platform::Font &Face(const Reader &r, int pixels, bool bold = true) {
    // Each size is made once and kept for the tool's life.
    static std::map<std::pair<int, bool>, platform::FontHandle> made;
    if (const auto found = made.find({pixels, bold}); found != made.end()) {
        return *found->second;
    }
    platform::LogFont want;
    want.height = -pixels;
    want.weight = bold ? platform::FW_BOLD : platform::FW_NORMAL;
    want.faceName = kFace;
    const platform::FontHandle font = platform::CreateFontIndirect(want);
    if (!font || font->GetFamilyName() != kFace) {
        r.Fail(std::string("the face ") + kFace +
               " Bold is not installed (scripts/deps.sh installs fonts-dejavu-core)");
    }
    return *made.emplace(std::make_pair(pixels, bold), font).first->second;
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

// The gap between two letters' ink at a size: about a tenth of the em, as the face's side
// bearings leave it on average, and never less than one blank column.
int LetterGap(int pixels) {
    return std::max(1, (pixels + 5) / 10);
}

struct Ink {
    // One character as set: its pixels are pixels[first, last).
    struct Letter {
        char32_t c = 0;
        size_t first = 0;
        size_t last = 0;
    };
    std::vector<std::pair<int, int>> pixels; // x, y
    std::vector<std::vector<Letter>> lines;
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN; // exclusive
    int bottom = INT_MIN;
    int widest = 0; // the widest line, from its start to its last run's end
};

// The text's ink laid out from (x, y), lines left-aligned or centred on x. Each letter is cut to
// its ink and set a letter gap after the one before (closer where the face kerns the pair, as
// long as their strokes stay a blank column apart); a space keeps the face's advance, so words
// stand a space and a letter gap apart. The letters' own ink keeps the face's hinting.
Ink Lay(platform::Font &font, const std::string &text, int x, int y, bool centred) {
    const int gap = LetterGap(font.GetPixelSize());
    const platform::TextMetrics &metrics = font.GetTextMetrics();
    Ink ink;
    std::vector<std::u32string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(platform::AnsiToUnicode(static_cast<uint8_t>(c)));
        }
    }
    struct Placed {
        char32_t c;
        const platform::Glyph *glyph;
        int32_t shift;
        int run; // the run's first column from the line's start
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        std::vector<Placed> placed;
        int pen = 0;
        int width = 0;
        fontgen::GlyphInk previous;
        char32_t previousChar = 0;
        for (const char32_t c : lines[n]) {
            const platform::Glyph &glyph = font.GetGlyph(c);
            fontgen::GlyphInk cut = fontgen::CutToInk(glyph);
            if (!cut.HasInk()) {
                // A space: set down without pixels, so the words it parts can be told apart.
                placed.push_back({c, &glyph, 0, pen});
                pen += std::max(fontgen::RoundPixels(glyph.advance) - gap, 1) + gap;
                previous = {};
                continue;
            }
            if (previous.HasInk()) {
                int32_t kerning = fontgen::RoundPixels(font.GetKerning(previousChar, c));
                if (kerning < 0) {
                    kerning = std::max(kerning, fontgen::ClosestKerning(previous, cut, gap));
                }
                pen += kerning;
            }
            placed.push_back({c, &glyph, cut.shift, pen});
            width = std::max(width, pen + cut.width);
            pen += cut.width + gap;
            previous = std::move(cut);
            previousChar = c;
        }
        ink.widest = std::max(ink.widest, width);
        const int start = centred ? x - (width + 1) / 2 : x;
        const int baseline = y + static_cast<int>(n) * metrics.height + metrics.ascent;
        std::vector<Ink::Letter> &letters = ink.lines.emplace_back();
        for (const Placed &p : placed) {
            Ink::Letter letter{p.c, ink.pixels.size(), 0};
            const platform::Glyph &g = *p.glyph;
            for (int32_t row = 0; row < g.rows; ++row) {
                for (int32_t col = 0; col < g.width; ++col) {
                    if (g.IsSet(col, row)) {
                        const int px = start + p.run + g.left + p.shift + col;
                        const int py = baseline - g.top + row;
                        ink.pixels.emplace_back(px, py);
                        ink.left = std::min(ink.left, px);
                        ink.right = std::max(ink.right, px + 1);
                        ink.top = std::min(ink.top, py);
                        ink.bottom = std::max(ink.bottom, py + 1);
                    }
                }
            }
            letter.last = ink.pixels.size();
            letters.push_back(letter);
        }
    }
    return ink;
}

// A word of a laid-out line: its inked columns' span and the widest blank run of columns inside.
struct Word {
    std::string text; // UTF-8
    int left = INT_MAX;
    int right = INT_MIN; // inclusive
    int widestGap = 0;
};

std::vector<std::vector<Word>> Words(const Ink &ink) {
    std::vector<std::vector<Word>> lines;
    for (const std::vector<Ink::Letter> &letters : ink.lines) {
        std::vector<Word> &words = lines.emplace_back();
        std::set<int> columns;
        const auto close = [&] {
            if (columns.empty()) {
                return;
            }
            Word &word = words.back();
            word.left = *columns.begin();
            word.right = *columns.rbegin();
            for (auto it = columns.begin(); std::next(it) != columns.end(); ++it) {
                word.widestGap = std::max(word.widestGap, *std::next(it) - *it - 1);
            }
            columns.clear();
        };
        bool inWord = false;
        for (const Ink::Letter &letter : letters) {
            if (letter.first == letter.last) {
                close();
                inWord = false;
                continue;
            }
            if (!inWord) {
                words.emplace_back();
                inWord = true;
            }
            const char32_t c = letter.c;
            std::string &text = words.back().text;
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | c >> 12);
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
            for (size_t i = letter.first; i < letter.last; ++i) {
                columns.insert(ink.pixels[i].first);
            }
        }
        close();
    }
    return lines;
}

// Each word must read as one: no blank run of columns inside it as wide as the narrowest gap
// between two words of the text, or, in a text of one word a line, as the gap a space leaves
// between two letters of this font. Fails naming the text and the word.
void CheckWordSpacing(const Reader &r, platform::Font &font, const std::string &label,
                      const Ink &ink) {
    const std::vector<std::vector<Word>> lines = Words(ink);
    int space = INT_MAX;
    for (const std::vector<Word> &words : lines) {
        for (size_t i = 1; i < words.size(); ++i) {
            space = std::min(space, words[i].left - words[i - 1].right - 1);
        }
    }
    if (space == INT_MAX) {
        const std::vector<Word> pair = Words(Lay(font, "I I", 0, 0, false)).front();
        space = pair.size() == 2 ? pair[1].left - pair[0].right - 1 : 0;
    }
    for (const std::vector<Word> &words : lines) {
        for (const Word &word : words) {
            if (word.widestGap >= space) {
                r.Fail("\"" + label + "\" reads as two words: \"" + word.text + "\" has a gap of " +
                       std::to_string(word.widestGap) + " px inside, its spaces " +
                       std::to_string(space) + " px");
            }
        }
    }
}

// Under "clearwords": the letters and the pixels round them (a diagonal counts) must all lie on
// one colour before they are drawn, the face they stand on, clear of its frame, a ring or a
// picture beside them. Fails naming the text.
void CheckClearOfFrame(const Reader &r, const Picture &picture, const std::string &label,
                       const std::vector<size_t> &offsets) {
    const std::set<size_t> own(offsets.begin(), offsets.end());
    const auto width = static_cast<size_t>(picture.width);
    std::set<uint8_t> under;
    for (const size_t at : offsets) {
        const int x = static_cast<int>(at % width);
        const int y = static_cast<int>(at / width);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) {
                    r.Fail("\"" + label + "\" touches the picture's edge");
                }
                const size_t near = static_cast<size_t>(ny) * width + static_cast<size_t>(nx);
                if (near == at || own.count(near) == 0) {
                    under.insert(picture.pixels[near]);
                }
            }
        }
    }
    if (under.size() > 1) {
        r.Fail("\"" + label +
               "\" touches what is round it: its letters and the pixels beside them lie on " +
               std::to_string(under.size()) + " colours, not on one face");
    }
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
    platform::Font *font = nullptr;
    if (boxed) {
        const int x1 = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
        const int y1 = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
        const int x2 = r.Int(3, x1 + 1, kMaxPictureSide);
        const int y2 = r.Int(4, y1 + 1, kMaxPictureSide);
        bool fits = false;
        // The largest bold size that fits; where even the smallest does not, its regular weight,
        // whose thinner strokes leave the letters their blank column in a narrow box.
        for (int step = kLargest; step >= kSmallest - 1 && !fits; --step) {
            font = step >= kSmallest ? &Face(r, step) : &Face(r, kSmallest, false);
            ink = Lay(*font, text, 0, 0, true);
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
        font = &Face(r, size);
        ink = Lay(*font, text, r.Int(1, -kMaxPictureSide, kMaxPictureSide),
                  r.Int(2, -kMaxPictureSide, kMaxPictureSide), false);
    }
    CheckWordSpacing(r, *font, label, ink);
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
    if (boxed && picture.clearWords) {
        CheckClearOfFrame(r, picture, label, offsets);
    }
    for (const size_t at : offsets) {
        picture.pixels[at] = index;
    }
    return offsets;
}

} // namespace samplegen
