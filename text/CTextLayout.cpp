// CTextLayout: breaks a box's text into lines and places them across the box.

#include "text/CTextLayout.h"

#include "text/CTextBox.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayerPane.h"
#include "text/CTextTabField.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kMinCoordinate = -32768;

// How a line ended.
enum class LineEnd { Text, Return, Overflow };

// The rectangle a floating object keeps free of text: its place grown by its margins.
bool FloatingRect(const EmbedRef &ref, XRect &rect) {
    const EmbedObj *object = ref.GetObject();
    if (ref.GetPlacementKind() != 1 || object == nullptr) {
        return false;
    }
    XPoint size;
    object->GetSize(size);
    const XPoint at = ref.GetDrawnPosition();
    const XRect margins = ref.GetMargins();
    rect = XRect(at.x - margins.left, at.y - margins.top, at.x + size.x + margins.right,
                 at.y + size.y + margins.bottom);
    return true;
}

// Measures the characters from i up to `end` while they fit in `available`, keeping each pen
// position after a character in pen[i] and moving i and previousChar on; returns the pen. Without
// a branch on the character (spaces come too irregularly for the branch predictor): the caller
// looks for the last blank and visible characters once the stretch has ended. The pen's chain
// takes one add a character, and a font without kerning pairs skips their look-up.
template <bool Kerned>
int32_t MeasureStretchOf(const CTextFont::BreakTables &tables, const char *chars, int32_t end,
                         int32_t available, int32_t spacing, int32_t x, int32_t &i,
                         int &previousChar, int32_t *pen) {
    int32_t at = i;
    int previous = previousChar;
    while (at < end) {
        const auto c = static_cast<uint8_t>(chars[at]);
        int32_t advance = tables.advances[c];
        if constexpr (Kerned) {
            advance += tables.kerningRows[c][previous];
            previous = c;
        }
        const int32_t after = x + advance;
        if (after > available) {
            break;
        }
        pen[at] = after;
        x += advance + spacing;
        ++at;
    }
    if (at > i) {
        previousChar = static_cast<uint8_t>(chars[at - 1]);
    }
    i = at;
    return x;
}

} // namespace

CTextLayout::CTextLayout(const CTextBox &box) : box_(box) {}

void CTextLayout::NextTabStop(int32_t &x, int32_t &stopIndex, CTextTabField &field) const {
    CTextTabStop stop; // the default: the next multiple of the default width
    if (box_.tabStops_) {
        while (stopIndex < box_.tabStops_->GetCount()) {
            const CTextTabStop &candidate = *box_.tabStops_->ElementAt(stopIndex++);
            if (candidate.position >= box_.textRect_.left + x) {
                stop = candidate;
                break;
            }
        }
    }
    field.SetTab(stop, x);
}

int32_t CTextLayout::FindLineSpan(int32_t baseline, int32_t ascent, int32_t descent,
                                  int32_t objectDescent, int32_t &left, int32_t &right) {
    left = 0;
    right = 0;
    const int32_t textWidth = box_.textRect_.Width();
    if (!box_.HasFloatingObjects()) {
        if (textWidth <= 0) {
            return 0; // no room at all: each character stands alone
        }
        right = textWidth;
        return 1;
    }
    const int32_t top = baseline - ascent;
    const int32_t bottom = baseline + std::max(descent, objectDescent);
    // The map covers the text rectangle even when the box is narrower; the columns outside the
    // text rectangle, right of it too, are never free.
    const int32_t columns = std::max({box_.bounds_.Width(), box_.textRect_.right, 0});
    columnMap_.assign(static_cast<size_t>(columns), 1);
    const int32_t textLeft = std::clamp(box_.textRect_.left, 0, columns);
    const int32_t textRight = std::clamp(box_.textRect_.right, textLeft, columns);
    std::fill(columnMap_.begin() + textLeft, columnMap_.begin() + textRight, uint8_t{0});
    for (CLink *link = box_.floating_->GetHead(); link != nullptr; link = link->GetNext()) {
        XRect rect;
        if (!FloatingRect(*static_cast<EmbedRef *>(link), rect)) {
            continue;
        }
        if (rect.bottom <= top || rect.top > bottom || rect.right <= rect.left) {
            continue;
        }
        const int32_t from = std::clamp(rect.left, 0, columns);
        const int32_t to = std::clamp(rect.right, from, columns);
        std::fill(columnMap_.begin() + from, columnMap_.begin() + to, uint8_t{1});
    }
    int32_t bestStart = 0;
    int32_t bestLength = 0;
    for (int32_t x = 0; x < columns;) {
        if (columnMap_[static_cast<size_t>(x)] != 0) {
            ++x;
            continue;
        }
        const int32_t start = x;
        while (x < columns && columnMap_[static_cast<size_t>(x)] == 0) {
            ++x;
        }
        if (x - start > bestLength) {
            bestStart = start;
            bestLength = x - start;
        }
    }
    if (bestLength < CTextBox::kMinSpan) {
        return 0;
    }
    left = bestStart - box_.textRect_.left;
    right = bestStart + bestLength - box_.textRect_.left;
    return 1;
}

