/*
 * Turns logical font descriptions into FreeType faces and lays out and draws 8-bit text with them
 * as one-bit glyphs. CreateFontIndirect picks a file through fontconfig, sizes the face, derives
 * its metrics and keeps the result in a short list of recent fonts. LayoutText decodes the bytes,
 * splits them into lines and positions them; RenderText then walks the same lines again and emits
 * pixel runs. Measuring and drawing share WalkLine, so a line's width and its drawn glyphs follow
 * one pen path. A single process-wide mutex guards font creation, glyph rasterising and kerning
 * lookups; it is not recursive, so code that holds it must not call GetGlyph or GetKerning.
 */
#include "platform/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace platform {

namespace {

// Bounds only the list of recent fonts. A font dropped from it lives on while a caller still holds
// its handle.
constexpr size_t kFontCacheSize = 32;
constexpr int32_t kDefaultPixelHeight = 16;

// What fontconfig found, not what was asked for: bold and italic describe the matched face, so
// CreateFontIndirect can tell whether it must synthesise the style.
struct FaceMatch {
    std::string file;
    int index = 0;
    std::string family;
    bool bold = false;
    bool italic = false;
};

// The FreeType library, the fontconfig matches and the recently made fonts. Made once and kept
// until the process ends, so a font held by a static object never outlives its library.
struct FontSystem {
    std::mutex mutex;
    FT_Library library = nullptr;
    // Set before the first FT_Init_FreeType, so a failed start is remembered and later requests
    // return null without trying again.
    bool libraryTried = false;
    // Keyed by the requested family, bold and italic. Size is no part of the key, so one match
    // serves every height.
    std::map<std::tuple<std::string, bool, bool>, FaceMatch> matches;
    std::vector<std::pair<LogFont, FontHandle>> recent; // most recent last
};

FontSystem &System() {
    static FontSystem *system = new FontSystem;
    return *system;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which bytes from 0x80 up would be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Asks fontconfig for the nearest scalable face and remembers the answer. Failures are not stored,
// so the next request for the same key searches again. It reads and writes sys.matches, so the
// caller must hold the system mutex.
bool MatchFace(FontSystem &sys, const std::string &family, bool bold, bool italic, FaceMatch &out) {
    const auto key = std::make_tuple(family, bold, italic);
    if (auto it = sys.matches.find(key); it != sys.matches.end()) {
        out = it->second;
        return true;
    }
    if (!FcInit()) {
        return false;
    }
    FcPattern *pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configured aliases
    // and fallbacks, the second fills in properties the pattern still lacks.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8 *file = nullptr;
    FcChar8 *matchedFamily = nullptr;
    int index = 0;
    // These starting values stand when the match carries no weight or slant, which then counts as
    // regular and upright.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
    if (ok) {
        // The strings belong to the match pattern, so they are copied into `out` before
        // FcPatternDestroy releases them.
        out.file = reinterpret_cast<const char *>(file);
        out.index = index;
        out.family = matchedFamily ? reinterpret_cast<const char *>(matchedFamily) : family;
        // A demibold face already counts as bold and will not be emboldened on top; likewise an
        // oblique face counts as italic.
        out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        out.italic = slant != FC_SLANT_ROMAN;
        sys.matches.emplace(key, out);
    }
    FcPatternDestroy(match);
    return ok;
}

// Scales font units to pixels, rounding up; zero or negative units give 0. For example 1854 units
// at 16 pixels with 2048 units per em is 14.48, so 15. The product is formed in 64 bits.
int32_t CeilScale(int64_t units, int32_t ppem, int32_t unitsPerEm) {
    if (units <= 0) {
        return 0;
    }
    return static_cast<int32_t>((units * ppem + unitsPerEm - 1) / unitsPerEm);
}

// Scales to the nearest pixel, halves away from zero. The sign is taken off first because integer
// division truncates toward zero: -217 units at 16 of 2048 is -1.70 and gives -(4496 / 2048) = -2.
int32_t RoundScale(int64_t units, int32_t ppem, int32_t unitsPerEm) {
    const int64_t scaled = units * ppem;
    return static_cast<int32_t>(scaled >= 0 ? (scaled + unitsPerEm / 2) / unitsPerEm
                                            : -((-scaled + unitsPerEm / 2) / unitsPerEm));
}

// Bytes 0x80-0x9F of code page 1252; the rest of the page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Owns the FreeType face and its glyph cache. The face keeps the pixel size and any slant set on
// it by CreateFontIndirect, and Render relies on both.
struct Font::Impl {
    LogFont logFont;
    TextMetrics metrics;
    std::string family;
    int32_t ppem = 0;
    FT_Face face = nullptr;
    bool emboldened = false;
    int32_t underlinePosition = 1;
    int32_t underlineThickness = 1;
    std::unordered_map<char32_t, Glyph> glyphs;

    // The face is null when FT_New_Face failed. Otherwise this also releases it on
    // CreateFontIndirect's early returns.
    ~Impl() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }

    Glyph Render(char32_t c) const;
};

// Rasterises one character into a Glyph of its own. FreeType loads into the face's single glyph
// slot, which the next load overwrites, so the bits are copied out and the caller must hold the
// system mutex. A failed load gives an empty glyph with no advance; a failed rasterisation still
// keeps the advance, so the text after it stays in place.
Glyph Font::Impl::Render(char32_t c) const {
    Glyph g;
    if (c < 0x20 || c == 0x7F) {
        return g;
    }
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) {
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    // The linear advance is the unhinted one: 8.5 pixels is 557056 in 16.16, and shifted right by
    // 10 it is 544, or 8.5 * 64.
    int64_t advance = slot->linearHoriAdvance >> 10; // 16.16 to 1/64
    if (emboldened) {
        // Emboldening changes the slot's hinted advance, not the linear one. Only the difference
        // is carried over, so the rounding from hinting stays out of the result.
        const FT_Pos before = slot->advance.x;
        FT_GlyphSlot_Embolden(slot);
        advance += slot->advance.x - before;
    }
    g.advance = static_cast<int32_t>(advance);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return g;
    }
    const FT_Bitmap &bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int32_t>(bitmap.width);
    g.rows = static_cast<int32_t>(bitmap.rows);
    // Rows are repacked to the fewest whole bytes: a glyph 10 pixels wide takes (10 + 7) / 8 = 2.
    // FreeType's own rows may be padded further, so the source is stepped by bitmap.pitch and the
    // copy by g.pitch.
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<size_t>(g.pitch) * g.rows, 0);
    for (int32_t y = 0; y < g.rows; ++y) {
        const unsigned char *row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int32_t x = 0; x < g.width; ++x) {
            bool set = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // The leftmost pixel is the top bit: x = 10 is byte 1, mask 0x80 >> 2 = 0x20.
                set = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // A grey bitmap is cut at half coverage to get one bit a pixel.
                set = row[x] >= 128;
            }
            if (set) {
                g.bits[static_cast<size_t>(y) * g.pitch + (x >> 3)] |=
                    static_cast<uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    return g;
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const LogFont &Font::GetLogFont() const {
    return impl_->logFont;
}
const TextMetrics &Font::GetTextMetrics() const {
    return impl_->metrics;
}
const std::string &Font::GetFamilyName() const {
    return impl_->family;
}
int32_t Font::GetPixelSize() const {
    return impl_->ppem;
}
bool Font::HasKerning() const {
    return FT_HAS_KERNING(impl_->face);
}
bool Font::IsFixedPitch() const {
    return FT_IS_FIXED_WIDTH(impl_->face);
}
int32_t Font::GetUnderlinePosition() const {
    return impl_->underlinePosition;
}
int32_t Font::GetUnderlineThickness() const {
    return impl_->underlineThickness;
}

// Rasterises on first use. The returned reference stays good after the lock is released, because
// entries are never erased and an unordered_map keeps its elements in place when it grows.
const Glyph &Font::GetGlyph(char32_t c) {
    std::lock_guard lock(System().mutex);
    auto it = impl_->glyphs.find(c);
    if (it == impl_->glyphs.end()) {
        it = impl_->glyphs.emplace(c, impl_->Render(c)).first;
    }
    return it->second;
}

// Looks the pair up by glyph index. The unfitted mode leaves the distance in 1/64 pixel instead of
// rounding it to the grid, so WalkLine can add it straight to its pen. A failed lookup counts as
// no kerning.
int32_t Font::GetKerning(char32_t left, char32_t right) {
    if (!HasKerning()) {
        return 0;
    }
    std::lock_guard lock(System().mutex);
    FT_Vector delta{0, 0};
    FT_Face face = impl_->face;
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNFITTED, &delta) != 0) {
        return 0;
    }
    return static_cast<int32_t>(delta.x);
}

