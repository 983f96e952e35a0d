/*
 * Loads a bitmap font from a picture and a text resource with the same id, measures text with it
 * and draws text into a pixel map of one byte per pixel. The constructor reads the description's
 * sections, extracts the glyphs and fills the break tables. DrawText, DrawRange and DrawJustified
 * all end in DrawRangeSpread, which hands characters to DrawChar, embedded objects to DrawEmbed
 * and tabs to DrawTab. These share the pen, which they move along the line, and the active and
 * saved colour maps, which DrawEmbed installs and CountDown ends. Nothing is drawn until a
 * destination is set.
 */
#include "text/CTextFont.h"

#include "framework/core/NumberText.h"
#include "framework/core/XApplication.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"
#include "text/CTextBuffer.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view kIndexHeader = "Index Values:\r";
constexpr std::string_view kSizeHeader = "Point Size:\r";
constexpr std::string_view kNameHeader = "Font Name:\r";
constexpr std::string_view kKerningHeader = "Kerning Pairs:\r";
constexpr std::string_view kSectionEnd = "\rEnd";

// Out-of-range values stop at the limits instead of wrapping: 40000 becomes 32767.
int16_t ToInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A section's content: from after its header up to the next "\rEnd" (or the end of the text).
struct Section {
    // Tells a section that is there but empty from one that is missing.
    bool found = false;
    std::string_view content;
};

Section FindSection(std::string_view text, std::string_view header) {
    const size_t at = text.find(header);
    if (at == std::string_view::npos) {
        return {};
    }
    const size_t begin = at + header.size();
    size_t end = text.find(kSectionEnd, begin);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    return {true, text.substr(begin, end - begin)};
}

// A decimal number: blanks, an optional sign and the digits up to the first non-digit.
int64_t ReadNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= 9 && text[i] <= 13))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // The cap keeps a long run of digits from overflowing; it is still far above what ToInt16
        // lets through.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1'000'000'000);
    }
    return negative ? -value : value;
}

int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Any other character counts as the digit 0.
    return 0;
}