void CTextLayout::MapStyleFonts(int32_t length) {
    styleSpans_.clear();
    spanCursor_ = 0;
    if (length <= 0) {
        return;
    }
    // Each run's characters within the text and its font.
    struct Held {
        int32_t from;
        int32_t to;
        CTextFont *font;
    };
    std::vector<Held> runs;
    std::vector<int32_t> edges = {0, length};
    for (int32_t r = 0; r < box_.styleRuns_->GetCount(); ++r) {
        const CTextStyleRun &run = *box_.styleRuns_->ElementAt(r);
        const int32_t from = std::max(run.first, 0);
        const auto to =
            static_cast<int32_t>(std::min<int64_t>(int64_t{run.first} + run.length, length));
        CTextFont *font = nullptr;
        if (from < to) {
            font = GetCurrentPaneFont(run.fontId);
            edges.push_back(from);
            edges.push_back(to);
        }
        runs.push_back({from, to, font != nullptr ? font : box_.font_});
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Between two edges the same runs hold every character: the first of them gives the font,
    // as CTextBox::GetStyleFont finds it.
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        CTextFont *font = box_.font_;
        for (const Held &run : runs) {
            if (run.from <= edges[e] && edges[e] < run.to) {
                font = run.font;
                break;
            }
        }
        if (!styleSpans_.empty() && styleSpans_.back().font == font) {
            styleSpans_.back().end = edges[e + 1];
        } else {
            styleSpans_.push_back({edges[e + 1], font});
        }
    }
}

const CTextLayout::StyleSpan &CTextLayout::StyleSpanAt(int32_t index) const {
    // Breaking asks mostly in text order: the span of the last answer, or the next one.
    for (size_t at = spanCursor_; at < styleSpans_.size() && at <= spanCursor_ + 1; ++at) {
        if (index < styleSpans_[at].end && (at == 0 || index >= styleSpans_[at - 1].end)) {
            spanCursor_ = at;
            return styleSpans_[at];
        }
    }
    const auto found =
        std::upper_bound(styleSpans_.begin(), styleSpans_.end(), index,
                         [](int32_t at, const StyleSpan &span) { return at < span.end; });
    spanCursor_ = static_cast<size_t>(found - styleSpans_.begin());
    return *found;
}

CTextFont *CTextLayout::StyleFontAt(int32_t index) const {
    return index >= 0 && !styleSpans_.empty() && index < styleSpans_.back().end
               ? StyleSpanAt(index).font
               : box_.GetStyleFont(index);
}