// Compares without regard to case, but an unlisted name is returned in its original spelling. An
// empty name falls to the sans face.
std::string MapFaceName(const std::string &faceName) {
    const std::string name = Lower(faceName);
    if (name.empty() || name == "ms sans serif" || name == "system" || name == "arial" ||
        name == "ms shell dlg" || name == "helvetica") {
        return "Liberation Sans";
    }
    if (name == "times new roman" || name == "times" || name == "ms serif") {
        return "Liberation Serif";
    }
    if (name == "courier new" || name == "courier") {
        return "Liberation Mono";
    }
    return faceName;
}

// Serves a repeated request from the recent list; otherwise matches a file, opens and sizes the
// face, works out its metrics and adds it to the list. The mutex is held throughout. Null comes
// back when the library will not start, no file matches, or the face cannot be opened, scaled or
// sized.
FontHandle CreateFontIndirect(const LogFont &requested) {
    FontSystem &sys = System();
    std::lock_guard lock(sys.mutex);
    LogFont logFont = requested;
    // Cut before the lookup, so names that agree in their first 31 characters share one font, and
    // the stored LogFont holds the shortened name.
    if (logFont.faceName.size() >= LF_FACESIZE) {
        logFont.faceName.resize(LF_FACESIZE - 1);
    }
    for (auto it = sys.recent.begin(); it != sys.recent.end(); ++it) {
        if (it->first == logFont) {
            // The handle is copied first because erase destroys the entry; putting it at the back
            // marks it as the latest used.
            FontHandle found = it->second;
            sys.recent.erase(it);
            sys.recent.emplace_back(logFont, found);
            return found;
        }
    }

    if (!sys.libraryTried) {
        sys.libraryTried = true;
        if (FT_Init_FreeType(&sys.library) != 0) {
            sys.library = nullptr;
        }
    }
    if (sys.library == nullptr) {
        return nullptr;
    }
    const bool bold = logFont.weight >= 600;
    const bool italic = logFont.italic != 0;
    FaceMatch match;
    if (!MatchFace(sys, MapFaceName(logFont.faceName), bold, italic, match)) {
        return nullptr;
    }
    auto impl = std::make_unique<Font::Impl>();
    if (FT_New_Face(sys.library, match.file.c_str(), match.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    const int32_t unitsPerEm = face->units_per_EM;
    if (!FT_IS_SCALABLE(face) || unitsPerEm <= 0) {
        return nullptr;
    }

    // The cell: the face's Windows ascent and descent where it gives them.
    int64_t ascentUnits = face->ascender;
    // FreeType gives the descender as negative below the baseline; from here on descent is a
    // positive distance.
    int64_t descentUnits = -int64_t{face->descender};
    int64_t lineGapUnits = std::max<int64_t>(0, face->height - (ascentUnits + descentUnits));
    int64_t averageUnits = 0;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF. The sum is tested too, since a zero
    // cell height would be useless as a measure.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        const int64_t hheaHeight = ascentUnits + descentUnits + lineGapUnits;
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
        // The gap is recomputed so that the overall line pitch survives the change of cell: 1900 +
        // 500 with a gap of 100 is 2500, and Windows values of 1950 + 500 leave 50.
        lineGapUnits = std::max<int64_t>(0, hheaHeight - (ascentUnits + descentUnits));
        averageUnits = os2->xAvgCharWidth;
    }
    int32_t ppem = kDefaultPixelHeight;
    if (logFont.height < 0) {
        // The smallest int32_t has no positive counterpart, so it is turned into 0, which the
        // clamp below raises to 1.
        ppem = logFont.height == std::numeric_limits<int32_t>::min() ? 0 : -logFont.height;
    } else if (logFont.height > 0) {
        // Solves for the em whose cell has the requested height, to the nearest pixel: height 18
        // with 2048 units per em and a cell of 2355 units gives (36864 + 1177) / 2355 = 16.
        ppem = static_cast<int32_t>(
            (int64_t{logFont.height} * unitsPerEm + (ascentUnits + descentUnits) / 2) /
            std::max<int64_t>(1, ascentUnits + descentUnits));
    }
    ppem = std::clamp(ppem, 1, 2048);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
        return nullptr;
    }
    impl->ppem = ppem;
    impl->family = match.family;
    impl->logFont = logFont;
    // Emboldens only when both fontconfig and the face's own flags say it is not bold; either one
    // alone is enough to prevent doubling. The slant below follows the same rule.
    impl->emboldened = bold && !match.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    if (italic && !match.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
        FT_Matrix slant{0x10000, 0x0366A, 0, 0x10000}; // a shear of about 12 degrees
        // The transform stays with the face and applies to each later glyph load, so Render needs
        // no italic case.
        FT_Set_Transform(face, &slant, nullptr);
    }

    TextMetrics &m = impl->metrics;
    // Ascent and descent round up separately, so the cell can exceed a plain scaling: 1854 and 434
    // units at 16 of 2048 give 15 + 4 = 19, though together they come to 17.9. Internal leading is
    // then 19 - 16 = 3.
    m.ascent = CeilScale(ascentUnits, ppem, unitsPerEm);
    m.descent = CeilScale(descentUnits, ppem, unitsPerEm);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - ppem);
    m.externalLeading = RoundScale(lineGapUnits, ppem, unitsPerEm);
    m.maxCharWidth = RoundScale(face->max_advance_width, ppem, unitsPerEm);
    m.aveCharWidth = RoundScale(averageUnits, ppem, unitsPerEm);
    m.weight = logFont.weight;
    m.italic = italic;
    m.underlined = logFont.underline != 0;
    // Font units put the underline below the baseline as a negative number, hence the sign change.
    // Both values are at least 1, so the line is visible and clear of the baseline at small sizes.
    impl->underlinePosition =
        std::max(1, RoundScale(-int64_t{face->underline_position}, ppem, unitsPerEm));
    impl->underlineThickness = std::max(1, RoundScale(face->underline_thickness, ppem, unitsPerEm));

    // `m` still refers to live metrics after this move: the unique_ptr changes hands, but the Impl
    // it points to stays where it is.
    FontHandle font(new Font(std::move(impl)));
    // Render is called directly because GetGlyph would lock the mutex already held here. The
    // advance is in 1/64 pixel, so 544 becomes (544 + 32) >> 6 = 9.
    if (m.aveCharWidth <= 0) {
        // A face without the average: that of the letter x, as older faces were measured.
        const int64_t x = font->impl_->Render(U'x').advance;
        m.aveCharWidth = static_cast<int32_t>(std::max<int64_t>(1, (x + 32) >> 6));
    }
    // The front entry is the one unused for longest, since hits and new fonts both go to the back.
    if (sys.recent.size() >= kFontCacheSize) {
        sys.recent.erase(sys.recent.begin());
    }
    sys.recent.emplace_back(logFont, font);
    return font;
}

