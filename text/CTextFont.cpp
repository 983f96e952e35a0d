#include "text/CTextFont.h"

#include "framework/core/NumberText.h"
#include "framework/core/XApplication.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"
#include "text/CTextBuffer.h"
#include "text/CTextFontList.h"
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

int16_t ToInt16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A section's content: from after its header up to the next "\rEnd" (or the end of the text).
struct Section {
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
    return 0;
}

// Replaces the escapes of an index holding more than one backslash: doubled backslashes, an
// escaped quote and \0xHH bytes, each pass searching on from the character it put in.
void ReplaceEscapes(std::vector<uint8_t> &index) {
    if (std::count(index.begin(), index.end(), '\\') <= 1) {
        return;
    }
    for (size_t i = 0; i + 1 < index.size();) {
        if (index[i] == '\\' && index[i + 1] == '\\') {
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
                index[i] = static_cast<uint8_t>(HexValue(static_cast<char>(index[i + 3])) * 16 +
                                                HexValue(static_cast<char>(index[i + 4])));
                index.erase(at + 1, at + 5);
            } else {
                index.erase(at, at + 3);
            }
        } else {
            ++i;
        }
    }
}

// How many columns of the sheet belong to the glyph whose box starts at `offset`: its run in
// the baseline row ends at the separator marker. A width set wider than the run (SetCharWidth)
// must not copy the separator and the next glyph's columns; at most `limit` columns.
int32_t SheetRunWidth(const std::vector<uint8_t> &sheet, int32_t sheetWidth, int32_t offset,
                      int32_t ascent, uint8_t marker, int32_t limit) {
    if (sheetWidth <= 0) {
        return 0;
    }
    const int32_t column = offset % sheetWidth;
    const size_t row =
        static_cast<size_t>(offset / sheetWidth + ascent) * static_cast<size_t>(sheetWidth);
    int32_t run = 0;
    while (run < limit && column + run < sheetWidth &&
           row + static_cast<size_t>(column + run) < sheet.size() &&
           sheet[row + static_cast<size_t>(column + run)] != marker) {
        ++run;
    }
    return run;
}

} // namespace

CTextFont::CTextFont(int32_t id, int16_t spacing, XPixelMap *destination)
    : id_(id), spacing_(spacing) {
    activeMap_.SetCountdown(-1);
    savedMap_.SetCountdown(-1);
    try {
        XPixelMap sheet(id);
        XLocker lock(sheet);
        sheetWidth_ = std::max(sheet.GetWidth(), 0);
        sheetHeight_ = std::max(sheet.GetHeight(), 0);
        sheet_.resize(static_cast<size_t>(sheetWidth_) * static_cast<size_t>(sheetHeight_));
        for (int32_t y = 0; y < sheetHeight_; ++y) {
            std::memcpy(&sheet_[static_cast<size_t>(y) * static_cast<size_t>(sheetWidth_)],
                        sheet.GetPixelAddress(0, y), static_cast<size_t>(sheetWidth_));
        }
    } catch (const CResourceException &) {
        // The chain reports a resource nobody has; images are looked up past it, so say it here.
        // A damaged sheet was reported by its reader.
        if (XApplication *app = XApplication::GetApplication();
            app != nullptr && FindResourceInChain(kPcxImageType, id) == 0) {
            app->ShowMessage(MissingResourceMessage(kPcxImageType, id));
        }
        throw;
    }

    CTextBuffer description(id);
    description.RemoveChar('\n');
    ReadDescription(description);
    if (destination != nullptr) {
        SetDestination(destination, XPoint(0, 0));
    }
}

CTextFont::~CTextFont() = default;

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
        ReadKerning(kerning.content.data(), static_cast<int32_t>(kerning.content.size()));
    }
    if (!index.found && !size.found && !name.found && !kerning.found && characters.empty()) {
        characters.assign(text.begin(), text.end());
    }
    glyphCount_ = ToInt16(static_cast<int64_t>(characters.size()));
    if (!characters.empty()) {
        ExtractGlyphs(characters);
        CollectInkColors();
    }
    MakeBreakTables();
}

void CTextFont::MakeBreakTables() {
    for (size_t c = 0; c < 256; ++c) {
        const auto ch = static_cast<uint8_t>(c);
        const bool stops = width_[c] == 0 || ch == '\r' || ch == '\t' || ch == kEmbedChar;
        breakTables_.advances[c] = stops ? BreakTables::kStopsStretch : width_[c];
        breakTables_.kerningRows[c] = stops ? kNoPairs.data() : GetKerningRow(ch);
    }
}

