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
// Fonts are immutable once made, so copies of a font description share theirs.
//
// Both have stream forms, kept here beside the types as the colour's are beside XRGBColor (the
// streams are core code and cannot know these types): a font description is its face name as a
// string, then the size and the style as longs; a text style is its font description, then the
// format flags and the second field as longs, then the colour. A face name holds at most
// kMaxFaceLength characters, as the font it names does: a stream holding a longer one is damaged.

#include "framework/core/XRGBColor.h"
#include "framework/core/XString.h"
#include "platform/Fonts.h"

#include <cstdint>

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
    XFontSpec(const XFontSpec &other) = default;
    XFontSpec &operator=(const XFontSpec &other) = default;
    ~XFontSpec() = default;

    // Specs differ when their sizes, styles or face names do; the fonts are not compared.
    bool operator==(const XFontSpec &other) const;
    bool operator!=(const XFontSpec &other) const { return !(*this == other); }

    const XString &GetFace() const { return face_; }
    int32_t GetSize() const { return size_; }
    int32_t GetStyle() const { return style_; }

    // The logical font this description names.
    void GetLogFont(platform::LogFont &logFont) const;
    const platform::FontHandle &GetFont() const { return font_; }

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