// Byte 0x80 gives U+20AC from the table, while 0xE9 is U+00E9 unchanged. Bytes the table maps to
// themselves, such as 0x81, come out as control characters.
char32_t AnsiToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kWindows1252High[byte - 0x80];
    }
    return byte;
}

// Inverts AnsiToUnicode by trying each byte from 1 up, so the two cannot disagree. U+0080 is
// refused, for instance, because byte 0x80 stands for U+20AC.
bool UnicodeToAnsi(char32_t c, uint8_t *byte) {
    for (int b = 1; b < 256; ++b) {
        if (AnsiToUnicode(static_cast<uint8_t>(b)) == c) {
            *byte = static_cast<uint8_t>(b);
            return true;
        }
    }
    return false;
}

std::string UnicodeTextToAnsi(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text) {
        // UnicodeToAnsi leaves the byte alone on failure, so the question mark set here survives
        // as the replacement.
        uint8_t byte = '?';
        UnicodeToAnsi(c, &byte);
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

InkRows GetInkRows(const Glyph &glyph) {
    InkRows ink;
    ink.top = glyph.top;
    const auto rows = static_cast<size_t>(std::max(0, glyph.rows));
    // Starting at the extremes leaves first > last in a row without ink, the mark
    // ClosestPenDistance tests for.
    ink.first.assign(rows, std::numeric_limits<int32_t>::max());
    ink.last.assign(rows, std::numeric_limits<int32_t>::min());
    for (int32_t y = 0; y < glyph.rows; ++y) {
        for (int32_t x = 0; x < glyph.width; ++x) {
            if (glyph.IsSet(x, y)) {
                const auto row = static_cast<size_t>(y);
                ink.first[row] = std::min(ink.first[row], glyph.left + x);
                // Columns are visited left to right, so the latest one seen is the last.
                ink.last[row] = glyph.left + x;
                ink.any = true;
            }
        }
    }
    return ink;
}

// Takes the largest distance demanded by any pair of neighbouring inked rows. Where the left ink
// ends at column 4 and the right begins at 1, the pens need 4 + 2 - 1 = 5: the right ink then
// starts at column 6 and column 5 stays blank.
int32_t ClosestPenDistance(const InkRows &left, const InkRows &right) {
    int32_t closest = kNoCloseRows;
    for (size_t r = 0; r < left.last.size(); ++r) {
        // Skipping blank rows also keeps the extreme markers out of the arithmetic below, where
        // they would overflow.
        if (left.first[r] > left.last[r]) {
            continue;
        }
        // Rows from the baseline: the left glyph's row r lies on the right glyph's row y + top.
        const int32_t y = static_cast<int32_t>(r) - left.top;
        // The rows directly above and below count as well, so strokes cannot meet at a corner.
        for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t row = y + dy + right.top;
            if (row < 0 || row >= static_cast<int32_t>(right.first.size())) {
                continue;
            }
            const auto q = static_cast<size_t>(row);
            if (right.first[q] <= right.last[q]) {
                closest = std::max(closest, left.last[r] + 2 - right.first[q]);
            }
        }
    }
    return closest;
}