void CTextLayout::NoteStretchEnds(const char *chars, int32_t from, int32_t to, int32_t start,
                                  int32_t &breakIndex, int32_t &breakCount, int32_t &breakWidth,
                                  int32_t &visibleCount, int32_t &visibleWidth) const {
    // The last visible character at or before `at` within the stretch, else what held before it.
    const auto lastVisible = [&](int32_t at, int32_t &count, int32_t &width) {
        for (int32_t j = at; j >= from; --j) {
            const char c = chars[j];
            if (c != ' ' && c != 0) {
                count = j - start + 1;
                width = penAfter_[j];
                return;
            }
        }
    };
    int32_t blank = to - 1;
    while (blank >= from && chars[blank] != ' ') {
        --blank;
    }
    if (blank >= from) {
        breakIndex = blank;
        breakCount = visibleCount;
        breakWidth = visibleWidth;
        lastVisible(blank - 1, breakCount, breakWidth);
    }
    lastVisible(to - 1, visibleCount, visibleWidth);
}

void CTextLayout::BreakLines(CTextLineDescList &lines) {
    // The lines of the last layout serve again, in place and in order, so that laying out the
    // same text anew (a box does on every key) makes no new ones; those left over go at the end.
    CTextLineDesc *reuse = lines.First();
    const int32_t length = box_.text_.GetLength();
    const char *chars = box_.text_.GetChars();
    const bool styled = box_.styleRuns_ && box_.styleRuns_->GetCount() > 0;
    if (styled) {
        MapStyleFonts(length);
    }
    // Where the floating objects reach down to: a band above it may find room further down.
    int32_t floatingBottom = kMinCoordinate;
    if (box_.HasFloatingObjects()) {
        for (CLink *link = box_.floating_->GetHead(); link != nullptr; link = link->GetNext()) {
            XRect rect;
            if (FloatingRect(*static_cast<EmbedRef *>(link), rect)) {
                floatingBottom = std::max(floatingBottom, rect.bottom);
            }
        }
    }

    const CTextFont::BreakTables &tables = box_.font_->GetBreakTables();
    const auto measure =
        box_.font_->HasKerningPairs() ? &MeasureStretchOf<true> : &MeasureStretchOf<false>;
    // The box keeps the pen buffer between passes, which come on every key.
    if (box_.penScratch_.size() < static_cast<size_t>(length)) {
        box_.penScratch_.resize(static_cast<size_t>(length));
    }
    penAfter_ = box_.penScratch_.data();
    int32_t lastBaseline = box_.font_->GetAscent() + box_.textRect_.top -
                           box_.font_->GetPointSize() - box_.font_->GetLeading() +
                           box_.firstBaselineOffset_;
    int32_t leading = box_.font_->GetLeading();
    int32_t objectExtra = 0;
    bool afterWrap = false;
    int32_t lastEmptyBaseline = kMinCoordinate - 1;
    CTextLineDesc *previous = nullptr;
    int32_t index = 0;

    for (;;) {
        int32_t start = index;
        CTextFont *first = styled ? StyleFontAt(start) : box_.font_;
        int32_t ascent = first->GetAscent();
        int32_t descent = first->GetMaxDescent();
        int32_t largestLeading = first->GetLeading();
        int32_t objectDescent = 0;
        if (reuse != nullptr && !reuse->IsOwned()) {
            // A line the list does not own is not ours to change: it and those after it go.
            lines.ClearFrom(reuse);
            reuse = nullptr;
        }
        CTextTabField field(box_.textRect_.left, box_.defaultTabWidth_);
        if (reuse != nullptr) {
            field.ReuseTabs(std::move(reuse->tabs));
        }
        const int32_t m = lastBaseline + objectExtra;
        int32_t baseline = m + leading + first->GetPointSize();
        int32_t spanLeft = 0;
        int32_t spanRight = 0;
        const int32_t available =
            FindLineSpan(baseline, ascent, descent, 0, spanLeft, spanRight) != 0
                ? spanRight - spanLeft
                : 0;

        int32_t x = 0;
        int32_t stopIndex = 0;
        int32_t breakIndex = -1;
        int32_t breakCount = 0;
        int32_t breakWidth = 0;
        int32_t visibleCount = 0;
        int32_t visibleWidth = 0;
        int previousChar = -1; // no kerning at a line's start
        int32_t count = 0;
        int32_t lineWidth = 0;
        int32_t lineVisible = 0;
        int32_t next = 0;
        LineEnd end = LineEnd::Text;

        for (int32_t i = start;; ++i) {
            // A stretch of plain characters of one style (no return, tab or object, no tab
            // field open, not the line's first) is measured in one go; the character that does
            // not fit, and every other one, takes the full way below.
            if (!field.IsPending() && previousChar >= 0 && i < length) {
                const int32_t from = i;
                CTextFont *style = box_.font_;
                int32_t stretchEnd = length;
                if (styled) {
                    const StyleSpan &span = StyleSpanAt(i);
                    style = span.font;
                    stretchEnd = std::min(span.end, length);
                }
                x = measure(tables, chars, stretchEnd, available, box_.charSpacing_, x, i,
                            previousChar, penAfter_);
                if (i > from) {
                    NoteStretchEnds(chars, from, i, start, breakIndex, breakCount, breakWidth,
                                    visibleCount, visibleWidth);
                    largestLeading = std::max<int32_t>(largestLeading, style->GetLeading());
                    baseline = std::max(baseline, m + leading + style->GetPointSize());
                    ascent = std::max<int32_t>(ascent, style->GetAscent());
                    descent = std::max<int32_t>(descent, style->GetMaxDescent());
                }
            }
            if (i >= length) {
                count = length - start;
                lineWidth = visibleWidth;
                lineVisible = visibleCount;
                next = length;
                end = LineEnd::Text;
                break;
            }
            const auto c = static_cast<uint8_t>(chars[i]);
            if (i == start && afterWrap && previous != nullptr && (c == ' ' || c == '\t')) {
                // A wrapped line's leading blank stays with the line before.
                ++previous->count;
                start = i + 1;
                continue;
            }
            CTextFont *style = styled ? StyleFontAt(i) : box_.font_;
            largestLeading = std::max<int32_t>(largestLeading, style->GetLeading());
            if (c == '\r') {
                baseline = std::max(baseline, m + leading + style->GetPointSize());
                count = i - start + 1;
                lineWidth = visibleWidth;
                lineVisible = visibleCount;
                next = i + 1;
                end = LineEnd::Return;
                break;
            }
            if (c == '\t' || c == ' ') {
                breakIndex = i;
                breakCount = visibleCount;
                breakWidth = visibleWidth;
            }
            bool spaced = true;
            // A field's width already holds the character's spacing.
            const bool inField = field.IsPending();
            if (c == '\t') {
                if (field.IsPending()) {
                    field.Finish(x, true);
                    field.Close();
                }
                NextTabStop(x, stopIndex, field);
                spaced = false;
            } else if (c == kEmbedChar) {
                const EmbedRef *ref = box_.text_.GetEmbedAt(i);
                const EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr;
                if (object != nullptr) {
                    XPoint size;
                    object->GetSize(size);
                    const int32_t objectWidth = object->TakesWidth() != 0 ? size.x : 0;
                    const int32_t margin =
                        object->UsesOffset() != 0 ? std::abs(object->GetHorizontalOffset()) : 0;
                    const int32_t below = object->GetDescent();
                    const int32_t above = size.y - below;
                    x += margin + objectWidth;
                    if (field.IsPending()) {
                        field.AddChar(margin + objectWidth + box_.charSpacing_, x, c);
                    }
                    baseline = std::max(baseline, m + leading + above);
                    ascent = std::max(ascent, above);
                    objectDescent = std::max(objectDescent, below);
                }
            } else {
                const int32_t advance = box_.font_->GetCharWidth(c);
                if (advance == 0) {
                    spaced = false; // a character without a glyph takes no room when drawn
                } else {
                    const int32_t kerning =
                        previousChar >= 0 && box_.font_->HasKerning(c)
                            ? box_.font_->GetKerning(static_cast<uint8_t>(previousChar), c)
                            : 0;
                    x += advance + kerning;
                    if (field.IsPending()) {
                        field.AddChar(advance + box_.charSpacing_, x, c);
                    }
                }
                baseline = std::max(baseline, m + leading + style->GetPointSize());
                ascent = std::max<int32_t>(ascent, style->GetAscent());
                descent = std::max<int32_t>(descent, style->GetMaxDescent());
            }
            if (x > available) {
                if (c == '\t') {
                    field.Undo(x);
                }
                end = LineEnd::Overflow;
                if (breakIndex >= start) {
                    count = breakIndex - start + 1;
                    lineWidth = breakWidth;
                    lineVisible = breakCount;
                    next = breakIndex + 1;
                } else if (i > start) {
                    count = i - start;
                    lineWidth = visibleWidth;
                    lineVisible = visibleCount;
                    next = i;
                } else if (available > 0 || floatingBottom <= baseline - ascent ||
                           baseline <= lastEmptyBaseline) {
                    // Nothing fitted, and no room comes further down: the character stands
                    // alone on its line.
                    count = 1;
                    lineWidth = x;
                    lineVisible = c != ' ' && c != 0 ? 1 : 0;
                    next = i + 1;
                } else {
                    // No room beside the floating objects: an empty line, and the character
                    // is tried again below.
                    count = 0;
                    lineWidth = 0;
                    lineVisible = 0;
                    next = i;
                    lastEmptyBaseline = baseline;
                }
                break;
            }
            if (c != ' ' && c != 0) {
                visibleCount = i - start + 1;
                visibleWidth = x;
            }
            if (spaced && !inField) {
                x += box_.charSpacing_;
            }
            if (field.IsPending()) {
                field.Finish(x, false);
            }
            previousChar = c;
        }

        if (baseline > CTextBox::kMaxCoordinate || baseline < kMinCoordinate) {
            break; // past the 16-bit coordinates: the text is cut here
        }
        if (field.IsPending()) {
            field.Finish(x, false);
        }
        CTextLineDesc *line = reuse;
        if (line != nullptr) {
            reuse = CTextLineDescList::Next(line);
            line->Reset();
        } else {
            line = new CTextLineDesc();
            lines.Add(line, 1);
        }
        line->alignment = box_.alignment_;
        line->firstIndex = start;
        line->baseline = static_cast<int16_t>(baseline);
        line->leftOffset = static_cast<int16_t>(spanLeft);
        line->rightOffset = static_cast<int16_t>(box_.textRect_.Width() - spanRight);
        if (available == 0) {
            line->rightOffset = 0;
        }
        line->visibleCount = lineVisible;
        line->tabs = field.TakeTabs();
        line->ascent = ascent;
        line->descent = std::max(descent, objectDescent);
        line->count = count;
        line->width = lineWidth;
        line->height = line->ascent + line->descent + 1;
        previous = line;

        leading = box_.lineSpacing_ != CTextBox::kFontLeading ? box_.lineSpacing_ : largestLeading;
        objectExtra = std::max(0, objectDescent - descent);
        lastBaseline = baseline;
        afterWrap = end == LineEnd::Overflow;
        index = next;
        // A return at the end leaves an empty last line to come; a wrap that used the text up
        // does not.
        if (end == LineEnd::Text || (end == LineEnd::Overflow && next >= length)) {
            break;
        }
    }
    lines.ClearFrom(reuse);
}

