#pragma once
// Fonts and text styles by value.
//
// An XFontSpec names a font by face, size in points and style bits (bold, italic, underline) and
// owns the font made from them; it is never without one: a font that cannot be made makes the
// constructor throw CResourceException. The size becomes a pixel height the way the screen's
// resolution says (its lines over its height in inches, the inches from its millimetres with
// the screen driver's 25.3 millimetres to the inch), so 12 points are 16 pixels on the 96-dot
// screen; a screen under an inch high counts as a 96-dot one. An XTextSpec is the style the
// drawers' text output takes: DrawText's format flags, a reserved word, a colour and a font.
//
// Fonts are immutable once made, so copies of a font description share theirs; SetSize and
// SetStyle make a new font (and keep the old one when the value does not change).
//
// A font description also measures text on the screen (tab-expanded extents and the font's
// metrics) and fits a text to a width by cutting it, with or without an ellipsis. Measurements
// come from platform/Fonts, so they may differ from the screen fonts the game was drawn for by
// a pixel here and there.
//
// The resource forms, read in the little-endian order they were written in: 'XFnt' is 260
// bytes, a face name as a count byte and up to 255 characters, then the size and the style as
// signed 16-bit words; 'TxTr' is six signed 16-bit words: the id of its 'XFnt', the format, the
// reserved word, and red, green, blue (low bytes). A resource cut short is damaged and throws
// CResourceException.
//
// Both have stream forms, kept here beside the types as the colour's are beside XRGBColor (the
// streams are core code and cannot know these types): a font description is its face name as a
// string, then the size and the style as longs; a text style is its font description, then the
// format flags and the second field as longs, then the colour. A face name holds at most
// kMaxFaceLength characters, as the font it names does: a stream holding a longer one is damaged.

#include "framework/core/XRGBColor.h"
#include "framework/core/XSize.h"
#include "framework/core/XString.h"
#include "platform/Fonts.h"

#include <cstdint>
#include <functional>

class XInStream;
class XOutStream;

class XFontSpec {
public:
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kUnderline = 4;
    static constexpr uint32_t kMaxFaceLength = platform::LF_FACESIZE - 1;

    // "system", 12 points, plain.
    XFontSpec();
    XFontSpec(const XString &face, int32_t size, int32_t style);
    // From the 'XFnt' resource with that id.
    explicit XFontSpec(int32_t resourceId);
    XFontSpec(const XFontSpec &other) = default;
    XFontSpec &operator=(const XFontSpec &other) = default;
    ~XFontSpec() = default;

    // Specs differ when their sizes, styles or face names do; the fonts are not compared.
    bool operator==(const XFontSpec &other) const;
    bool operator!=(const XFontSpec &other) const { return !(*this == other); }

    const XString &GetFace() const { return face_; }
    int32_t GetSize() const { return size_; }
    int32_t GetStyle() const { return style_; }
    // Nothing when unchanged; otherwise a new font.
    void SetSize(int32_t size);
    void SetStyle(int32_t style);

    // The logical font this description names.
    void GetLogFont(platform::LogFont &logFont) const;
    const platform::FontHandle &GetFont() const { return font_; }

    // The font's metrics on the screen, in pixels.
    int32_t GetAscent() const;
    int32_t GetDescent() const;
    int32_t GetExternalLeading() const;
    int32_t GetHeight() const;
    int32_t GetMaxCharWidth() const;
    void GetMetrics(int32_t &ascent, int32_t &descent, int32_t &externalLeading,
                    int32_t &maxCharWidth) const;

    // The width and height of `count` characters with tabs at the default stops; (0, 0) for
    // none.
    XSize TextExtent(const char *text, uint32_t count) const;
    int32_t TextWidth(const XString &text) const;

    // The fit modes: cut at the end, keep "..." at the end, put "..." in the middle.
    static constexpr int32_t kFitCut = 0;
    static constexpr int32_t kFitEllipsisEnd = 1;
    static constexpr int32_t kFitEllipsisMiddle = 2;
    // The text cut to fit `maxWidth` pixels in the way `mode` says; a text that fits comes back
    // unchanged, and an unknown mode gives the text whole however wide it is.
    XString FitText(const XString &text, int32_t maxWidth, int32_t mode) const;
    // The same on a zero-terminated buffer, which receives the fitted text (never longer).
    void FitText(char *buffer, int32_t maxWidth, int32_t mode) const;
    // The fitting itself, over any measure of a text's width.
    static XString FitText(const XString &text, int32_t maxWidth, int32_t mode,
                           const std::function<int32_t(const XString &)> &measure);

    static constexpr int32_t kScreenDotsPerInch = 96;

    // The pixel height of a point size on the screen; CResourceException when the size is too
    // large for the arithmetic.
    static int32_t PointsToPixels(int32_t points);

private:
    void MakeFont();

    XString face_;
    int32_t size_ = 12;
    int32_t style_ = 0;
    platform::FontHandle font_;
};

class XTextSpec {
public:
    static constexpr int32_t kDefaultFormat = 4; // vertically centred, left aligned

    XTextSpec() = default;
    XTextSpec(const XFontSpec &font, const XRGBColor &color, int32_t format = kDefaultFormat,
              int32_t reserved = 0);
    // From the 'TxTr' resource with that id (and the 'XFnt' it names).
    explicit XTextSpec(int32_t resourceId);

    XFontSpec &GetFont() { return font_; }
    const XFontSpec &GetFont() const { return font_; }
    void SetFont(const XFontSpec &font) { font_ = font; }
    XRGBColor GetColor() const { return color_; }
    int32_t GetFormat() const { return format_; }
    int32_t GetReserved() const { return reserved_; }

private:
    int32_t format_ = kDefaultFormat;
    int32_t reserved_ = 0;
    XRGBColor color_;
    XFontSpec font_;
};

// The stream forms. A reader throws the stream's own exception for data cut short, and
// CFileException cause 14 for a face name longer than kMaxFaceLength, before anything is made;
// the extraction operators leave their target as it was when they throw. A writer throws
// XRangeException for a face name longer than kMaxFaceLength before it writes anything, so no
// stream is ever written that cannot be read back.
XFontSpec ReadFontSpec(XInStream &stream);
void WriteFontSpec(XOutStream &stream, const XFontSpec &font);
XTextSpec ReadTextSpec(XInStream &stream);
void WriteTextSpec(XOutStream &stream, const XTextSpec &style);
XInStream &operator>>(XInStream &stream, XFontSpec &font);
XOutStream &operator<<(XOutStream &stream, const XFontSpec &font);
XInStream &operator>>(XInStream &stream, XTextSpec &style);
XOutStream &operator<<(XOutStream &stream, const XTextSpec &style);

// A 32-bit CRC-style hash of `length` bytes from `seed` (reflected polynomial 0xEDB88320, no
// final inversion). With the seed 0xFFFFFFFF a value of 1, 2 or 4 bytes hashes to itself, read
// as a little-endian unsigned number.
uint32_t HashBytes(const void *data, uint32_t length, uint32_t seed);

// The system's simple beep, for rejected input.
void XBeep();