// ---- Layout ----------------------------------------------------------------------------------

namespace {

// With prefixes on, "a&b" becomes "ab", "&&&x" becomes "&x" and a trailing ampersand disappears.
// Each byte yields at most one character, so the reserved size suffices.
std::u32string Decode(std::string_view text, bool prefixes) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (prefixes && byte == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back(U'&');
                ++i;
            }
            continue;
        }
        out.push_back(AnsiToUnicode(byte));
    }
    return out;
}

// Walks a line: fn (pen, glyph) for each glyph, the pen in 1/64 pixel from the line's start;
// answers the pen after the last one. Glyphs are hinted for one bit a pixel, which can widen a
// letter's ink past the face's unhinted advance: a letter that would touch the one before it
// moves right until a blank column parts them (at small sizes "red" ran into one shape). A
// typewriter face keeps its letters in their columns.
template <class F>
int64_t WalkLine(Font &font, const std::u32string &line, bool expandTabs, int32_t tabWidth,
                 F &&fn) {
    int64_t pen = 0;
    // Zero means there is no neighbour to kern against: at the start of a line and right after an
    // expanded tab.
    char32_t previous = 0;
    InkRows previousInk;
    int32_t previousX = 0;
    const bool parted = !font.IsFixedPitch();
    for (char32_t c : line) {
        if (c == U'\t' && expandTabs && tabWidth > 0) {
            // Goes to the next stop strictly beyond the pen, after rounding it up to a whole
            // pixel. With stops every 56 pixels, a pen at 60.5 moves to 112, and one exactly at 56
            // also moves to 112.
            const int64_t pixel = (pen + 63) >> 6;
            pen = ((pixel / tabWidth + 1) * tabWidth) << 6;
            previous = 0;
            previousInk = {};
            continue;
        }
        if (c == U'\t') {
            // A tab that is not expanded takes the place of a space.
            c = U' ';
        }
        if (previous != 0) {
            pen += font.GetKerning(previous, c);
        }
        const Glyph &g = font.GetGlyph(c);
        // In a fixed-pitch face the ink is left empty, which switches off the pushing below.
        InkRows ink = parted ? GetInkRows(g) : InkRows{};
        if (ink.any) {
            // Ink on rows that never come near the other letter's (a quote before a full stop)
            // cannot touch it: no push.
            const int32_t closest =
                previousInk.any ? ClosestPenDistance(previousInk, ink) : kNoCloseRows;
            if (closest != kNoCloseRows) {
                // Rounded just as RenderText rounds the pen, so the gap is judged at the pixels
                // where the glyphs will really be drawn.
                const int32_t x = static_cast<int32_t>((pen + 32) >> 6);
                // If the pair needs 7 pixels and stands 5 apart, the pen moves 2 pixels, or 128
                // units. The push stays in the pen, so it shifts the rest of the line and counts
                // in its width.
                const int32_t push = closest - (x - previousX);
                pen += int64_t{std::max(0, push)} << 6;
            }
            // Computed again because the push may have moved the pen.
            previousX = static_cast<int32_t>((pen + 32) >> 6);
            previousInk = std::move(ink);
        } else {
            previousInk = {}; // a space parts the words
        }
        fn(pen, g);
        pen += g.advance;
        previous = c;
    }
    return pen;
}