// Kerning lines: the right-hand character, a separator, the number of pairs, a separator, then
// the pairs, each the left-hand character, a separator and the amount, apart by control
// characters. The first line of the section is a caption. A line ends its pairs at its own end,
// whatever number it claims.
void CTextFont::ReadKerning(const char *text, int32_t length) {
    int32_t i = 0;
    while (i < length && text[i] != '\r') {
        ++i;
    }
    while (i < length) {
        ++i; // past the CR
        int32_t end = i;
        while (end < length && text[end] != '\r') {
            ++end;
        }
        const int32_t lineStart = i;
        const int32_t lineEnd = end;
        i = end;
        if (lineEnd == lineStart) {
            continue;
        }
        const auto right = static_cast<uint8_t>(text[lineStart]);
        int32_t p = lineStart + 2;
        int64_t claimed = 0;
        for (; p < lineEnd && IsDigit(text[p]); ++p) {
            claimed = std::min<int64_t>(claimed * 10 + (text[p] - '0'), 256);
        }
        ++p;
        std::array<int16_t, 256> row{};
        // The first pair for a left-hand character counts, as a search from the front finds it.
        std::array<bool, 256> seen{};
        bool any = false;
        for (int64_t n = 0; n < claimed; ++n) {
            while (p < lineEnd && text[p] >= 0 && text[p] <= 13) {
                ++p;
            }
            if (p >= lineEnd) {
                break;
            }
            const auto left = static_cast<uint8_t>(text[p]);
            p += 2;
            bool negative = false;
            if (p < lineEnd && text[p] == '-') {
                negative = true;
                ++p;
            }
            int64_t amount = 0;
            for (; p < lineEnd && IsDigit(text[p]); ++p) {
                amount = std::min<int64_t>(amount * 10 + (text[p] - '0'), 32767);
            }
            if (left == kEmbedChar) {
                break; // 255 closes a pair list
            }
            if (!seen[left]) {
                seen[left] = true;
                row[left] = static_cast<int16_t>(negative ? -amount : amount);
            }
            any = true;
        }
        // A later line for the same character replaces the earlier one.
        if (!any) {
            kerningTable_[right] = kNoKerning;
        } else if (kerningTable_[right] != kNoKerning) {
            kerningRows_[kerningTable_[right]] = row;
        } else {
            kerningTable_[right] = static_cast<uint16_t>(kerningRows_.size());
            kerningRows_.push_back(row);
        }
    }
}

void CTextFont::ExtractGlyphs(const std::vector<uint8_t> &index) {
    if (sheetWidth_ < 1 || sheetHeight_ < 1) {
        return;
    }
    inkColor_ = SheetAt(0, 0);
    raiseColor_ = sheetHeight_ > 1 ? SheetAt(0, 1) : 0;
    std::vector<int32_t> baselines;
    for (int32_t y = 2; y < sheetHeight_ && baselines.size() < kMaxBaselineRows; ++y) {
        if (SheetAt(0, y) != 0) {
            baselines.push_back(y);
        }
    }
    if (baselines.empty()) {
        return;
    }
    markerColor_ = SheetAt(0, baselines.back());

    size_t next = 0; // the index character of the next glyph
    for (const int32_t base : baselines) {
        int32_t runStart = 1;
        for (int32_t x = 1; x < sheetWidth_ && next < index.size(); ++x) {
            if (SheetAt(x, base) != markerColor_) {
                continue;
            }
            const int32_t width = x - runStart;
            const int32_t column = x - 1;
            runStart = x + 1;
            if (width <= 0) {
                continue;
            }
            const uint8_t c = index[next++];
            int32_t top = -1;
            int32_t raise = -1;
            for (int32_t y = base - 1; y >= 0; --y) {
                const uint8_t pixel = SheetAt(column, y);
                if (pixel == markerColor_) {
                    top = y;
                    break;
                }
                if (raise < 0 && raiseColor_ != 0 && pixel == raiseColor_) {
                    raise = y;
                }
            }
            int32_t bottom = -1;
            for (int32_t y = base + 1; y < sheetHeight_; ++y) {
                if (SheetAt(column, y) == markerColor_) {
                    bottom = y;
                    break;
                }
            }
            if (top < 0 || (raise < 0 && bottom < 0)) {
                hasGlyph_[c] = 0; // no box can be read: the character has no glyph
                width_[c] = height_[c] = charAscent_[c] = charDescent_[c] = 0;
                continue;
            }
            const int32_t ascent = base - top - 1;
            int32_t boxTop = top + 1;
            int32_t height = 0;
            int32_t descent = 0;
            if (raise >= 0) {
                height = raise - top - 1;
            } else {
                descent = bottom - base - 1;
                height = ascent + 1 + descent;
            }
            hasGlyph_[c] = 1;
            width_[c] = ToInt16(width);
            height_[c] = ToInt16(height);
            charAscent_[c] = ToInt16(ascent);
            charDescent_[c] = ToInt16(descent);
            glyphOffset_[c] = boxTop * sheetWidth_ + (column - width + 1);
        }
    }

    int32_t lowest = 0;
    for (int c = 0; c < 256; ++c) {
        if (hasGlyph_[static_cast<size_t>(c)] == 0) {
            continue;
        }
        ascent_ = std::max(ascent_, charAscent_[static_cast<size_t>(c)]);
        maxDescent_ = std::max(maxDescent_, charDescent_[static_cast<size_t>(c)]);
        if (charAscent_[static_cast<size_t>(c)] < height_[static_cast<size_t>(c)]) {
            lowest = std::max<int32_t>(lowest, height_[static_cast<size_t>(c)] -
                                                   charAscent_[static_cast<size_t>(c)]);
        }
    }
    maxAscent_ = ascent_;
    lineHeight_ = ToInt16(ascent_ + lowest + 1);
}

