/*
 * Renders one face at one pixel size into a sheet of glyphs with marker pixels, together with
 * metrics, kerning pairs and a text description. Generate checks the options and the face, cuts
 * each character to its ink, packs the cuts into bands, plots them and then works out kerning from
 * the same cuts. The bands point into the list of cuts, so that list must not change once packing
 * has begun. The index text names the characters in the order they are plotted, which ties the
 * description to the sheet.
 */
#include "tools/fontgen/FontGenerator.h"

#include "platform/Fonts.h"
#include "tools/fontgen/GlyphInk.h"

#include <algorithm>
#include <string>

namespace fontgen {

namespace {

// The gap in pixels counted after a character: it comes off a blank's advance and goes into the
// kerning limit.
constexpr int32_t kSpacing = 1;
// The sheet's width is chosen to need no more bands than this, and a packing that still does is
// refused.
constexpr int32_t kBands = 10;

// Ascent and descent count the rows above and below the baseline row, which belongs to neither. A
// glyph with top 8 and 10 rows has ascent 7 and descent 2, and 7 + 1 + 2 makes the 10 rows.
struct Cut {
    uint8_t c = 0;
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    GlyphInk ink;
};

// A backslash or double quote gets a backslash in front, so the index text can hold more bytes
// than there are glyphs.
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

} // namespace

GeneratedFont Generate(const Options &options) {
    if (options.pixelSize < 4 || options.pixelSize > 200) {
        throw FontGenError("the pixel size must be from 4 to 200");
    }
    // 0 is the sheet's background, so ink or a marker of that value could not be seen, and equal
    // values could not be told apart.
    if (options.marker == 0 || options.raiseMarker == 0 || options.marker == options.raiseMarker ||
        options.ink == 0 || options.ink == options.marker || options.ink == options.raiseMarker) {
        throw FontGenError("the ink and the two markers must be distinct and not 0");
    }
    platform::LogFont logFont;
    // As in a Windows LOGFONT, a negative height asks for the character height rather than the
    // cell height.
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
        // The counter is an int because a uint8_t cannot pass 255, and the range ending there
        // would loop for ever.
        for (int c = first; c <= last; ++c) {
            const platform::Glyph &g =
                font->GetGlyph(platform::AnsiToUnicode(static_cast<uint8_t>(c)));
            Cut cut;
            cut.c = static_cast<uint8_t>(c);
            // The run is as wide as the ink, so the spacing the engine adds after every
            // character is the gap between two letters, as in a hand-drawn sheet. A character
            // without ink keeps the face's advance less that spacing.
            cut.ink = CutToInk(g);
            cut.width =
                cut.ink.HasInk() ? cut.ink.width : std::max(RoundPixels(g.advance) - kSpacing, 1);
            cut.ascent = std::max(g.top - 1, 0);
            cut.descent = std::max(g.rows - g.top, 0);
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
    // Starts at 1 for the marker column at the left edge; each glyph then adds its width and one
    // column after it. A total of 1000 with a widest glyph of 12 gives a sheet 100 + 12 + 2 = 114
    // pixels wide.
    int32_t total = 1;
    for (const Cut &cut : cuts) {
        maxAscent = std::max(maxAscent, cut.ascent);
        maxDescent = std::max(maxDescent, cut.descent);
        maxWidth = std::max(maxWidth, cut.width);
        total += cut.width + 1;
    }
    // Greedy bands waste less than one glyph each, so this width fits them in ten.
    const int32_t sheetWidth = std::max<int32_t>(64, (total + kBands - 1) / kBands + maxWidth + 2);
    // The baseline row, plus one marker row above the tallest ascent and one below the deepest
    // descent. With 12 and 4 a band is 19 rows: the first covers rows 2 to 20 and has its baseline
    // on row 15.
    const int32_t bandHeight = maxAscent + 1 + maxDescent + 2;

    GeneratedFont out;
    std::vector<std::vector<const Cut *>> bands(1);
    int32_t x = 1;
    for (const Cut &cut : cuts) {
        // The extra 1 keeps room for the marker plotted in the column after the run.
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
    // The two rows above the first band show the ink and raise marker values in column 0.
    plot(0, 0, options.ink);
    plot(0, 1, options.raiseMarker);

    std::string index;
    for (size_t b = 0; b < bands.size(); ++b) {
        const int32_t base = 2 + static_cast<int32_t>(b) * bandHeight + 1 + maxAscent;
        plot(0, base, options.marker);
        x = 1;
        for (const Cut *cut : bands[b]) {
            const platform::Glyph &g = *cut->ink.glyph;
            // Glyph row r lies r - top + 1 rows below the baseline row (the row the ink sits on).
            for (int32_t r = 0; r < g.rows; ++r) {
                for (int32_t col = 0; col < g.width; ++col) {
                    const int32_t px = g.left + cut->ink.shift + col;
                    // Ink outside the run's own columns is dropped, so it cannot overwrite the
                    // marker column or a neighbour.
                    if (px >= 0 && px < cut->width && g.IsSet(col, r)) {
                        plot(x + px, base + r - g.top + 1, options.ink);
                    }
                }
            }
            const int32_t last = x + cut->width - 1;
            // Three markers frame each run: above its ascent and below its descent in its last
            // column, and on the baseline just after it. For x 1, width 5, baseline 15, ascent 7
            // and descent 2 they lie at (5, 7), (5, 18) and (6, 15).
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
        // The right character is the outer loop so that pairs sharing it stand together, which the
        // grouping in the description relies on.
        for (const Cut &right : cuts) {
            for (const Cut &left : cuts) {
                int32_t amount = RoundPixels(font->GetKerning(platform::AnsiToUnicode(left.c),
                                                              platform::AnsiToUnicode(right.c)));
                if (amount < 0) {
                    // Limits how far the pair closes up: a face's -3 against a closest of -2
                    // becomes -2.
                    amount = std::max(amount, ClosestKerning(left.ink, right.ink, kSpacing));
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
            // Gathers the run of pairs with the same right character into one line: that
            // character, the number of pairs, then each left character with its amount, all split
            // by tabs. The count precedes the entries, so they are built aside first.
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