// Runs the walk with a callback that does nothing and rounds the final pen. This is the advance
// width, not the extent of the ink, and is kept from going below zero.
int32_t LineWidth(Font &font, const std::u32string &line, bool expandTabs, int32_t tabWidth) {
    const int64_t pen = WalkLine(font, line, expandTabs, tabWidth, [](int64_t, const Glyph &) {});
    return static_cast<int32_t>(std::max<int64_t>(0, (pen + 32) >> 6));
}

// With DT_TABSTOP, a count of 4 and an average width of 7 put stops every 28 pixels. Both factors
// are at least 1, so WalkLine never divides by zero.
int32_t TabWidth(const Font &font, uint32_t format) {
    int32_t chars = 8;
    if (format & DT_TABSTOP) {
        chars = static_cast<int32_t>((format >> 8) & 0xFF);
    }
    return std::max(1, chars) * std::max(1, font.GetTextMetrics().aveCharWidth);
}

// Breaks a paragraph between words so that each line fits the width where it can.
void WrapParagraph(Font &font, const std::u32string &paragraph, int64_t width, bool expandTabs,
                   int32_t tabWidth, std::vector<std::u32string> &lines) {
    // Each pass takes one word and the spaces after it. The line carries its trailing spaces along
    // until it is closed, so they are still there if another word follows.
    std::u32string line;
    bool lineHasWord = false;
    size_t i = 0;
    const size_t n = paragraph.size();
    auto isSpace = [](char32_t c) { return c == U' '; };
    while (i < n) {
        size_t wordEnd = i;
        while (wordEnd < n && !isSpace(paragraph[wordEnd])) {
            ++wordEnd;
        }
        size_t spaceEnd = wordEnd;
        while (spaceEnd < n && isSpace(paragraph[spaceEnd])) {
            ++spaceEnd;
        }
        std::u32string candidate = line + paragraph.substr(i, wordEnd - i);
        // The candidate is measured without the spaces that follow the word, so those may hang
        // past the edge. Requiring an earlier word keeps an overlong one from leaving an empty
        // line before it; leading spaces alone do not count as a word.
        if (lineHasWord && LineWidth(font, candidate, expandTabs, tabWidth) > width) {
            while (!line.empty() && isSpace(line.back())) {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            line = paragraph.substr(i, wordEnd - i);
        } else {
            line = std::move(candidate);
        }
        lineHasWord = lineHasWord || wordEnd > i;
        line.append(paragraph, wordEnd, spaceEnd - wordEnd);
        i = spaceEnd;
    }
    // A paragraph made only of spaces keeps them. The push after this is unconditional, so an
    // empty paragraph still takes up a line.
    if (lineHasWord) {
        while (!line.empty() && isSpace(line.back())) {
            line.pop_back();
        }
    }
    lines.push_back(std::move(line));
}

} // namespace

