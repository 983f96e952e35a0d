#include "framework/media/XFontSpec.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

// a x b / c rounded to nearest, halves away from zero; -1 for a zero divisor or a result that
// does not fit, as the system's MulDiv answers.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) {
        return -1;
    }
    const int64_t product = int64_t{a} * b;
    const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    const int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max() ||
        result < std::numeric_limits<int32_t>::min()) {
        return -1;
    }
    return static_cast<int32_t>(result);
}

} // namespace

XFontSpec::XFontSpec() : face_("system") {
    MakeFont();
}

XFontSpec::XFontSpec(const XString &face, int32_t size, int32_t style)
    : face_(face), size_(size), style_(style) {
    MakeFont();
}

bool XFontSpec::operator==(const XFontSpec &other) const {
    return size_ == other.size_ && style_ == other.style_ && face_ == other.face_;
}

int32_t XFontSpec::PointsToPixels(int32_t points) {
    platform::DeviceContext screen;
    const int32_t lines = screen.GetDeviceCaps(platform::VERTRES);
    const int32_t millimetres = screen.GetDeviceCaps(platform::VERTSIZE);
    const int32_t inches = MulDiv(millimetres, 10, 253);
    int32_t dotsPerInch = inches > 0 ? MulDiv(lines, 1, inches) : -1;
    if (dotsPerInch <= 0) {
        // A screen too small to give a resolution (under an inch high) is taken as the
        // standard 96-dot screen.
        dotsPerInch = kScreenDotsPerInch;
    }
    const int32_t pixels = MulDiv(points, dotsPerInch, 72);
    if (pixels == -1) {
        throw CResourceException("A font of " + std::to_string(points) +
                                 " points cannot be made on this screen.");
    }
    return pixels;
}

void XFontSpec::MakeFont() {
    platform::LogFont lf;
    lf.height = -PointsToPixels(size_);
    lf.weight = (style_ & kBold) ? platform::FW_BOLD : platform::FW_NORMAL;
    lf.italic = (style_ & kItalic) ? 1 : 0;
    lf.underline = (style_ & kUnderline) ? 1 : 0;
    lf.outPrecision = 7; // TrueType faces only
    lf.faceName.assign(face_.GetData(), face_.GetLength());
    if (lf.faceName.size() >= platform::LF_FACESIZE) {
        lf.faceName.resize(platform::LF_FACESIZE - 1);
    }
    font_ = platform::CreateFontIndirect(lf);
    if (!font_) {
        throw CResourceException("No installed font can stand in for \"" + lf.faceName + "\".");
    }
}

void XFontSpec::GetLogFont(platform::LogFont &logFont) const {
    if (!font_) {
        throw CResourceException("The font description has no font.");
    }
    logFont = font_->GetLogFont();
}

XTextSpec::XTextSpec(const XFontSpec &font, const XRGBColor &color, int32_t format,
                     int32_t reserved)
    : format_(format), reserved_(reserved), color_(color), font_(font) {}

namespace {

void CheckFaceToWrite(const XString &face) {
    if (face.GetLength() > XFontSpec::kMaxFaceLength) {
        throw XRangeException("The font name \"" + std::string(face.CStr(), face.GetLength()) +
                              "\" is longer than " + std::to_string(XFontSpec::kMaxFaceLength) +
                              " characters and cannot be saved.");
    }
}

} // namespace

XFontSpec ReadFontSpec(XInStream &stream) {
    XString face;
    stream.ReadString(face);
    if (face.GetLength() > XFontSpec::kMaxFaceLength) {
        throw CFileException(CFileException::endOfFile, {},
                             "The data is damaged: a font name is longer than " +
                                 std::to_string(XFontSpec::kMaxFaceLength) + " characters.");
    }
    const int32_t size = stream.ReadLong();
    const int32_t style = stream.ReadLong();
    return XFontSpec(face, size, style);
}

void WriteFontSpec(XOutStream &stream, const XFontSpec &font) {
    CheckFaceToWrite(font.GetFace());
    stream.WriteString(font.GetFace());
    stream.WriteLong(font.GetSize());
    stream.WriteLong(font.GetStyle());
}

XTextSpec ReadTextSpec(XInStream &stream) {
    const XFontSpec font = ReadFontSpec(stream);
    const int32_t format = stream.ReadLong();
    const int32_t reserved = stream.ReadLong();
    const XRGBColor color = ReadColor(stream);
    return XTextSpec(font, color, format, reserved);
}

void WriteTextSpec(XOutStream &stream, const XTextSpec &style) {
    CheckFaceToWrite(style.GetFont().GetFace());
    WriteFontSpec(stream, style.GetFont());
    stream.WriteLong(style.GetFormat());
    stream.WriteLong(style.GetReserved());
    WriteColor(stream, style.GetColor());
}

XInStream &operator>>(XInStream &stream, XFontSpec &font) {
    font = ReadFontSpec(stream);
    return stream;
}

XOutStream &operator<<(XOutStream &stream, const XFontSpec &font) {
    WriteFontSpec(stream, font);
    return stream;
}

XInStream &operator>>(XInStream &stream, XTextSpec &style) {
    style = ReadTextSpec(stream);
    return stream;
}

XOutStream &operator<<(XOutStream &stream, const XTextSpec &style) {
    WriteTextSpec(stream, style);
    return stream;
}
