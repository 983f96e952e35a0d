/*
 * Draws one emoji, given as hex code points on a source line, into a rectangle of a palettised
 * picture. DrawEmoji maps the codes to glyph numbers, Ligatures joins a sequence into a single
 * glyph, FreeType loads that glyph's colour bitmap, and the bitmap is scaled by averaging, with
 * Nearest choosing the palette entry for each pixel. The font is looked up and opened on the first
 * call and then shared by later ones. The loaded bitmap belongs to the font's face and lasts only
 * until the next glyph is loaded.
 */
#include "tools/samplegen/SampleEmoji.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace samplegen {

namespace {

constexpr const char *kFamily = "Noto Color Emoji";
constexpr const char *kKnownPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// Nearest picks from entries 10 to 245 only, so emoji pixels never use the entries below or above.
constexpr int kFirstColour = 10;
constexpr int kLastColour = 245;

// Asks fontconfig first, then tries the known path; an empty result means that neither had the
// font.
std::string FindFontFile() {
    std::string path;
    if (FcInit()) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kFamily));
        // Both substitutions have to be done before FcFontMatch, which expects a completed
        // pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FcChar8 *family = nullptr;
        FcChar8 *file = nullptr;
        // FcFontMatch gives the closest font it has, even of another family, so the family name is
        // compared before the file is accepted.
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char *>(family)) == kFamily &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Copied into the string now, because the text belongs to the match, which is
            // destroyed just below.
            path = reinterpret_cast<char *>(file);
        }
        if (match) {
            FcPatternDestroy(match);
        }
    }
    std::error_code error;
    // With the error argument, a path that can't be examined counts as absent instead of throwing.
    if (path.empty() && std::filesystem::exists(kKnownPath, error)) {
        path = kKnownPath;
    }
    return path;
}

// The font's ligatures: the substitution table's type 4 lookups (also behind type 7
// extensions), applied in the table's order as a shaper applies them.
class Ligatures {
public:
    explicit Ligatures(std::vector<uint8_t> table) : t_(std::move(table)) {}

    std::vector<uint16_t> Apply(std::vector<uint16_t> glyphs) const {
        // The lookup list's offset is at bytes 8 and 9, so a shorter table, or none at all, leaves
        // the glyphs as they came.
        if (t_.size() < 10) {
            return glyphs;
        }
        const size_t list = U16(8);
        const uint16_t count = U16(list);
        for (uint16_t l = 0; l < count; ++l) {
            // Offsets in this table count from the start of the structure that holds them, so each
            // step adds to the base of the one before.
            const size_t lookup = list + U16(list + 2 + 2u * l);
            const uint16_t type = U16(lookup);
            const uint16_t subtables = U16(lookup + 4);
            for (uint16_t s = 0; s < subtables; ++s) {
                size_t sub = lookup + U16(lookup + 6 + 2u * s);
                if (type == 7) {
                    // An extension holds the real type at byte 2 and, at byte 4, a 32-bit offset
                    // counted from the extension itself.
                    if (U16(sub + 2) != 4) {
                        continue;
                    }
                    sub += U32(sub + 4);
                } else if (type != 4) {
                    continue;
                }
                ApplySubtable(sub, glyphs);
            }
        }
        return glyphs;
    }

private:
    uint16_t U16(size_t at) const {
        // Big-endian. A read past the end gives 0, so in a table cut short the counts come out as
        // 0 and the loops over them end.
        return at + 2 <= t_.size() ? static_cast<uint16_t>(t_[at] << 8 | t_[at + 1]) : 0;
    }
    uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }

    // The glyph's index in the coverage table, or -1.
    int Covered(size_t coverage, uint16_t glyph) const {
        // Format 1 lists glyphs, and the index is the place in the list. Format 2 has 6-byte
        // ranges of first glyph, last glyph and first index: with 50, 60 and 7, glyph 53 gets 7 +
        // 53 - 50 = 10.
        const uint16_t format = U16(coverage);
        const uint16_t count = U16(coverage + 2);
        for (uint16_t i = 0; i < count; ++i) {
            if (format == 1 && U16(coverage + 4 + 2u * i) == glyph) {
                return i;
            }
            const size_t range = coverage + 4 + 6u * i;
            if (format == 2 && U16(range) <= glyph && glyph <= U16(range + 2)) {
                return U16(range + 4) + glyph - U16(range);
            }
        }
        return -1;
    }

    void ApplySubtable(size_t sub, std::vector<uint16_t> &glyphs) const {
        // Changes the glyphs in place. At each position the first ligature that fits wins, so the
        // font's own order decides between a long and a short one. The new glyph isn't tried again
        // by this subtable, but a later lookup may join it further.
        for (size_t at = 0; at < glyphs.size(); ++at) {
            const int set = Covered(sub + U16(sub + 2), glyphs[at]);
            if (set < 0 || set >= U16(sub + 4)) {
                continue;
            }
            const size_t ligSet = sub + U16(sub + 6 + 2u * static_cast<size_t>(set));
            const uint16_t ligatures = U16(ligSet);
            for (uint16_t k = 0; k < ligatures; ++k) {
                const size_t lig = ligSet + U16(ligSet + 2 + 2u * k);
                // The count includes the first glyph, which the coverage table has already
                // matched. Only the others are stored, so a ligature of 3 compares the two values
                // at lig + 4 and lig + 6.
                const uint16_t components = U16(lig + 2);
                if (components == 0 || at + components > glyphs.size()) {
                    continue;
                }
                bool match = true;
                for (uint16_t c = 1; c < components && match; ++c) {
                    match = glyphs[at + c] == U16(lig + 4 + 2u * (c - 1));
                }
                if (match) {
                    glyphs[at] = U16(lig);
                    // Removes the components after the first, whose place the ligature has taken.
                    glyphs.erase(glyphs.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                 glyphs.begin() + static_cast<std::ptrdiff_t>(at) + components);
                    break;
                }
            }
        }
    }

    std::vector<uint8_t> t_;
};

