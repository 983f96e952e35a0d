/*
 * Turns a face name, a point size and style bits into a platform font, measures and shortens text
 * with it, and loads and saves font and text descriptions. The constructors that take a resource,
 * explicit values or nothing all finish in MakeFont, which fills font_ from the other fields; the
 * metrics and text extents are then read from font_. A change of size or style therefore builds a
 * new object instead of altering a field. The stream readers and writers come in pairs whose field
 * order is the saved format, so both sides must change together.
 */
#include "framework/media/XFontSpec.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XResource.h"
#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/MulDiv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// A little-endian signed word of resource data.
int16_t Word(const uint8_t *bytes, size_t at) {
    // The cast to a signed word brings back negative values: the bytes FE FF make 0xFFFE, which is
    // -2.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
}

// The bytes of a locked resource, checked to hold at least `needed` of them.
const uint8_t *ResourceBytes(XResource &resource, int32_t needed, const char *what, int32_t id) {
    // The pointer leads into the resource's own data, so the caller must be done with it before
    // its lock ends.
    const auto *bytes = static_cast<const uint8_t *>(resource.GetData());
    if (bytes == nullptr || !resource.IsLoaded()) {
        throw CResourceException(std::string("The ") + what + " resource " + std::to_string(id) +
                                 " could not be loaded.");
    }
    if (resource.GetSize() < needed) {
        throw CResourceException(std::string("The ") + what + " resource " + std::to_string(id) +
                                 " is damaged: it holds " + std::to_string(resource.GetSize()) +
                                 " bytes where " + std::to_string(needed) + " are needed.");
    }
    return bytes;
}

// One length byte, 255 bytes for the name, then the size word at 256 and the style word at 258
// make 260.
constexpr int32_t kFontResourceSize = 260;
// Six words: font id, format, reserved, red, green and blue.
constexpr int32_t kTextStyleResourceSize = 12;

} // namespace

XFontSpec::XFontSpec(int32_t resourceId) {
    XResource resource(kFontType, resourceId);
    {
        XLocker lock(resource);
        const uint8_t *bytes = ResourceBytes(resource, kFontResourceSize, "font", resourceId);
        // The name is counted, not ended by a zero. Its length is one byte, so even 255 characters
        // stop short of the size word at 256, and the size check above covers them.
        face_ = XString(reinterpret_cast<const char *>(bytes + 1), bytes[0]);
        size_ = Word(bytes, 256);
        style_ = Word(bytes, 258);
    }
    MakeFont();
}

XFontSpec::XFontSpec() : face_("system") {
    MakeFont();
}

XFontSpec::XFontSpec(const XString &face, int32_t size, int32_t style)
    : face_(face), size_(size), style_(style) {
    MakeFont();
}

bool XFontSpec::operator==(const XFontSpec &other) const {
    // The font handle is left out, because it follows from these three fields.
    return size_ == other.size_ && style_ == other.style_ && face_ == other.face_;
}

int32_t XFontSpec::PointsToPixels(int32_t points) {
    platform::DeviceContext screen;
    const int32_t lines = screen.GetDeviceCaps(platform::VERTRES);
    const int32_t millimetres = screen.GetDeviceCaps(platform::VERTSIZE);
    // The height in millimetres becomes whole inches, at 25.3 mm to the inch. A screen of 1080
    // lines and 300 mm gives 12 inches, then 90 dots per inch, and a 12-point font becomes 15
    // pixels.
    const int32_t inches = MulDiv(millimetres, 10, 253);
    int32_t dotsPerInch = inches > 0 ? MulDiv(lines, 1, inches) : -1;
    if (dotsPerInch <= 0) {
        // A screen too small to give a resolution (under an inch high) is taken as the
        // standard 96-dot screen.
        dotsPerInch = kScreenDotsPerInch;
    }
    const int32_t pixels = MulDiv(points, dotsPerInch, 72);
    // MulDiv answers -1 when it has no result to give, for instance on overflow.
    if (pixels == -1) {
        throw CResourceException("A font of " + std::to_string(points) +
                                 " points cannot be made on this screen.");
    }
    return pixels;
}