void CTextLayout::PositionLines(CTextLineDescList &lines) const {
    if (box_.font_ == nullptr) {
        return;
    }
    CTextFontSpacingSaver spacing(box_.font_, box_.charSpacing_);
    const int32_t textWidth = box_.textRect_.Width();
    for (CTextLineDesc *line = lines.First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        const int32_t freeWidth = textWidth - line->leftOffset - line->rightOffset;
        const uint8_t flags = line->alignment;
        int32_t x = box_.textRect_.left + line->leftOffset;
        line->spaceStretch = 0;
        line->lastSpaceStretch = 0;
        if ((flags & CTextBox::kAlignLeft) != 0) {
            // x as it is
        } else if ((flags & CTextBox::kAlignRight) != 0) {
            x = box_.textRect_.right - line->rightOffset - line->width;
        } else if ((flags & CTextBox::kAlignCentre) != 0) {
            x = box_.textRect_.left + line->leftOffset + freeWidth / 2 - line->width / 2;
        } else if ((flags & CTextBox::kAlignJustify) != 0) {
            const int32_t spaces = CountSpaces(*line);
            if (spaces > 0) {
                const int32_t measured = box_.font_->MeasureWidth(
                    box_.text_, line->firstIndex, line->visibleCount, line->tabs.get());
                const int32_t extra = freeWidth + spaces * box_.font_->GetCharWidth(' ') - measured;
                const int32_t step = extra / spaces;
                line->spaceStretch = static_cast<int16_t>(step);
                line->lastSpaceStretch = static_cast<int16_t>(extra - step * (spaces - 1));
            }
        }
        line->x = static_cast<int16_t>(std::clamp(x, kMinCoordinate, CTextBox::kMaxCoordinate));
        const int32_t top = line->baseline - line->ascent;
        // A justified line reaches as far as its stretched spaces carry it, so that a press on
        // its last characters lands on the line.
        const int32_t drawnWidth = line->width + JustifiedShift(*line, line->visibleCount);
        line->lineRect = XRect(line->x, top, line->x + drawnWidth, top + line->height);
    }
}