// ligatures is set only when the font has opened, so face must be checked before either is used.
struct EmojiFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unique_ptr<Ligatures> ligatures;
};

// The font, opened once for the tool's life; null face when it cannot be had.
EmojiFont &Font() {
    // Runs once. A failure is kept too, so later calls get the null face without another search.
    static EmojiFont font = [] {
        EmojiFont f;
        const std::string path = FindFontFile();
        if (path.empty() || FT_Init_FreeType(&f.library) != 0 ||
            FT_New_Face(f.library, path.c_str(), 0, &f.face) != 0) {
            f.face = nullptr;
            return f;
        }
        // A font of fixed-size bitmaps needs one of its sizes selected before a glyph can be
        // loaded; this takes the first.
        if (f.face->num_fixed_sizes > 0) {
            FT_Select_Size(f.face, 0);
        }
        FT_ULong length = 0;
        std::vector<uint8_t> gsub;
        // The first call, without a buffer, only asks for the length; the second fills the buffer.
        // A font without the table leaves it empty, and Apply then changes nothing.
        if (FT_Load_Sfnt_Table(f.face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0) {
            gsub.resize(length);
            FT_Load_Sfnt_Table(f.face, TTAG_GSUB, 0, gsub.data(), &length);
        }
        f.ligatures = std::make_unique<Ligatures>(std::move(gsub));
        return f;
    }();
    return font;
}

struct Rgba {
    double red = 0, green = 0, blue = 0, alpha = 0; // premultiplied, 0-255
};

uint8_t Nearest(const Palette &palette, double red, double green, double blue) {
    uint8_t best = kFirstColour;
    double bestDistance = 1e18;
    for (int i = kFirstColour; i <= kLastColour; ++i) {
        const imagewriter::Rgb &c = palette[static_cast<size_t>(i)];
        // Weighted as the eye weighs the channels ("redmean").
        const double mean = (red + c.red) / 2;
        const double dr = red - c.red, dg = green - c.green, db = blue - c.blue;
        // At a mean red of 128 the weights are 2.5 for red, 4 for green and about 2.5 for blue.
        // The strict comparison below gives a tie to the lower index.
        const double distance =
            (2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

} // namespace

void DrawEmoji(Picture &picture, const std::filesystem::path &file, const Line &line) {
    const Reader r(file, line);
    r.Expect(6);
    const int x1 = r.Int(1, -kMaxPictureSide, kMaxPictureSide);
    const int y1 = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
    // Starting at x1 + 1 keeps the rectangle at least one pixel wide; x2 and y2 themselves lie
    // just outside it.
    const int x2 = r.Int(3, x1 + 1, kMaxPictureSide);
    const int y2 = r.Int(4, y1 + 1, kMaxPictureSide);
    EmojiFont &font = Font();
    if (!font.face) {
        r.Fail(std::string("the font ") + kFamily +
               " is not installed (scripts/deps.sh installs fonts-noto-color-emoji)");
    }
    std::vector<uint16_t> glyphs;
    const std::string &codes = line.words[5];
    // The <= lets a closing "-" yield one more, empty part, which is then refused: "1f600-" gives
    // "1f600" and "".
    for (size_t start = 0; start <= codes.size();) {
        const size_t end = std::min(codes.find('-', start), codes.size());
        const std::string hex = codes.substr(start, end - start);
        size_t used = 0;
        unsigned long code = 0;
        try {
            code = std::stoul(hex, &used, 16);
        } catch (const std::exception &) {
            used = 0;
        }
        if (hex.empty() || used != hex.size() || code > 0x10FFFF) {
            r.Fail("\"" + hex + "\" is not a code point in hex");
        }
        const FT_UInt glyph = FT_Get_Char_Index(font.face, code);
        // The variation selector FE0F may lack a glyph and is then skipped; for other codes that
        // is an error.
        if (glyph == 0 && code != 0xFE0F) {
            r.Fail("the emoji font has no glyph for " + hex);
        }
        if (glyph != 0) {
            glyphs.push_back(static_cast<uint16_t>(glyph));
        }
        start = end + 1;
    }
    glyphs = font.ligatures->Apply(glyphs);
    // A variation selector left over after the ligatures draws nothing.
    const FT_UInt selector = FT_Get_Char_Index(font.face, 0xFE0F);
    // Done only after the ligatures, since some of them may need the selector as a component. The
    // first glyph is kept whatever it is, so the list can't become empty.
    if (glyphs.size() > 1 && selector != 0) {
        glyphs.erase(std::remove(glyphs.begin() + 1, glyphs.end(), selector), glyphs.end());
    }
    // The order matters: the glyph's bitmap may be looked at only once loading has succeeded. The
    // pixel loop below reads four bytes a pixel, hence the test for BGRA.
    if (glyphs.size() != 1 || FT_Load_Glyph(font.face, glyphs[0], FT_LOAD_COLOR) != 0 ||
        font.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        r.Fail("the emoji font has no single glyph for " + codes);
    }
    const FT_Bitmap &bitmap = font.face->glyph->bitmap;
    const int bw = static_cast<int>(bitmap.width);
    const int bh = static_cast<int>(bitmap.rows);
    // The smaller ratio keeps the proportions, and the spare room is split on both sides. A 136 x
    // 128 bitmap in a 32 x 32 box becomes 32 x 30, one pixel down from the top.
    const double scale =
        std::min(static_cast<double>(x2 - x1) / bw, static_cast<double>(y2 - y1) / bh);
    const int tw = std::max(1, static_cast<int>(std::lround(bw * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(bh * scale)));
    const int left = x1 + (x2 - x1 - tw) / 2;
    const int top = y1 + (y2 - y1 - th) / 2;
    for (int ty = 0; ty < th; ++ty) {
        // Each target pixel averages the source pixels under it (at least one).
        const int sy0 = std::min(bh - 1, ty * bh / th);
        // With 128 source rows for 30 target rows, row 0 covers 0 to 3 and row 1 covers 4 to 7.
        // When enlarging, the division can give an empty span, which is raised to one row.
        const int sy1 = std::max(sy0 + 1, (ty + 1) * bh / th);
        for (int tx = 0; tx < tw; ++tx) {
            const int sx0 = std::min(bw - 1, tx * bw / tw);
            const int sx1 = std::max(sx0 + 1, (tx + 1) * bw / tw);
            Rgba sum;
            for (int sy = sy0; sy < sy1; ++sy) {
                // Rows are pitch bytes apart, which need not be 4 times the width.
                const uint8_t *row = bitmap.buffer + static_cast<ptrdiff_t>(sy) * bitmap.pitch;
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t *p = row + 4 * sx; // premultiplied blue, green, red, alpha
                    sum.blue += p[0];
                    sum.green += p[1];
                    sum.red += p[2];
                    sum.alpha += p[3];
                }
            }
            const double count = static_cast<double>((sy1 - sy0) * (sx1 - sx0));
            // The picture has no partial transparency, so a pixel less than half covered stays as
            // it was. This also keeps the alpha sum above 0 for the divisions below.
            if (sum.alpha / count < 127.5) {
                continue;
            }
            // Dividing by the alpha sum undoes the premultiplying: a red sum of 400 over an alpha
            // sum of 800 gives 127.5. What lies beneath isn't blended in.
            picture.Plot(left + tx, top + ty,
                         Nearest(picture.palette, 255 * sum.red / sum.alpha,
                                 255 * sum.green / sum.alpha, 255 * sum.blue / sum.alpha));
        }
    }
}

} // namespace samplegen
