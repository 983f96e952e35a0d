#include "tools/fontgen/FontGenerator.h"

#include "platform/Fonts.h"

#include <algorithm>
#include <limits>
#include <string>

namespace fontgen {

namespace {

constexpr int32_t kSpacing = 1;
constexpr int32_t kBands = 10;

struct Cut {
    uint8_t c = 0;
    int32_t width = 0;
    int32_t shift = 0; // columns the ink moves right (left when negative)
    int32_t ascent = 0;
    int32_t descent = 0;
    const platform::Glyph *glyph = nullptr;
    // Per glyph row, the run's first and last inked column (-1 for a row without ink).
    std::vector<int32_t> firstInk;
    std::vector<int32_t> lastInk;
};

int32_t RoundPixels(int64_t sixtyFourths) {
    return static_cast<int32_t>(sixtyFourths >= 0 ? (sixtyFourths + 32) >> 6
                                                  : -((-sixtyFourths + 32) >> 6));
}

void AppendIndexChar(std::string &out, uint8_t c) {
    if (c == '\\' || c == '"') {
        out += '\\';
    }
    out += static_cast<char>(c);
}

// Where the build's faces come from, for the message that a face is missing.
std::string PackageHint(const std::string &family) {
    if (family.rfind("Liberation ", 0) == 0) {
        return " (scripts/deps.sh installs fonts-liberation2)";
    }
    return "";
}

// The most the pair may be drawn closer than the spacing sets it (0 or less) while every stroke
// of the two letters stays a blank column apart from the other's, across rows and diagonals:
// the face's kerning was made for letters with side bearings, and moves tight runs too far.
int32_t ClosestKerning(const Cut &left, const Cut &right) {
    int32_t closest = std::numeric_limits<int32_t>::min();
    for (size_t r = 0; r < left.lastInk.size(); ++r) {
        if (left.lastInk[r] < 0) {
            continue;
        }
        const int32_t y = static_cast<int32_t>(r) - left.glyph->top;
        for (size_t q = 0; q < right.firstInk.size(); ++q) {
            const int32_t yq = static_cast<int32_t>(q) - right.glyph->top;
            if (right.firstInk[q] < 0 || yq < y - 1 || yq > y + 1) {
                continue;
            }
            // The right letter's run starts at left.width + kSpacing + amount.
            closest =
                std::max(closest, 2 + left.lastInk[r] - right.firstInk[q] - left.width - kSpacing);
        }
    }
    return closest;
}

} // namespace

GeneratedFont Generate(const Options &options) {
    if (options.pixelSize < 4 || options.pixelSize > 200) {
        throw FontGenError("the pixel size must be from 4 to 200");
    }
    if (options.marker == 0 || options.raiseMarker == 0 || options.marker == options.raiseMarker ||
        options.ink == 0 || options.ink == options.marker || options.ink == options.raiseMarker) {
        throw FontGenError("the ink and the two markers must be distinct and not 0");
    }
    platform::LogFont logFont;
    logFont.height = -options.pixelSize;
    logFont.weight = options.bold ? platform::FW_BOLD : platform::FW_NORMAL;
    logFont.faceName = options.face;
    const platform::FontHandle font = platform::CreateFontIndirect(logFont);
    // fontconfig answers a missing face with another one of other metrics: a font made from it
    // would lay every text out differently, so only the face asked for will do.
    const std::string family = platform::MapFaceName(options.face);
    if (!font || font->GetFamilyName() != family) {
        throw FontGenError("the face " + family + " is not installed" + PackageHint(family));
    }

    std::vector<Cut> cuts;
    const auto add = [&](int first, int last) {
        for (int c = first; c <= last; ++c) {
            const platform::Glyph &g =
                font->GetGlyph(platform::AnsiToUnicode(static_cast<uint8_t>(c)));
            Cut cut;
            cut.c = static_cast<uint8_t>(c);
            // The run is as wide as the ink, so the spacing the engine adds after every
            // character is the gap between two letters, as in a hand-drawn sheet; a face's side
            // bearings in the run would add to it (and a mono bitmap's blank edge column too).
            // A character without ink keeps the face's advance less that spacing.
            int32_t lo = g.width;
            int32_t hi = -1;
            cut.firstInk.assign(static_cast<size_t>(g.rows), -1);
            cut.lastInk.assign(static_cast<size_t>(g.rows), -1);
            for (int32_t r = 0; r < g.rows; ++r) {
                for (int32_t col = 0; col < g.width; ++col) {
                    if (g.IsSet(col, r)) {
                        lo = std::min(lo, col);
                        hi = std::max(hi, col);
                        if (cut.firstInk[static_cast<size_t>(r)] < 0) {
                            cut.firstInk[static_cast<size_t>(r)] = col;
                        }
                        cut.lastInk[static_cast<size_t>(r)] = col;
                    }
                }
            }
            if (hi >= 0) {
                cut.shift = -(g.left + lo);
                cut.width = hi - lo + 1;
                for (size_t r = 0; r < cut.firstInk.size(); ++r) {
                    if (cut.firstInk[r] >= 0) {
                        cut.firstInk[r] -= lo;
                        cut.lastInk[r] -= lo;
                    }
                }
            } else {
                cut.width = std::max(RoundPixels(g.advance) - kSpacing, 1);
            }
            cut.ascent = std::max(g.top - 1, 0);
            cut.descent = std::max(g.rows - g.top, 0);
            cut.glyph = &g;
            cuts.push_back(cut);
        }
    };
    add(32, 126);
    if (options.upperHalf) {
        add(160, 255);
    }

    int32_t maxAscent = 0;
    int32_t maxDescent = 0;
    int32_t maxWidth = 0;
    int32_t total = 1;
    for (const Cut &cut : cuts) {
        maxAscent = std::max(maxAscent, cut.ascent);
        maxDescent = std::max(maxDescent, cut.descent);
        maxWidth = std::max(maxWidth, cut.width);
        total += cut.width + 1;
    }
    // Greedy bands waste less than one glyph each, so this width fits them in ten.
    const int32_t sheetWidth = std::max<int32_t>(64, (total + kBands - 1) / kBands + maxWidth + 2);
    const int32_t bandHeight = maxAscent + 1 + maxDescent + 2;

    GeneratedFont out;
    std::vector<std::vector<const Cut *>> bands(1);
    int32_t x = 1;
    for (const Cut &cut : cuts) {
        if (x + cut.width + 1 > sheetWidth) {
            bands.emplace_back();
            x = 1;
        }
        bands.back().push_back(&cut);
        x += cut.width + 1;
    }
    if (bands.size() > kBands) {
        throw FontGenError("the glyphs do not fit the sheet");
    }
    imagewriter::Picture &sheet = out.sheet;
    sheet.width = sheetWidth;
    sheet.height = 2 + static_cast<int32_t>(bands.size()) * bandHeight;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height), 0);
    const auto plot = [&](int32_t px, int32_t py, uint8_t value) {
        sheet.pixels[static_cast<size_t>(py) * static_cast<size_t>(sheet.width) +
                     static_cast<size_t>(px)] = value;
    };
    plot(0, 0, options.ink);
    plot(0, 1, options.raiseMarker);

    std::string index;
    for (size_t b = 0; b < bands.size(); ++b) {
        const int32_t base = 2 + static_cast<int32_t>(b) * bandHeight + 1 + maxAscent;
        plot(0, base, options.marker);
        x = 1;
        for (const Cut *cut : bands[b]) {
            const platform::Glyph &g = *cut->glyph;
            // Glyph row r lies r - top + 1 rows below the baseline row (the row the ink sits on).
            for (int32_t r = 0; r < g.rows; ++r) {
                for (int32_t col = 0; col < g.width; ++col) {
                    const int32_t px = g.left + cut->shift + col;
                    if (px >= 0 && px < cut->width && g.IsSet(col, r)) {
                        plot(x + px, base + r - g.top + 1, options.ink);
                    }
                }
            }
            const int32_t last = x + cut->width - 1;
            plot(last, base - cut->ascent - 1, options.marker);
            plot(last, base + cut->descent + 1, options.marker);
            plot(x + cut->width, base, options.marker);
            AppendIndexChar(index, cut->c);
            out.hasGlyph[cut->c] = true;
            out.width[cut->c] = static_cast<int16_t>(cut->width);
            out.ascent[cut->c] = static_cast<int16_t>(cut->ascent);
            out.descent[cut->c] = static_cast<int16_t>(cut->descent);
            x += cut->width + 1;
        }
    }

    if (font->HasKerning()) {
        for (const Cut &right : cuts) {
            for (const Cut &left : cuts) {
                int32_t amount = RoundPixels(font->GetKerning(platform::AnsiToUnicode(left.c),
                                                              platform::AnsiToUnicode(right.c)));
                if (amount < 0) {
                    amount = std::max(amount, ClosestKerning(left, right));
                }
                if (amount != 0 && left.c != 255) {
                    out.kerning.push_back({left.c, right.c, static_cast<int16_t>(amount)});
                }
            }
        }
    }

    const std::string name = options.name.empty()
                                 ? font->GetFamilyName() + " " + std::to_string(options.pixelSize)
                                 : options.name;
    std::string &d = out.description;
    d += "Font Name:\r\n" + name + "\r\nEnd\r\n";
    d += "Point Size:\r\n" + std::to_string(options.pixelSize) + "\r\nEnd\r\n";
    d += "Index Values:\r\n" + index + "\r\nEnd\r\n";
    if (!out.kerning.empty()) {
        d += "Kerning Pairs:\r\nChar\tCount\tLeft\tAmount\r\n";
        for (size_t i = 0; i < out.kerning.size();) {
            const uint8_t right = out.kerning[i].right;
            size_t j = i;
            std::string entries;
            while (j < out.kerning.size() && out.kerning[j].right == right) {
                entries += '\t';
                entries += static_cast<char>(out.kerning[j].left);
                entries += '\t';
                entries += std::to_string(out.kerning[j].amount);
                ++j;
            }
            d += static_cast<char>(right);
            d += '\t' + std::to_string(j - i) + entries + "\r\n";
            i = j;
        }
        d += "End\r\n";
    }
    return out;
}

} // namespace fontgen