// Splits the decoded text into lines first, then measures and places each one. Every path yields
// at least one line, even for empty text, which the use of front() further down depends on.
TextLayout LayoutText(Font &font, std::string_view text, const IntRect &rect, uint32_t format) {
    TextLayout layout;
    layout.format = format;
    layout.tabWidth = TabWidth(font, format);
    const bool expandTabs = (format & DT_EXPANDTABS) != 0;
    const TextMetrics &tm = font.GetTextMetrics();
    const int32_t lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);
    const std::u32string all = Decode(text, (format & DT_NOPREFIX) == 0);

    std::vector<std::u32string> lines;
    if (format & DT_SINGLELINE) {
        std::u32string line;
        // Line ends are dropped, not replaced by a space, so the text on either side of one joins
        // up.
        for (char32_t c : all) {
            if (c != U'\r' && c != U'\n') {
                line.push_back(c);
            }
        }
        lines.push_back(std::move(line));
    } else {
        const int64_t width = int64_t{rect.right} - rect.left;
        size_t start = 0;
        // A line end at the very end of the text opens one more, empty line: "a\r\nb\n" gives "a",
        // "b" and "". A carriage return followed by a line feed counts as one end; either alone
        // also counts.
        while (true) {
            size_t end = start;
            while (end < all.size() && all[end] != U'\r' && all[end] != U'\n') {
                ++end;
            }
            const std::u32string paragraph = all.substr(start, end - start);
            if (format & DT_WORDBREAK) {
                WrapParagraph(font, paragraph, width, expandTabs, layout.tabWidth, lines);
            } else {
                lines.push_back(paragraph);
            }
            if (end >= all.size()) {
                break;
            }
            start = end + 1;
            if (all[end] == U'\r' && start < all.size() && all[start] == U'\n') {
                ++start;
            }
        }
    }

    const int64_t rectWidth = int64_t{rect.right} - rect.left;
    const int64_t rectHeight = int64_t{rect.bottom} - rect.top;
    int64_t top = rect.top;
    // Vertical placement applies to a single line only, and the bottom flag wins over centring.
    // Text taller than the rectangle gets a top above it.
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & DT_BOTTOM)) {
        top = rect.bottom - int64_t{lineHeight};
    } else if (single && (format & DT_VCENTER)) {
        top = rect.top + (rectHeight - lineHeight) / 2;
    }
    int32_t widest = 0;
    for (std::u32string &text32 : lines) {
        TextLine line;
        line.width = LineWidth(font, text32, expandTabs, layout.tabWidth);
        widest = std::max(widest, line.width);
        int64_t x = rect.left;
        if (format & DT_CENTER) {
            x = rect.left + (rectWidth - line.width) / 2;
        } else if (format & DT_RIGHT) {
            x = rect.right - int64_t{line.width};
        }
        // Half the 32-bit range leaves room for the ascent and glyph offsets that RenderText adds
        // in 32 bits.
        line.x = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
        line.top = static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2));
        line.text = std::move(text32);
        layout.lines.push_back(std::move(line));
        top += lineHeight;
    }
    const int64_t total = int64_t{lineHeight} * static_cast<int64_t>(layout.lines.size());
    int64_t height = total;
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) {
        height = int64_t{layout.lines.front().top} + lineHeight - rect.top;
    }
    layout.height = static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX));
    layout.bounds = {
        rect.left, rect.top,
        static_cast<int32_t>(std::min<int64_t>(int64_t{rect.left} + widest, INT32_MAX)),
        static_cast<int32_t>(std::min<int64_t>(rect.top + total, INT32_MAX))};
    return layout;
}