void XFontSpec::MakeFont() {
    platform::LogFont lf;
    // A negative height asks the font mapper for a character height; a positive one would be taken
    // as the cell height, which includes the internal leading.
    lf.height = -PointsToPixels(size_);
    lf.weight = (style_ & kBold) ? platform::FW_BOLD : platform::FW_NORMAL;
    lf.italic = (style_ & kItalic) ? 1 : 0;
    lf.underline = (style_ & kUnderline) ? 1 : 0;
    lf.outPrecision = 7; // TrueType faces only
    lf.faceName.assign(face_.GetData(), face_.GetLength());
    // One place is kept for the ending zero. Only the request is shortened: face_ keeps the whole
    // name, so comparing and saving still use it.
    if (lf.faceName.size() >= platform::LF_FACESIZE) {
        lf.faceName.resize(platform::LF_FACESIZE - 1);
    }
    font_ = platform::CreateFontIndirect(lf);
    if (!font_) {
        throw CResourceException("No installed font can stand in for \"" + lf.faceName + "\".");
    }
}

void XFontSpec::SetSize(int32_t size) {
    if (size == size_) {
        return;
    }
    // The new font is made in a separate object first. If that throws, this one keeps its old size
    // and font.
    XFontSpec made(face_, size, style_);
    *this = made;
}

void XFontSpec::SetStyle(int32_t style) {
    if (style == style_) {
        return;
    }
    // Built aside for the same reason as in SetSize.
    XFontSpec made(face_, size_, style);
    *this = made;
}

namespace {

const platform::TextMetrics &MetricsOf(const platform::FontHandle &font) {
    if (!font) {
        throw CResourceException("The font description has no font to measure with.");
    }
    return font->GetTextMetrics();
}

} // namespace

int32_t XFontSpec::GetAscent() const {
    return MetricsOf(font_).ascent;
}

int32_t XFontSpec::GetDescent() const {
    return MetricsOf(font_).descent;
}

int32_t XFontSpec::GetExternalLeading() const {
    return MetricsOf(font_).externalLeading;
}

int32_t XFontSpec::GetHeight() const {
    return MetricsOf(font_).height;
}

int32_t XFontSpec::GetMaxCharWidth() const {
    return MetricsOf(font_).maxCharWidth;
}

void XFontSpec::GetMetrics(int32_t &ascent, int32_t &descent, int32_t &externalLeading,
                           int32_t &maxCharWidth) const {
    const platform::TextMetrics &metrics = MetricsOf(font_);
    ascent = metrics.ascent;
    descent = metrics.descent;
    externalLeading = metrics.externalLeading;
    maxCharWidth = metrics.maxCharWidth;
}

XSize XFontSpec::TextExtent(const char *text, uint32_t count) const {
    // Empty text is answered before the font is looked at, so it needs neither a font nor a valid
    // text pointer.
    if (count == 0) {
        return {0, 0};
    }
    // Called only for its check, since the next statement dereferences the font.
    MetricsOf(font_);
    const platform::TextExtent extent =
        platform::GetTabbedTextExtent(*font_, std::string_view(text, count));
    return {extent.width, extent.height};
}

int32_t XFontSpec::TextWidth(const XString &text) const {
    return TextExtent(text.GetData(), text.GetLength()).width;
}

XString XFontSpec::FitText(const XString &text, int32_t maxWidth, int32_t mode) const {
    return FitText(text, maxWidth, mode,
                   [this](const XString &candidate) { return TextWidth(candidate); });
}

void XFontSpec::FitText(char *buffer, int32_t maxWidth, int32_t mode) const {
    const XString fitted = FitText(XString(buffer), maxWidth, mode);
    // Fitting only ever removes characters (an added ellipsis replaces at least as many), so
    // the result fits where the text was.
    std::memcpy(buffer, fitted.GetData(), fitted.GetLength());
    buffer[fitted.GetLength()] = '\0';
}

