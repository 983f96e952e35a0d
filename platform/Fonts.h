#pragma once
// Text for an 8-bit world: fonts as the graphics layer the framework was written against knew
// them (a logical font description, a font made from it, its text metrics), glyphs rasterised to
// one bit per pixel, and the layout of DrawText (alignment, word breaks, tabs, lines).
//
// Faces come from the system through fontconfig and are rasterised by FreeType, hinted for
// monochrome output, so every pixel of a glyph is either the text colour or left alone. The
// Windows face names the game asks for map to installed faces: "MS Sans Serif" and "System" to a
// sans face, "Arial" to Liberation Sans, "Times New Roman" to Liberation Serif, "Courier New" to
// Liberation Mono; any other name goes to fontconfig as it is, whose own substitution decides.
// A bold or italic request that finds no such face is synthesised (emboldened, slanted).
//
// Sizes follow LOGFONT: a negative height is the character height (the em) in pixels, a positive
// one the cell height (ascent + descent), 0 a default of 16 pixels. The cell's ascent and descent
// are the face's Windows metrics (its OS/2 table), rounded up, so every glyph fits the cell.
// Glyphs are placed by the face's own advance widths, unhinted and carried in fractions of a
// pixel along a line, with the face's kerning pairs where it has them, so the width of a text is
// within a pixel of what the face's metrics make of it at any size.
//
// Text is 8-bit, in the Windows Western code page (1252). Fonts are made, cached and measured
// behind one lock; the rasterised glyphs of a font are kept for the font's life.

#include "platform/PaletteDisplay.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;
inline constexpr size_t LF_FACESIZE = 32; // a face name holds at most 31 characters

// A logical font (LOGFONT).
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = FW_NORMAL;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName;

    bool operator==(const LogFont &) const = default;
};

// TEXTMETRIC, as far as the framework reads it; in pixels.
struct TextMetrics {
    int32_t height = 0; // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0; // height less the em
    int32_t externalLeading = 0; // the face's advice for the space between lines
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = FW_NORMAL;
    bool italic = false;
    bool underlined = false;
};

// One rasterised glyph: `rows` rows of `width` pixels, one bit each, most significant bit first,
// `pitch` bytes a row. `left` is the distance from the pen to the first column, `top` the rows
// from the first row down to the baseline. `advance` moves the pen, in 1/64 pixel.
struct Glyph {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    int32_t pitch = 0;
    int32_t advance = 0;
    std::vector<uint8_t> bits;

    bool IsSet(int32_t x, int32_t y) const {
        return (bits[static_cast<size_t>(y) * pitch + (x >> 3)] & (0x80 >> (x & 7))) != 0;
    }
};

// A glyph's ink row by row: the first and last inked column of each of its rows, counted from
// the pen (first > last in a row without ink); its rows lie as the glyph's.
struct InkRows {
    int32_t top = 0;
    std::vector<int32_t> first;
    std::vector<int32_t> last;
    bool any = false;
};
InkRows GetInkRows(const Glyph &glyph);

// The least distance in pixels from one glyph's pen to the next one's at which no stroke of the
// two touches, across a row or a diagonal: a blank column stays between them. kNoCloseRows when
// they cannot touch at any distance: either has no ink, or no inked row of one lies within a row
// of an inked row of the other (a quote and a full stop).
inline constexpr int32_t kNoCloseRows = std::numeric_limits<int32_t>::min();
int32_t ClosestPenDistance(const InkRows &left, const InkRows &right);

// A font made from a logical font: one face at one size.
class Font {
public:
    ~Font();
    Font(const Font &) = delete;
    Font &operator=(const Font &) = delete;

    const LogFont &GetLogFont() const;
    const TextMetrics &GetTextMetrics() const;
    // The family of the face in use ("Liberation Sans").
    const std::string &GetFamilyName() const;
    // The em in pixels.
    int32_t GetPixelSize() const;

    // The glyph of a character (the face's missing-glyph box when it has none; control
    // characters are empty and do not advance).
    const Glyph &GetGlyph(char32_t c);
    bool HasKerning() const;
    // Every glyph of the face takes the same advance (a typewriter face).
    bool IsFixedPitch() const;
    // The kerning between two characters in 1/64 pixel (usually negative); 0 without kerning.
    int32_t GetKerning(char32_t left, char32_t right);

    // Where the underline lies: rows below the baseline to its first row, and its thickness.
    int32_t GetUnderlinePosition() const;
    int32_t GetUnderlineThickness() const;

private:
    friend std::shared_ptr<Font> CreateFontIndirect(const LogFont &);
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

using FontHandle = std::shared_ptr<Font>;

// The font for a logical font, shared with earlier requests for the same one; null when no face
// can be had at all.
FontHandle CreateFontIndirect(const LogFont &logFont);
// The family a face name asks fontconfig for (see above).
std::string MapFaceName(const std::string &faceName);

// The character of a byte of Windows Western text.
char32_t AnsiToUnicode(uint8_t byte);
// The byte of Windows Western text that shows `c`; false (and `byte` untouched) for a character
// the code page lacks. The character 0 has no byte: it would end the text.
bool UnicodeToAnsi(char32_t c, uint8_t *byte);
// Text in Windows Western bytes; a character the code page lacks becomes "?", as the system's
// own conversion made it.
std::string UnicodeTextToAnsi(std::u32string_view text);

// DrawText format flags.
inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_TABSTOP = 0x80;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_EXTERNALLEADING = 0x200;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;

// One laid-out line: its pen start, the top of its cell, its width and its characters.
struct TextLine {
    int32_t x = 0;
    int32_t top = 0;
    int32_t width = 0;
    std::u32string text;
};

struct TextLayout {
    std::vector<TextLine> lines;
    // DrawText's answer: the height of the text; with DT_VCENTER or DT_BOTTOM on a single line,
    // the offset from the rectangle's top to the bottom of the text.
    int32_t height = 0;
    // The rectangle DT_CALCRECT gives: from the rectangle's top-left corner, as wide as the
    // widest line and as tall as the lines.
    IntRect bounds;
    uint32_t format = 0;
    int32_t tabWidth = 0;
};

// Lays the text out in the rectangle as DrawText does: lines broken at line ends (unless
// DT_SINGLELINE) and, with DT_WORDBREAK, between words where a word would pass the right edge (a
// word wider than the rectangle keeps its own line); each line left, centred or right aligned;
// a single line at the top, centred or at the bottom; tabs to stops every eight average
// characters (DT_TABSTOP: the count in bits 8-15) with DT_EXPANDTABS; without DT_NOPREFIX an
// ampersand is dropped and a doubled one kept as one.
TextLayout LayoutText(Font &font, std::string_view text, const IntRect &rect, uint32_t format);

// Hands out the set pixels of the laid-out text as horizontal runs (x, y, length), with the
// font's underline when it has one. The runs are not clipped.
void RenderText(Font &font, const TextLayout &layout,
                const std::function<void(int32_t x, int32_t y, int32_t length)> &run);

// The width and height of one line of text with tabs at the default stops (GetTabbedTextExtent
// without tab positions).
struct TextExtent {
    int32_t width = 0;
    int32_t height = 0;
};
TextExtent GetTabbedTextExtent(Font &font, std::string_view text);

} // namespace platform