// Replays each line through WalkLine with the tab width and tab flag stored in the layout, so it
// needs the same font that LayoutText was given. Glyph positions are rounded one by one from the
// fractional pen, so rounding errors do not add up along the line.
void RenderText(Font &font, const TextLayout &layout,
                const std::function<void(int32_t x, int32_t y, int32_t length)> &run) {
    const int32_t ascent = font.GetTextMetrics().ascent;
    const bool expandTabs = (layout.format & DT_EXPANDTABS) != 0;
    for (const TextLine &line : layout.lines) {
        const int32_t baseline = line.top + ascent;
        WalkLine(font, line.text, expandTabs, layout.tabWidth, [&](int64_t pen, const Glyph &g) {
            const int32_t gx = line.x + static_cast<int32_t>((pen + 32) >> 6) + g.left;
            const int32_t gy = baseline - g.top;
            for (int32_t y = 0; y < g.rows; ++y) {
                int32_t x = 0;
                // Joins neighbouring set pixels into one call: a row 0110111 gives a run at 1 of
                // length 2 and one at 4 of length 3.
                while (x < g.width) {
                    if (!g.IsSet(x, y)) {
                        ++x;
                        continue;
                    }
                    const int32_t start = x;
                    while (x < g.width && g.IsSet(x, y)) {
                        ++x;
                    }
                    run(gx + start, gy + y, x - start);
                }
            }
        });
        // The underline covers the whole advance width, spaces included, and may hand out pixels
        // again that a descender already covered.
        if (font.GetLogFont().underline && line.width > 0) {
            for (int32_t t = 0; t < font.GetUnderlineThickness(); ++t) {
                run(line.x, baseline + font.GetUnderlinePosition() + t, line.width);
            }
        }
    }
}

// Ampersands are kept as ordinary characters here. Empty text has no height either, unlike in
// LayoutText, where it still makes a line.
TextExtent GetTabbedTextExtent(Font &font, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::u32string line = Decode(text, false);
    return {LineWidth(font, line, true, TabWidth(font, 0)), font.GetTextMetrics().height};
}

} // namespace platform