// Replaces the escapes of an index holding more than one backslash: doubled backslashes, an
// escaped quote and \0xHH bytes, each pass searching on from the character it put in.
void ReplaceEscapes(std::vector<uint8_t> &index) {
    // A single backslash is taken as a plain character of the font, not as the start of an escape.
    if (std::count(index.begin(), index.end(), '\\') <= 1) {
        return;
    }
    for (size_t i = 0; i + 1 < index.size();) {
        if (index[i] == '\\' && index[i + 1] == '\\') {
            // The position stays put, so the kept backslash is compared with the byte that follows
            // next; a run of backslashes shrinks to one.
            index.erase(index.begin() + static_cast<ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i + 1 < index.size();) {
        if (index[i] == '\\' && index[i + 1] == '"') {
            index.erase(index.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i + 2 < index.size();) {
        if (index[i] == '\\' && index[i + 1] == '0' && index[i + 2] == 'x') {
            const auto at = index.begin() + static_cast<ptrdiff_t>(i);
            if (i + 4 < index.size()) {
                // The backslash's place takes the new byte and the four bytes after it go: \0x41
                // becomes 4 * 16 + 1 = 65.
                index[i] = static_cast<uint8_t>(HexValue(static_cast<char>(index[i + 3])) * 16 +
                                                HexValue(static_cast<char>(index[i + 4])));
                index.erase(at + 1, at + 5);
            } else {
                // Fewer than two digits are left at the end of the index, so the prefix is dropped
                // and a remaining digit stays as an ordinary character.
                index.erase(at, at + 3);
            }
        } else {
            ++i;
        }
    }
}

} // namespace

CTextFont::CTextFont(int32_t id, int16_t spacing, XPixelMap *destination)
    : id_(id), spacing_(spacing) {
    activeMap_.SetCountdown(-1);
    savedMap_.SetCountdown(-1);
    try {
        XPixelMap sheet(id);
        glyphs_.TakePixels(sheet);
    } catch (const CResourceException &) {
        // The chain reports a resource nobody has; images are looked up past it, so say it here.
        // A damaged sheet was reported by its reader.
        if (XApplication *app = XApplication::GetApplication();
            app != nullptr && FindResourceInChain(kPcxImageType, id) == 0) {
            app->ShowMessage(MissingResourceMessage(kPcxImageType, id));
        }
        // Thrown on after the message, so no font exists without its glyph sheet.
        throw;
    }

    CTextBuffer description(id);
    // The section headers end in a bare carriage return. Line feeds must go first, or a
    // description with CR LF line ends would have its section contents start with a stray line
    // feed and its "End" marks missed.
    description.RemoveChar('\n');
    ReadDescription(description);
    if (destination != nullptr) {
        SetDestination(destination, XPoint(0, 0));
    }
}

CTextFont::~CTextFont() = default;

// The sections are views into the description's characters, so the description must not change
// until they have been used.
void CTextFont::ReadDescription(CTextBuffer &description) {
    const std::string_view text(description.GetChars(),
                                static_cast<size_t>(description.GetLength()));
    const Section index = FindSection(text, kIndexHeader);
    const Section size = FindSection(text, kSizeHeader);
    const Section name = FindSection(text, kNameHeader);
    const Section kerning = FindSection(text, kKerningHeader);

    std::vector<uint8_t> characters(index.content.begin(), index.content.end());
    ReplaceEscapes(characters);
    SetPointSize(size.found ? ToInt16(ReadNumber(size.content)) : kDefaultPointSize);
    if (name.found) {
        GetName() =
            CTextBuffer(name.content.data(), static_cast<int32_t>(name.content.size()), nullptr, 0);
    } else {
        GetName() = LongToXString(id_);
    }
    SetKey(id_);
    if (kerning.found) {
        kerning_.Read(kerning.content.data(), static_cast<int32_t>(kerning.content.size()));
    }
    // A description with none of the four headers is itself the list of characters. It is taken
    // byte for byte, since the escapes were handled before this point.
    if (!index.found && !size.found && !name.found && !kerning.found && characters.empty()) {
        characters.assign(text.begin(), text.end());
    }
    glyphCount_ = ToInt16(static_cast<int64_t>(characters.size()));
    if (!characters.empty()) {
        glyphs_.ExtractGlyphs(characters);
        glyphs_.CollectInkColors();
    }
    // Comes last because the tables are built from the glyph widths and the kerning pairs read
    // above.
    MakeBreakTables();
}

// Precomputes an advance and a kerning row for each byte value. Tabs, embed markers, carriage
// returns and characters without a width get the stop value and an empty row, because a plain
// table width cannot describe them. The advances leave out spacing_, unlike those of CharAdvance.
void CTextFont::MakeBreakTables() {
    for (size_t c = 0; c < 256; ++c) {
        const auto ch = static_cast<uint8_t>(c);
        const bool stops = glyphs_.GetCharWidth(ch) == 0 || ch == '\r' || ch == '\t' || ch == kEmbedChar;
        breakTables_.advances[c] = stops ? BreakTables::kStopsStretch : glyphs_.GetCharWidth(ch);
        breakTables_.kerningRows[c] = stops ? CTextKerning::NoPairs() : kerning_.GetRow(ch);
    }
}

// Only the pointer is kept, so the pixel map must outlive its use here. Its size is copied for
// clipping; after a change of size the destination has to be set again.
void CTextFont::SetDestination(XPixelMap *destination, const XPoint &origin) {
    destination_ = destination;
    destWidth_ = destination != nullptr ? destination->GetWidth() : 0;
    destHeight_ = destination != nullptr ? destination->GetHeight() : 0;
    origin_ = origin;
}

void CTextFont::SetPointSize(int16_t size) {
    pointSize_ = size;
    // The leading is the part of 120 percent of the size that exceeds the size, with the fraction
    // cut off: size 12 gives 14 - 12 = 2.
    leading_ = ToInt16(static_cast<int32_t>(static_cast<float>(size) * 1.2f) - size);
}

// The pen is held in 16 bits; a position beyond that range stops at its limit.
void CTextFont::SetPen(int32_t x, int32_t y) {
    penX_ = ToInt16(x);
    penY_ = ToInt16(y);
}

void CTextFont::MovePen(int32_t dx, int32_t dy) {
    SetPen(penX_ + dx, penY_ + dy);
}

// ---- Measuring ----

int32_t CTextFont::CharAdvance(const CTextBuffer &text, int32_t position, uint8_t previous,
                               int32_t &tabIndex, const CTextTabList *tabs) const {
    // The result includes the spacing after a character or object, so a caller wanting the bare
    // width takes spacing_ off again.
    const auto c = static_cast<uint8_t>(text.GetAt(position));
    if (c == kEmbedChar) {
        const EmbedRef *ref = text.GetEmbedAt(position);
        const EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr;
        if (object == nullptr) {
            return spacing_;
        }
        XPoint size;
        object->GetSize(size);
        return spacing_ + size.x + (object->UsesOffset() != 0 ? object->GetHorizontalOffset() : 0);
    }
    if (c == '\t') {
        if (tabs != nullptr && tabIndex >= 0 && static_cast<size_t>(tabIndex) < tabs->size()) {
            // A stop's position is added as a distance, not used as a place on the line: after 20
            // pixels of text, a stop of 50 leads to 70. The index moves on, so each tab uses up
            // one stop.
            return (*tabs)[static_cast<size_t>(tabIndex++)].position;
        }
        return 0;
    }
    if (glyphs_.GetCharWidth(c) == 0) {
        return 0;
    }
    return glyphs_.GetCharWidth(c) + spacing_ + (HasKerning(c) ? GetKerning(previous, c) : 0);
}

void CTextFont::Measure(const CTextBuffer &text, int32_t start, int32_t count,
                        CTextMetrics &metrics, const CTextTabList *tabs) const {
    metrics = {};
    // The start is clamped first because the room left for the count depends on it.
    start = std::clamp(start, 0, text.GetLength());
    count = std::clamp(count, 0, text.GetLength() - start);
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t tabIndex = 0;
    // The marker serves as the left neighbour of the first character, which has none.
    uint8_t previous = kEmbedChar;
    for (int32_t i = start; i < start + count; ++i) {
        const auto c = static_cast<uint8_t>(text.GetAt(i));
        if (c == kEmbedChar) {
            const EmbedRef *ref = text.GetEmbedAt(i);
            if (const EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr) {
                XPoint size;
                object->GetSize(size);
                // An object without width gets no spacing either, so it leaves the line's width
                // alone.
                width += size.x + (size.x != 0 ? spacing_ : 0);
                ascent = std::max<int32_t>(ascent, size.y - object->GetDescent());
                descent = std::max<int32_t>(descent, object->GetDescent());
            }
        } else if (c == '\t') {
            width += CharAdvance(text, i, previous, tabIndex, tabs);
        } else if (glyphs_.GetCharWidth(c) != 0) {
            width += glyphs_.GetCharWidth(c) + spacing_ + (HasKerning(c) ? GetKerning(previous, c) : 0);
            ascent = std::max<int32_t>(ascent, glyphs_.GetCharAscent(c));
            descent = std::max<int32_t>(descent, glyphs_.GetCharDescent(c));
        }
        previous = c;
    }
    if (width != 0) {
        // Spacing belongs between characters, so the last one's is removed: widths 5 and 6 with
        // spacing 1 add up to 13 and measure 12.
        width -= spacing_;
    }
    metrics.width = ToInt16(width);
    metrics.ascent = ToInt16(ascent);
    metrics.descent = ToInt16(descent);
    // The extra row is the pen's own: ascent 9 and descent 2 span 12 rows. An empty range
    // therefore has height 1.
    metrics.height = ToInt16(ascent + descent + 1);
}

void CTextFont::Measure(const CTextBuffer &text, CTextMetrics &metrics,
                        const CTextTabList *tabs) const {
    Measure(text, 0, text.GetLength(), metrics, tabs);
}

int32_t CTextFont::MeasureWidth(const CTextBuffer &text, int32_t start, int32_t count,
                                const CTextTabList *tabs) const {
    CTextMetrics metrics;
    Measure(text, start, count, metrics, tabs);
    return metrics.width;
}

int32_t CTextFont::MeasureText(const CTextBuffer &text, const CTextTabList *tabs) const {
    return MeasureWidth(text, 0, text.GetLength(), tabs);
}

// Finds the character boundary nearest to x, counted from start and not from the beginning of the
// text. The result lies between 0 and count, where count means behind the last character.
int32_t CTextFont::CharIndexAtX(const CTextBuffer &text, int32_t start, int32_t count, int32_t x,
                                const CTextTabList *tabs) const {
    start = std::clamp(start, 0, text.GetLength());
    count = std::min(count, text.GetLength() - start);
    if (count <= 0 || x < 0) {
        return 0;
    }
    int32_t tabIndex = 0;
    uint8_t previous = kEmbedChar;
    if (count == 1) {
        int32_t advance = CharAdvance(text, start, previous, tabIndex, tabs);
        if (advance != 0) {
            advance -= spacing_;
        }
        // The halfway point decides: a character 10 wide gives 0 for x up to 4 and 1 from 5 on.
        // One without width gives 0.
        return advance != 0 && x >= advance / 2 ? 1 : 0;
    }
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t before = total;
        total += CharAdvance(text, start + i, previous, tabIndex, tabs);
        previous = static_cast<uint8_t>(text.GetAt(start + i));
        if (before <= x && total >= x) {
            // The distances to both edges are compared, without the trailing spacing. For a second
            // character from 11 to 22 with spacing 1, x = 14 is 3 from the left and 7 from the
            // right, giving 1; x = 17 gives 2.
            return x - before < total - spacing_ - x ? i : i + 1;
        }
    }
    // x lies to the right of the whole range.
    return count;
}

// ---- Drawing ----

void CTextFont::DrawUnderline(int32_t x, int32_t width, const XRect *clip, uint8_t color) {
    const int32_t y = penY_ + underlineOffset_;
    XRect area(x, y, x + width, y + 1);
    area = area.Intersect(XRect(0, 0, destWidth_, destHeight_));
    if (clip != nullptr) {
        area = area.Intersect(*clip);
    }
    if (area.IsEmpty()) {
        return;
    }
    XLocker lock(*destination_);
    // The area is one row high, so a single fill of its clipped width is the whole line. The
    // caller must have made sure there is a destination.
    std::memset(destination_->GetPixelAddress(area.left, y), color,
                static_cast<size_t>(area.Width()));
}

// Runs once for each drawn character or object. A countdown of 3 covers three of them: the third
// call reaches 0 and brings back the saved map, or clears the active one when none is saved.
void CTextFont::CountDown() {
    if (activeMap_.GetCountdown() == -1) {
        return;
    }
    activeMap_.SetCountdown(activeMap_.GetCountdown() - 1);
    if (activeMap_.GetCountdown() != 0) {
        return;
    }
    if (!savedMap_.IsEmpty()) {
        activeMap_.Assign(savedMap_);
        savedMap_.Clear();
    } else {
        activeMap_.Clear();
    }
}

void CTextFont::DrawChar(uint8_t c, const XRect *clip) {
    // A character without a glyph leaves the pen and the countdown as they are.
    if (destination_ == nullptr || !glyphs_.HasGlyph(c)) {
        return;
    }
    const int32_t width = glyphs_.GetCharWidth(c);
    const int32_t ascent = glyphs_.GetCharAscent(c);
    const XRect box(penX_, penY_ - ascent, penX_ + width,
                    penY_ - ascent + glyphs_.GetCharHeight(c));
    XRect area = box.Intersect(XRect(0, 0, destWidth_, destHeight_));
    bool visible = true;
    if (clip != nullptr) {
        // Tests the full box of the character, not its ink, so a character with no ink columns
        // inside the clip can still get its underline.
        visible = box.Intersects(*clip);
        area = area.Intersect(*clip);
    }
    const bool mapped = !activeMap_.IsEmpty();
    const bool underline = mapped && activeMap_.GetUnderline() != 0;
    // Only the glyph's own columns of the sheet are copied, however wide the character is set.
    area = area.Intersect(
        XRect(box.left, box.top, box.left + glyphs_.GetRunWidth(c, width), box.bottom));
    if (visible) {
        if (underline) {
            uint8_t color = glyphs_.GetInkColor();
            activeMap_.Lookup(glyphs_.GetInkColor(), color);
            DrawUnderline(penX_, width, clip, color);
        }
        if (!area.IsEmpty()) {
            XLocker lock(*destination_);
            for (int32_t y = area.top; y < area.bottom; ++y) {
                // The offsets pick up a partly clipped glyph in its middle: with the box at -3 and
                // the area starting at 0, copying begins at column 3.
                const uint8_t *from = glyphs_.GetGlyphRow(c, y - box.top, area.left - box.left);
                uint8_t *to = destination_->GetPixelAddress(area.left, y);
                for (int32_t x = 0; x < area.Width(); ++x) {
                    uint8_t pixel = from[x];
                    // Pixel value 0 is transparent and leaves the destination as it was.
                    if (pixel != 0) {
                        if (mapped) {
                            // The key is passed by value, so one variable can be both key and
                            // result; a colour without a pair stays unchanged.
                            activeMap_.Lookup(pixel, pixel);
                        }
                        to[x] = pixel;
                    }
                }
            }
        }
    }
    const int32_t oldX = penX_;
    if (width != 0) {
        MovePen(width + spacing_, 0);
        const int32_t countdown = activeMap_.GetCountdown();
        // The gap after the character is underlined too, which joins the line to the next one. At
        // countdown 1 this is the last character covered, so the line stops at its edge.
        if (underline && visible && spacing_ > 0 && (countdown == -1 || countdown > 1)) {
            uint8_t color = glyphs_.GetInkColor();
            activeMap_.Lookup(glyphs_.GetInkColor(), color);
            DrawUnderline(oldX + width, spacing_, clip, color);
        }
    }
    // Must follow the underlining above, since it may take away the map that supplies the colour.
    CountDown();
}

void CTextFont::DrawEmbed(const CTextBuffer &text, int32_t position, const XRect *clip) {
    EmbedRef *ref = text.GetEmbedAt(position);
    EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr;
    if (object == nullptr) {
        return;
    }
    XPoint size;
    object->GetSize(size);
    const int16_t offset = object->GetHorizontalOffset();
    int32_t x = penX_;
    // A negative offset on an object that uses offsets does not shift the picture. With -8 it is
    // drawn at the pen and the pen then moves 8; with 8 it is drawn 8 further right and the pen
    // also moves 8.
    if (object->UsesOffset() == 0 || offset > 0) {
        x += offset;
    }
    // Puts the object's bottom row descent rows below the pen: pen 100, descent 3 and height 20
    // give top 84 and last row 103.
    const XPoint topLeft(x, penY_ + object->GetDescent() - size.y + 1);
    if (destination_ != nullptr) {
        const XRect bounds(0, 0, destWidth_, destHeight_);
        const XRect area = clip != nullptr ? clip->Intersect(bounds) : bounds;
        object->Draw(topLeft, origin_, *destination_, &area);
    }
    ref->SetDrawnPosition(topLeft);
    if (object->UsesOffset() != 0) {
        MovePen(offset < 0 ? -offset : offset, 0);
    }
    if (object->TakesWidth() != 0) {
        MovePen(size.x + (size.x != 0 ? spacing_ : 0), 0);
    }
    // The object counts as one character of the map already running. This comes before its own map
    // is installed, so its marker does not use up a character of that one.
    CountDown();
    // A hyperlink colours (and underlines) the characters it covers.
    const CTextCharMap *map = object->GetCharMap();
    if (map != nullptr && !map->IsEmpty()) {
        if (!activeMap_.IsEmpty()) {
            // Only one map is remembered; saving again replaces the one saved before.
            savedMap_.Assign(activeMap_);
        }
        activeMap_.Assign(*map);
        // Countdown and underline are set after Assign, which resets both to 0.
        activeMap_.SetCountdown(object->GetCharCount());
        activeMap_.SetUnderline(map->GetUnderline());
    }
}

void CTextFont::DrawTab(const CTextTabList &tabs, int32_t &tabIndex, const XRect *clip) {
    // A tab beyond the last stop moves nothing, in agreement with the 0 that CharAdvance gives for
    // it.
    if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= tabs.size()) {
        return;
    }
    const CTextTabStop &stop = tabs[static_cast<size_t>(tabIndex++)];
    const int32_t advance = stop.position;
    const int32_t oldX = penX_;
    const bool filled = stop.alignment == CTextTabStop::kLeft ||
                        (stop.alignment == CTextTabStop::kRight &&
                         stop.character != CTextTabStop::kNoChar && advance != 0);
    if (filled && glyphs_.HasGlyph(stop.character)) {
        const int32_t cell = glyphs_.GetCharWidth(stop.character) + spacing_;
        if (cell > 0 && advance > 0) {
            // The copies are centred in the gap: an advance of 50 with cells of 8 holds 6 copies,
            // and the 2 pixels left over start them 1 pixel in.
            SetPen(oldX + (advance % cell) / 2, penY_);
            for (int32_t n = advance / cell; n > 0; --n) {
                DrawChar(stop.character, clip);
            }
        }
    }
    // Set from the old position, so the tab is exactly as wide as measured, whatever the fill
    // characters did to the pen.
    SetPen(oldX + advance, penY_);
}

// Draws a range in one pass. With blanks above 0, spaces become pen moves of the given steps; with
// 0 they are drawn like other characters and the steps are unused.
void CTextFont::DrawRangeSpread(const CTextBuffer &text, int32_t start, int32_t count,
                                const XRect *clip, const CTextTabList *tabs, int32_t blanks,
                                int32_t blankStep, int32_t lastBlankStep) {
    if (destination_ == nullptr) {
        return;
    }
    start = std::clamp(start, 0, text.GetLength());
    count = std::clamp(count, 0, text.GetLength() - start);
    int32_t tabIndex = 0;
    int32_t blanksSeen = 0;
    uint8_t previous = kEmbedChar;
    for (int32_t i = start; i < start + count; ++i) {
        const auto c = static_cast<uint8_t>(text.GetAt(i));
        if (c == kEmbedChar) {
            DrawEmbed(text, i, clip);
        } else if (c == '\t') {
            if (tabs != nullptr) {
                DrawTab(*tabs, tabIndex, clip);
            }
        } else if (c == ' ' && blanks > 0) {
            // The last blank has a step of its own, which takes up the rounding remainder.
            MovePen(++blanksSeen == blanks ? lastBlankStep : blankStep, 0);
        } else {
            if (HasKerning(c)) {
                // Kerning shifts the pen before the character is drawn, since it closes or widens
                // the gap to the one before.
                MovePen(GetKerning(previous, c), 0);
            }
            DrawChar(c, clip);
        }
        previous = c;
    }
}

void CTextFont::DrawRange(const CTextBuffer &text, int32_t start, int32_t count, const XRect *clip,
                          const CTextTabList *tabs) {
    DrawRangeSpread(text, start, count, clip, tabs, 0, 0, 0);
}

void CTextFont::DrawText(const CTextBuffer &text, const XRect *clip) {
    DrawRange(text, 0, text.GetLength(), clip, nullptr);
}

void CTextFont::DrawJustified(const CTextBuffer &text, int32_t start, int32_t count,
                              int32_t targetWidth, const XRect *clip, const CTextTabList *tabs) {
    if (destination_ == nullptr) {
        return;
    }
    start = std::clamp(start, 0, text.GetLength());
    count = std::clamp(count, 0, text.GetLength() - start);
    int32_t blanks = 0;
    for (int32_t i = start; i < start + count; ++i) {
        blanks += text.GetAt(i) == ' ' ? 1 : 0;
    }
    if (blanks == 0) {
        // Without blanks there is nothing to stretch and no divisor for the step, so the range
        // keeps its natural width.
        DrawRange(text, start, count, clip, tabs);
        return;
    }
    // The room to share out includes the blanks' own widths, because they are not drawn. For
    // target 100, measured width 91 and two blanks of 4, it is 100 + 8 - 91 = 17.
    const int32_t free =
        targetWidth + blanks * glyphs_.GetCharWidth(' ') - MeasureWidth(text, start, count, tabs);
    const int32_t step = free / blanks;
    // Here 17 / 2 gives a step of 8 and the last blank gets 17 - 8 = 9, so the line ends exactly
    // at the target. spacing_ is added to each step because the measured width already counts it
    // after every blank.
    DrawRangeSpread(text, start, count, clip, tabs, blanks, spacing_ + step,
                    spacing_ + free - step * (blanks - 1));
}