int32_t CTextLayout::CountSpaces(const CTextLineDesc &line) const {
    int32_t spaces = 0;
    for (int32_t i = 0; i < line.visibleCount; ++i) {
        spaces += box_.text_.GetAt(line.firstIndex + i) == ' ' ? 1 : 0;
    }
    return spaces;
}

int32_t CTextLayout::JustifiedShift(const CTextLineDesc &line, int32_t before) const {
    if (!box_.IsJustified(line.alignment) || box_.font_ == nullptr) {
        return 0;
    }
    const int32_t spaces = CountSpaces(line);
    int32_t shift = 0;
    int32_t seen = 0;
    for (int32_t i = 0; i < before && i < line.visibleCount; ++i) {
        if (box_.text_.GetAt(line.firstIndex + i) == ' ') {
            ++seen;
            const int32_t stretch = seen == spaces ? line.lastSpaceStretch : line.spaceStretch;
            shift += stretch - box_.font_->GetCharWidth(' ');
        }
    }
    return shift;
}

int32_t CTextLayout::OffsetOf(const CTextLineDesc &line, int32_t before) const {
    CTextFont *font = box_.font_;
    if (font == nullptr) {
        return 0;
    }
    before = std::clamp(before, 0, std::max(line.count, 0));
    CTextFontSpacingSaver spacing(font, box_.charSpacing_);
    return font->MeasureWidth(box_.text_, line.firstIndex, before, line.tabs.get()) +
           JustifiedShift(line, before);
}