void CTextFont::CollectInkColors() {
    std::array<bool, 256> seen{};
    for (const uint8_t pixel : sheet_) {
        seen[pixel] = true;
    }
    for (int color = 1; color < 256; ++color) {
        if (seen[static_cast<size_t>(color)] && color != raiseColor_ && color != markerColor_) {
            inkColors_.Set(static_cast<uint8_t>(color), static_cast<uint8_t>(color));
        }
    }
}

void CTextFont::SetDestination(XPixelMap *destination, const XPoint &origin) {
    destination_ = destination;
    destWidth_ = destination != nullptr ? destination->GetWidth() : 0;
    destHeight_ = destination != nullptr ? destination->GetHeight() : 0;
    origin_ = origin;
}

void CTextFont::SetPointSize(int16_t size) {
    pointSize_ = size;
    leading_ = ToInt16(static_cast<int32_t>(static_cast<float>(size) * 1.2f) - size);
}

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
            return (*tabs)[static_cast<size_t>(tabIndex++)].position;
        }
        return 0;
    }
    if (width_[c] == 0) {
        return 0;
    }
    return width_[c] + spacing_ + (HasKerning(c) ? GetKerning(previous, c) : 0);
}

void CTextFont::Measure(const CTextBuffer &text, int32_t start, int32_t count,
                        CTextMetrics &metrics, const CTextTabList *tabs) const {
    metrics = {};
    start = std::clamp(start, 0, text.GetLength());
    count = std::clamp(count, 0, text.GetLength() - start);
    int32_t width = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t tabIndex = 0;
    uint8_t previous = kEmbedChar;
    for (int32_t i = start; i < start + count; ++i) {
        const auto c = static_cast<uint8_t>(text.GetAt(i));
        if (c == kEmbedChar) {
            const EmbedRef *ref = text.GetEmbedAt(i);
            if (const EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr) {
                XPoint size;
                object->GetSize(size);
                width += size.x + (size.x != 0 ? spacing_ : 0);
                ascent = std::max<int32_t>(ascent, size.y - object->GetDescent());
                descent = std::max<int32_t>(descent, object->GetDescent());
            }
        } else if (c == '\t') {
            width += CharAdvance(text, i, previous, tabIndex, tabs);
        } else if (width_[c] != 0) {
            width += width_[c] + spacing_ + (HasKerning(c) ? GetKerning(previous, c) : 0);
            ascent = std::max<int32_t>(ascent, charAscent_[c]);
            descent = std::max<int32_t>(descent, charDescent_[c]);
        }
        previous = c;
    }
    if (width != 0) {
        width -= spacing_;
    }
    metrics.width = ToInt16(width);
    metrics.ascent = ToInt16(ascent);
    metrics.descent = ToInt16(descent);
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
        return advance != 0 && x >= advance / 2 ? 1 : 0;
    }
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t before = total;
        total += CharAdvance(text, start + i, previous, tabIndex, tabs);
        previous = static_cast<uint8_t>(text.GetAt(start + i));
        if (before <= x && total >= x) {
            return x - before < total - spacing_ - x ? i : i + 1;
        }
    }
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
    std::memset(destination_->GetPixelAddress(area.left, y), color,
                static_cast<size_t>(area.Width()));
}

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
    if (destination_ == nullptr || hasGlyph_[c] == 0) {
        return;
    }
    const int32_t width = width_[c];
    const XRect box(penX_, penY_ - charAscent_[c], penX_ + width,
                    penY_ - charAscent_[c] + height_[c]);
    XRect area = box.Intersect(XRect(0, 0, destWidth_, destHeight_));
    bool visible = true;
    if (clip != nullptr) {
        visible = box.Intersects(*clip);
        area = area.Intersect(*clip);
    }
    const bool mapped = !activeMap_.IsEmpty();
    const bool underline = mapped && activeMap_.GetUnderline() != 0;
    // Only the glyph's own columns of the sheet are copied, however wide the character is set.
    area = area.Intersect(XRect(box.left, box.top,
                                box.left + SheetRunWidth(sheet_, sheetWidth_, glyphOffset_[c],
                                                         charAscent_[c], markerColor_, width),
                                box.bottom));
    if (visible) {
        if (underline) {
            uint8_t color = inkColor_;
            activeMap_.Lookup(inkColor_, color);
            DrawUnderline(penX_, width, clip, color);
        }
        if (!area.IsEmpty()) {
            XLocker lock(*destination_);
            for (int32_t y = area.top; y < area.bottom; ++y) {
                const uint8_t *from =
                    &sheet_[static_cast<size_t>(glyphOffset_[c]) +
                            static_cast<size_t>(y - box.top) * static_cast<size_t>(sheetWidth_) +
                            static_cast<size_t>(area.left - box.left)];
                uint8_t *to = destination_->GetPixelAddress(area.left, y);
                for (int32_t x = 0; x < area.Width(); ++x) {
                    uint8_t pixel = from[x];
                    if (pixel != 0) {
                        if (mapped) {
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
        if (underline && visible && spacing_ > 0 && (countdown == -1 || countdown > 1)) {
            uint8_t color = inkColor_;
            activeMap_.Lookup(inkColor_, color);
            DrawUnderline(oldX + width, spacing_, clip, color);
        }
    }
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
    if (object->UsesOffset() == 0 || offset > 0) {
        x += offset;
    }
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
    CountDown();
    // A hyperlink colours (and underlines) the characters it covers.
    const CTextCharMap *map = object->GetCharMap();
    if (map != nullptr && !map->IsEmpty()) {
        if (!activeMap_.IsEmpty()) {
            savedMap_.Assign(activeMap_);
        }
        activeMap_.Assign(*map);
        activeMap_.SetCountdown(object->GetCharCount());
        activeMap_.SetUnderline(map->GetUnderline());
    }
}

void CTextFont::DrawTab(const CTextTabList &tabs, int32_t &tabIndex, const XRect *clip) {
    if (tabIndex < 0 || static_cast<size_t>(tabIndex) >= tabs.size()) {
        return;
    }
    const CTextTabStop &stop = tabs[static_cast<size_t>(tabIndex++)];
    const int32_t advance = stop.position;
    const int32_t oldX = penX_;
    const bool filled = stop.alignment == CTextTabStop::kLeft ||
                        (stop.alignment == CTextTabStop::kRight &&
                         stop.character != CTextTabStop::kNoChar && advance != 0);
    if (filled && hasGlyph_[stop.character] != 0) {
        const int32_t cell = width_[stop.character] + spacing_;
        if (cell > 0 && advance > 0) {
            SetPen(oldX + (advance % cell) / 2, penY_);
            for (int32_t n = advance / cell; n > 0; --n) {
                DrawChar(stop.character, clip);
            }
        }
    }
    SetPen(oldX + advance, penY_);
}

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
            MovePen(++blanksSeen == blanks ? lastBlankStep : blankStep, 0);
        } else {
            if (HasKerning(c)) {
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
        DrawRange(text, start, count, clip, tabs);
        return;
    }
    const int32_t free =
        targetWidth + blanks * width_[' '] - MeasureWidth(text, start, count, tabs);
    const int32_t step = free / blanks;
    DrawRangeSpread(text, start, count, clip, tabs, blanks, spacing_ + step,
                    spacing_ + free - step * (blanks - 1));
}

void CTextFont::CopyCharMap(int32_t fontId, CTextCharMap &out, uint8_t color) {
    CopyInkColors(fontId, out);
    CTextCharMap recoloured;
    for (int32_t i = 0; i < out.GetCount(); ++i) {
        recoloured.Set(out.GetKeyAt(i), color);
    }
    out.Assign(recoloured);
}

void CTextFont::CopyInkColors(int32_t fontId, CTextCharMap &out) {
    out.Clear();
    if (CTextFontList *list = CTextFontList::GetCurrent()) {
        list->GetFont(fontId)->GetInkColors(out);
    }
}
