/*
 * Finds words in the box's text by their delimiters and works out where they stand on screen. A
 * press runs from the caret through WordBounds, which calls FindWordEdge once each way, to
 * RangeRects, which fills a CTextSpeechState. The hilite methods take such a record and do nothing
 * for one that is not valid. FindNextWord goes another way, through wordScanner_, so the scanner's
 * delimiters and delimiters_ have to be changed together, as SetWordDelimiters does.
 */
#include "text/CTextToSpeechBox.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/media/XPixelMap.h"
#include "text/CTextFont.h"
#include "text/CTextFontList.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayerPane.h"
#include "text/CTextLayout.h"

#include <algorithm>
#include <string>

namespace {

// "\r" and "\n" written as two characters stand for the carriage return and the line feed.
std::string Unescape(const char *delimiters) {
    std::string out;
    if (delimiters == nullptr) {
        return out;
    }
    for (const char *p = delimiters; *p != '\0'; ++p) {
        // A backslash before any other character, or at the very end where p[1] is the terminator,
        // is kept as it stands.
        if (p[0] == '\\' && (p[1] == 'r' || p[1] == 'n')) {
            out += p[1] == 'r' ? '\r' : '\n';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

CTextToSpeechBox::CTextToSpeechBox(const XRect &bounds, const char *delimiters, int32_t editable,
                                   const CTextBuffer &text, int32_t fontId, uint8_t alignment,
                                   const XRect &textRect)
    : CTextBox(bounds, editable, text, fontId, alignment, textRect),
      wordScanner_(&text_, nullptr, 0) {
    // The scanner starts without delimiters; this call gives it and IsDelimiter the same set.
    const std::string chars = Unescape(delimiters);
    SetWordDelimiters(chars.data(), static_cast<int32_t>(chars.size()));
}

CTextToSpeechBox::~CTextToSpeechBox() = default;

void CTextToSpeechBox::SetWordDelimiters(const XString &delimiters) {
    SetWordDelimiters(delimiters.CStr(), static_cast<int32_t>(delimiters.GetLength()));
}

void CTextToSpeechBox::SetWordDelimiters(const char *delimiters, int32_t count) {
    // A null pointer or a negative count means no delimiters.
    count = delimiters != nullptr ? std::max(count, 0) : 0;
    delimiters_ = XString(delimiters != nullptr ? delimiters : "", static_cast<uint32_t>(count));
    // The scanner gets the characters of delimiters_, not the caller's, so the member must be
    // assigned first.
    wordScanner_.SetDelimiters(delimiters_.CStr(), count);
}

bool CTextToSpeechBox::IsDelimiter(char c) const {
    const char *chars = delimiters_.CStr();
    for (uint32_t i = 0; i < delimiters_.GetLength(); ++i) {
        if (chars[i] == c) {
            return true;
        }
    }
    return false;
}

bool CTextToSpeechBox::HandleMouseDown(const XEvent &event) {
    // Cleared before the box sees the press, so a refused press or one on no word leaves no old
    // word behind.
    word_.SetLength(0);
    range_.Clear();
    if (!CTextBox::HandleMouseDown(event)) {
        return false;
    }
    int32_t start = 0;
    int32_t count = 0;
    // Needs the caret the base class has just placed, so it cannot move above that call.
    if (WordBounds(GetCaretPosition(), start, count) != 0) {
        // word_ takes the whole word, while range_ may cover less of it, because RangeRects cuts
        // at the line's end.
        word_.Assign(text_, start, count);
        RangeRects(range_, start, count);
    }
    return true;
}

int32_t CTextToSpeechBox::FindWordEdge(int32_t n, int32_t &out, int32_t direction) {
    const int32_t length = text_.GetLength();
    // An index equal to the length is accepted, since a caret can stand after the last character.
    if (n < 0 || n > length) {
        return 0;
    }
    // Past the end stands the terminator, which is no delimiter.
    const auto at = [&](int32_t i) { return i < length ? text_.GetAt(i) : '\0'; };
    // In "ab cd" with a space as delimiter, index 2 is the space after "ab", so the search starts
    // from index 1 and finds edges 0 and 1.
    if (IsDelimiter(at(n)) && n > 0 && length > 0) {
        if (IsDelimiter(at(n - 1))) {
            out = -1;
            return 0;
        }
        --n; // a click just after a word belongs to that word
    }
    const int32_t step = direction == kBackwards ? -1 : 1;
    n += step;
    while (n >= 0 && n < length && !IsDelimiter(at(n))) {
        n += step;
    }
    // Stopping inside the text means standing on a delimiter, so one step back returns to the
    // word's last character in that direction. Running off either end is handled by the clamps
    // below.
    if (n >= 0 && n < length) {
        n -= step;
    }
    if (n >= length) {
        n = length - 1;
    }
    out = n < 0 ? 0 : n;
    return 1;
}

int32_t CTextToSpeechBox::WordBounds(int32_t index, int32_t &start, int32_t &count) {
    int32_t first = 0;
    int32_t last = 0;
    // On failure start and count keep the caller's values.
    if (FindWordEdge(index, first, kBackwards) == 0 || FindWordEdge(index, last, kForwards) == 0) {
        return 0;
    }
    start = first;
    // Both edges are inclusive: edges 3 and 4 make a count of 2.
    count = last - first + 1;
    return 1;
}

int32_t CTextToSpeechBox::RangeRects(CTextSpeechState &record, int32_t start, int32_t count) {
    record.Clear();
    const int32_t length = text_.GetLength();
    // Both values are judged as 16-bit numbers: a start with bit 15 set, such as -1 or 32768, is
    // refused, and a count of 40000 turns negative and is refused too.
    if ((start & 0x8000) != 0 || static_cast<int16_t>(count) <= 0 || start >= length ||
        start + count - 1 >= length) {
        return 0;
    }
    const CTextLineDesc *line = lines_.First();
    // Looks for the line whose half-open range, firstIndex up to End(), holds the start.
    while (line != nullptr && !(start >= line->firstIndex && start < line->End())) {
        line = CTextLineDescList::Next(line);
    }
    if (line == nullptr || GetCurrentPaneFontList() == nullptr || font_ == nullptr) {
        return 0;
    }
    // On a line ending at index 20, a start of 17 with a count of 6 is cut to 3.
    count = std::min(count, line->End() - start);
    const CTextLayout layout(*this);
    const int32_t before = start - line->firstIndex;
    int32_t x = layout.OffsetOf(*line, before);
    // Characters before the range put one more character spacing between them and it; at the
    // line's start there is none.
    if (before != 0) {
        x += charSpacing_;
    }
    // The line's x already holds its left offset; the baseline is where the line is drawn.
    record.pen = XPoint(line->x + x, line->baseline + line->displayOffset);
    CTextFontSpacingSaver spacing(font_, charSpacing_);
    CTextMetrics metrics;
    font_->Measure(text_, start, count, metrics, line->tabs.get());
    // The word as drawn: a justified line's stretched spaces inside the range count.
    metrics.width = static_cast<int16_t>(layout.WidthOf(*line, before, count));
    // With the baseline at 50, ascent 12 and descent 4, the top is 38 and the bottom 55.
    record.rect = XRect(record.pen.x, record.pen.y - metrics.ascent, record.pen.x + metrics.width,
                        record.pen.y + metrics.descent + 1);
    record.centre = XPoint(record.rect.left + (metrics.width >> 1),
                           record.rect.top + ((record.rect.bottom - record.rect.top) >> 1));
    record.start = start;
    record.count = count;
    // Set last, after the early returns, which leave the cleared record invalid.
    record.valid = 1;
    return 1;
}

void CTextToSpeechBox::ClearHilite(const CTextSpeechState &record) {
    if (record.valid != 0) {
        DrawBackground(&record.rect, true);
    }
}

void CTextToSpeechBox::HiliteRange(const CTextSpeechState &record, const CTextBuffer &text,
                                   int32_t fontId, XRect &out, const XPoint &offset, int32_t) {
    CTextFontList *fonts = GetCurrentPaneFontList();
    // The early returns leave `out` as the caller passed it.
    if (record.valid == 0 || fonts == nullptr) {
        return;
    }
    CTextFont *font = fonts->GetFont(fontId);
    if (font == nullptr) {
        return;
    }
    CTextFontSpacingSaver spacing(font, charSpacing_);
    // The locker lives until the method ends, so it spans the drawing into the pixel map.
    XLocker lock(sprite_);
    XPixelMap *map = sprite_.GetPixelMap();
    if (map == nullptr) {
        return;
    }
    CTextMetrics metrics;
    font->Measure(text, metrics, nullptr);
    // Centres on the range whatever the text's own width: a centre of 100 and a width of 31 start
    // at 85, before the offset.
    const int32_t x = record.centre.x - metrics.width / 2 + offset.x;
    const int32_t y = record.pen.y + offset.y;
    font->SetDestination(map, bounds_.TopLeft());
    font->SetPen(x, y);
    font->DrawText(text, nullptr);
    // The font comes from the pane's list, so it must not keep pointing at this sprite's map.
    font->SetDestination(nullptr, XPoint());
    const int32_t top = record.pen.y - metrics.ascent;
    out = XRect(x, top, x + metrics.width, top + metrics.height).Union(record.rect);
}

void CTextToSpeechBox::InvalidateHilite(const XRect &rect) {
    if (layer_ == nullptr || rect.IsEmpty()) {
        return;
    }
    XRect area = rect;
    // Records and rectangles are in box coordinates; the layer's damage is given shifted by the
    // box's corner.
    area.Offset(bounds_.TopLeft());
    if (backColor_ != 0) {
        layer_->AddDamage(area);
    } else {
        layer_->AddEraseDamage(area);
        layer_->AddDamage(area);
    }
}

bool CTextToSpeechBox::FindNextWord(int32_t position, int32_t &start, int32_t &length) const {
    const int32_t textLength = text_.GetLength();
    if (position < 0 || position >= textLength) {
        return false;
    }
    if (wordScanner_.SkipDelimiters(position, 1) == 0) {
        return false;
    }
    int32_t end = position;
    // A last word with no delimiter after it runs to the end of the text. Passing start + length
    // as the next position walks on through the words.
    if (wordScanner_.FindDelimiter(end, 1) == 0) {
        end = textLength;
    }
    start = position;
    length = end - position;
    return length > 0;
}