int32_t CTextLayout::WidthOf(const CTextLineDesc &line, int32_t before, int32_t count) const {
    CTextFont *font = box_.font_;
    if (font == nullptr) {
        return 0;
    }
    CTextFontSpacingSaver spacing(font, box_.charSpacing_);
    return font->MeasureWidth(box_.text_, line.firstIndex + before, count, line.tabs.get()) +
           JustifiedShift(line, before + count) - JustifiedShift(line, before);
}

int32_t CTextLayout::IndexAt(const CTextLineDesc &line, int32_t x) const {
    CTextFont *font = box_.font_;
    if (font == nullptr) {
        return 0;
    }
    CTextFontSpacingSaver spacing(font, box_.charSpacing_);
    if (!CTextBox::IsJustified(line.alignment) || CountSpaces(line) == 0) {
        return font->CharIndexAtX(box_.text_, line.firstIndex, line.count, x, line.tabs.get());
    }
    // A justified line: each character spans from where the one before it ends (plus the
    // spacing) to its own end, the stretched spaces as drawn; past half of it counts after it.
    if (x < 0) {
        return 0;
    }
    const int32_t gap = box_.charSpacing_;
    int32_t end = 0;
    for (int32_t i = 0; i < line.count; ++i) {
        const int32_t start = i == 0 ? 0 : end + gap;
        end = OffsetOf(line, i + 1);
        if (x >= start && x <= end + gap) {
            return x - start < end - x ? i : i + 1;
        }
    }
    return line.count;
}