XString XFontSpec::FitText(const XString &text, int32_t maxWidth, int32_t mode,
                           const std::function<int32_t(const XString &)> &measure) {
    XString work(text);
    int32_t width = measure(work);
    // Text that already fits comes back unchanged in every mode, without an ellipsis.
    if (width <= maxWidth) {
        return work;
    }
    const auto tooWide = [&] {
        width = measure(work);
        return width > maxWidth;
    };
    if (mode == kFitEllipsisEnd) {
        work += "...";
        while (work.GetLength() > 3 && tooWide()) {
            // Removes the character just before the dots: "abcdef..." becomes "abcde...". The loop
            // stops when only the dots are left.
            work.Erase(work.GetLength() - 4, 1);
        }
    } else if (mode == kFitEllipsisMiddle) {
        int32_t middle = static_cast<int32_t>(work.GetLength() / 2);
        work.Insert(static_cast<uint32_t>(middle), "...");
        while (work.GetLength() > 3 && tooWide()) {
            const int32_t last = static_cast<int32_t>(work.GetLength()) - 1;
            // Takes one character from each side of the dots, the right one first so that the left
            // position does not shift. "abc...def" with middle 3 loses index 6, then index 2, and
            // becomes "ab...ef" with middle 2. The clamps keep both positions inside the text.
            work.Erase(static_cast<uint32_t>(std::min(middle + 3, last)), 1);
            work.Erase(static_cast<uint32_t>(std::max(middle - 1, 0)), 1);
            --middle;
        }
    }
    if (mode == kFitCut || mode == kFitEllipsisEnd || mode == kFitEllipsisMiddle) {
        // For kFitCut this is the whole job. In the ellipsis modes it shortens the dots themselves
        // when even they are too wide, down to an empty text if need be. With a mode other than
        // these three the text is returned too wide.
        while (!work.IsEmpty() && tooWide()) {
            work.Erase(work.GetLength() - 1, 1);
        }
    }
    return work;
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

XTextSpec::XTextSpec(int32_t resourceId) {
    XResource resource(kTextStyleType, resourceId);
    int32_t fontId = 0;
    {
        XLocker lock(resource);
        const uint8_t *bytes =
            ResourceBytes(resource, kTextStyleResourceSize, "text style", resourceId);
        fontId = Word(bytes, 0);
        format_ = Word(bytes, 2);
        reserved_ = Word(bytes, 4);
        // Each colour part is stored as a word, of which only the low byte counts: 300 would give
        // 44.
        color_ =
            XRGBColor(static_cast<uint8_t>(Word(bytes, 6)), static_cast<uint8_t>(Word(bytes, 8)),
                      static_cast<uint8_t>(Word(bytes, 10)));
    }
    // Made after the lock above has ended, because this constructor loads and locks a resource of
    // its own.
    font_ = XFontSpec(fontId);
}

uint32_t HashBytes(const void *data, uint32_t length, uint32_t seed) {
    // The table for the reflected CRC-32, built on the first call and shared by all later ones.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            }
            entries[i] = value;
        }
        return entries;
    }();
    const auto *bytes = static_cast<const uint8_t *>(data);
    // With this seed a key of 1, 2 or 4 bytes is its own hash, read low byte first: 34 12 gives
    // 0x1234. Different keys of one such length therefore never collide. With another seed the
    // same bytes go through the table.
    if (seed == 0xFFFFFFFFu && (length == 1 || length == 2 || length == 4)) {
        uint32_t value = 0;
        for (uint32_t i = length; i-- > 0;) {
            value = (value << 8) | bytes[i];
        }
        return value;
    }
    uint32_t hash = seed;
    for (uint32_t i = 0; i < length; ++i) {
        hash = (hash >> 8) ^ table[(bytes[i] ^ hash) & 0xFF];
    }
    // The value is not inverted at the end as the usual CRC-32 is, so it does not match one from a
    // standard routine. A length of 0 returns the seed.
    return hash;
}

void XBeep() {
    // Without a host the beep is silently skipped.
    if (platform::Host *host = platform::GetHost()) {
        host->Beep();
    }
}

namespace {

void CheckFaceToWrite(const XString &face) {
    // The same limit ReadFontSpec applies, so a name that passes here is not refused for its
    // length when read back.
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
    // The font is made right here, so reading can also fail with a CResourceException when no
    // installed font will do.
    return XFontSpec(face, size, style);
}

void WriteFontSpec(XOutStream &stream, const XFontSpec &font) {
    // Checked before the first write, so a refused name leaves nothing half written in the stream.
    CheckFaceToWrite(font.GetFace());
    stream.WriteString(font.GetFace());
    stream.WriteLong(font.GetSize());
    stream.WriteLong(font.GetStyle());
}

XTextSpec ReadTextSpec(XInStream &stream) {
    // The font's face, size and style come first, then format, reserved and colour, just as
    // WriteTextSpec puts them out.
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
    // Assigned only after everything has been read: if reading throws, the caller's font is
    // unchanged.
    font = ReadFontSpec(stream);
    return stream;
}

XOutStream &operator<<(XOutStream &stream, const XFontSpec &font) {
    WriteFontSpec(stream, font);
    return stream;
}

XInStream &operator>>(XInStream &stream, XTextSpec &style) {
    // As with the font, a failed read leaves the caller's style as it was.
    style = ReadTextSpec(stream);
    return stream;
}

XOutStream &operator<<(XOutStream &stream, const XTextSpec &style) {
    WriteTextSpec(stream, style);
    return stream;
}
