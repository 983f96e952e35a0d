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

// MeasureStretchOf for a font with kerning pairs or without.
using MeasureStretch = int32_t (*)(const CTextFont::BreakTables &, const char *, int32_t, int32_t,
                                   int32_t, int32_t, int32_t &, int &, int32_t *);

CTextLayout::CTextLayout(const CTextBox &box) : box_(box) {}

void CTextLayout::NextTabStop(int32_t &x, int32_t &stopIndex, CTextTabField &field) const {
    CTextTabStop stop; // the default: the next multiple of the default width
    if (const CTextTabStopArray *stops = box_.formats_.FindTabStops()) {
        while (stopIndex < stops->GetCount()) {
            const CTextTabStop &candidate = *stops->ElementAt(stopIndex++);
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
    if (!box_.embeds_.HasFloating()) {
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
    for (CLink *link = box_.embeds_.FindFloating()->GetHead(); link != nullptr;
         link = link->GetNext()) {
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
    const CTextStyleRunArray &styleRuns = *box_.formats_.FindStyleRuns();
    for (int32_t r = 0; r < styleRuns.GetCount(); ++r) {
        const CTextStyleRun &run = *styleRuns.ElementAt(r);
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

// One pass of BreakLines over the text: what holds from one line to the next.
struct CTextLayout::BreakPass {
    explicit BreakPass(CTextLineDescList &list) : lines(list), reuse(list.First()) {}

    CTextLineDescList &lines;
    // The lines of the last layout serve again, in place and in order, so that laying out the
    // same text anew (a box does on every key) makes no new ones; those left over go at the end.
    CTextLineDesc *reuse;
    int32_t length = 0;
    const char *chars = nullptr;
    bool styled = false;
    // Where the floating objects reach down to: a band above it may find room further down.
    int32_t floatingBottom = kMinCoordinate;
    const CTextFont::BreakTables *tables = nullptr;
    MeasureStretch measure = nullptr;
    int32_t lastBaseline = 0;
    int32_t leading = 0;
    int32_t objectExtra = 0;
    bool afterWrap = false;
    int32_t lastEmptyBaseline = kMinCoordinate - 1;
    CTextLineDesc *previous = nullptr;
    // The first character of the next line.
    int32_t index = 0;
};

// The line BreakLines is filling: its band, its pen, its last break and how it ends.
struct CTextLayout::LineBreak {
    LineBreak(int32_t textLeft, int16_t tabWidth) : field(textLeft, tabWidth) {}

    // Ends the line after `chars` characters, `visible` of them visible and `width` wide; the
    // next line starts at `nextIndex`.
    void End(int32_t chars, int32_t width, int32_t visible, int32_t nextIndex, LineEnd how) {
        count = chars;
        lineWidth = width;
        lineVisible = visible;
        next = nextIndex;
        end = how;
    }

    int32_t start = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t largestLeading = 0;
    int32_t objectDescent = 0;
    CTextTabField field;
    // Where the line's band begins: the last baseline and the objects' extra descent.
    int32_t m = 0;
    int32_t baseline = 0;
    int32_t spanLeft = 0;
    int32_t spanRight = 0;
    int32_t available = 0;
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
};

void CTextLayout::BreakLines(CTextLineDescList &lines) {
    BreakPass pass(lines);
    BeginPass(pass);
    for (;;) {
        LineBreak line(box_.textRect_.left, box_.formats_.GetDefaultTabWidth());
        StartLine(pass, line);
        ScanLine(pass, line);
        if (line.baseline > CTextBox::kMaxCoordinate || line.baseline < kMinCoordinate) {
            break; // past the 16-bit coordinates: the text is cut here
        }
        StoreLine(pass, line);
        // A return at the end leaves an empty last line to come; a wrap that used the text up
        // does not.
        if (line.end == LineEnd::Text ||
            (line.end == LineEnd::Overflow && line.next >= pass.length)) {
            break;
        }
    }
    lines.ClearFrom(pass.reuse);
}

void CTextLayout::BeginPass(BreakPass &pass) {
    pass.length = box_.text_.GetLength();
    pass.chars = box_.text_.GetChars();
    pass.styled = box_.formats_.HasStyleRuns();
    if (pass.styled) {
        MapStyleFonts(pass.length);
    }
    if (box_.embeds_.HasFloating()) {
        for (CLink *link = box_.embeds_.FindFloating()->GetHead(); link != nullptr;
             link = link->GetNext()) {
            XRect rect;
            if (FloatingRect(*static_cast<EmbedRef *>(link), rect)) {
                pass.floatingBottom = std::max(pass.floatingBottom, rect.bottom);
            }
        }
    }
    pass.tables = &box_.font_->GetBreakTables();
    pass.measure =
        box_.font_->HasKerningPairs() ? &MeasureStretchOf<true> : &MeasureStretchOf<false>;
    // The box keeps the pen buffer between passes, which come on every key.
    if (box_.penScratch_.size() < static_cast<size_t>(pass.length)) {
        box_.penScratch_.resize(static_cast<size_t>(pass.length));
    }
    penAfter_ = box_.penScratch_.data();
    pass.lastBaseline = box_.font_->GetAscent() + box_.textRect_.top - box_.font_->GetPointSize() -
                        box_.font_->GetLeading() + box_.firstBaselineOffset_;
    pass.leading = box_.font_->GetLeading();
}

void CTextLayout::StartLine(BreakPass &pass, LineBreak &line) {
    line.start = pass.index;
    CTextFont *first = pass.styled ? StyleFontAt(line.start) : box_.font_;
    line.ascent = first->GetAscent();
    line.descent = first->GetMaxDescent();
    line.largestLeading = first->GetLeading();
    if (pass.reuse != nullptr && !pass.reuse->IsOwned()) {
        // A line the list does not own is not ours to change: it and those after it go.
        pass.lines.ClearFrom(pass.reuse);
        pass.reuse = nullptr;
    }
    if (pass.reuse != nullptr) {
        line.field.ReuseTabs(std::move(pass.reuse->tabs));
    }
    line.m = pass.lastBaseline + pass.objectExtra;
    line.baseline = line.m + pass.leading + first->GetPointSize();
    line.available = FindLineSpan(line.baseline, line.ascent, line.descent, 0, line.spanLeft,
                                  line.spanRight) != 0
                         ? line.spanRight - line.spanLeft
                         : 0;
}

void CTextLayout::ScanLine(BreakPass &pass, LineBreak &line) {
    for (int32_t i = line.start;; ++i) {
        // A stretch of plain characters of one style (no return, tab or object, no tab field
        // open, not the line's first) is measured in one go; the character that does not fit,
        // and every other one, takes the full way below.
        if (!line.field.IsPending() && line.previousChar >= 0 && i < pass.length) {
            MeasurePlainStretch(pass, line, i);
        }
        if (i >= pass.length) {
            line.End(pass.length - line.start, line.visibleWidth, line.visibleCount, pass.length,
                     LineEnd::Text);
            return;
        }
        const auto c = static_cast<uint8_t>(pass.chars[i]);
        if (i == line.start && pass.afterWrap && pass.previous != nullptr &&
            (c == ' ' || c == '\t')) {
            // A wrapped line's leading blank stays with the line before.
            ++pass.previous->count;
            line.start = i + 1;
            continue;
        }
        CTextFont *style = pass.styled ? StyleFontAt(i) : box_.font_;
        line.largestLeading = std::max<int32_t>(line.largestLeading, style->GetLeading());
        if (c == '\r') {
            line.baseline = std::max(line.baseline, line.m + pass.leading + style->GetPointSize());
            line.End(i - line.start + 1, line.visibleWidth, line.visibleCount, i + 1,
                     LineEnd::Return);
            return;
        }
        if (c == '\t' || c == ' ') {
            line.breakIndex = i;
            line.breakCount = line.visibleCount;
            line.breakWidth = line.visibleWidth;
        }
        // A field's width already holds the character's spacing.
        const bool inField = line.field.IsPending();
        const bool spaced = PlaceChar(pass, line, c, i, *style);
        if (line.x > line.available) {
            EndOverflowingLine(pass, line, c, i);
            return;
        }
        if (c != ' ' && c != 0) {
            line.visibleCount = i - line.start + 1;
            line.visibleWidth = line.x;
        }
        if (spaced && !inField) {
            line.x += box_.charSpacing_;
        }
        if (line.field.IsPending()) {
            line.field.Finish(line.x, false);
        }
        line.previousChar = c;
    }
}

void CTextLayout::MeasurePlainStretch(const BreakPass &pass, LineBreak &line, int32_t &i) {
    const int32_t from = i;
    CTextFont *style = box_.font_;
    int32_t stretchEnd = pass.length;
    if (pass.styled) {
        const StyleSpan &span = StyleSpanAt(i);
        style = span.font;
        stretchEnd = std::min(span.end, pass.length);
    }
    line.x = pass.measure(*pass.tables, pass.chars, stretchEnd, line.available, box_.charSpacing_,
                          line.x, i, line.previousChar, penAfter_);
    if (i > from) {
        NoteStretchEnds(pass.chars, from, i, line.start, line.breakIndex, line.breakCount,
                        line.breakWidth, line.visibleCount, line.visibleWidth);
        line.largestLeading = std::max<int32_t>(line.largestLeading, style->GetLeading());
        line.baseline = std::max(line.baseline, line.m + pass.leading + style->GetPointSize());
        line.ascent = std::max<int32_t>(line.ascent, style->GetAscent());
        line.descent = std::max<int32_t>(line.descent, style->GetMaxDescent());
    }
}

bool CTextLayout::PlaceChar(const BreakPass &pass, LineBreak &line, uint8_t c, int32_t i,
                            const CTextFont &style) {
    if (c == '\t') {
        if (line.field.IsPending()) {
            line.field.Finish(line.x, true);
            line.field.Close();
        }
        NextTabStop(line.x, line.stopIndex, line.field);
        return false;
    }
    if (c == kEmbedChar) {
        PlaceObject(pass, line, i);
        return true;
    }
    bool spaced = true;
    const int32_t advance = box_.font_->GetCharWidth(c);
    if (advance == 0) {
        spaced = false; // a character without a glyph takes no room when drawn
    } else {
        const int32_t kerning =
            line.previousChar >= 0 && box_.font_->HasKerning(c)
                ? box_.font_->GetKerning(static_cast<uint8_t>(line.previousChar), c)
                : 0;
        line.x += advance + kerning;
        if (line.field.IsPending()) {
            line.field.AddChar(advance + box_.charSpacing_, line.x, c);
        }
    }
    line.baseline = std::max(line.baseline, line.m + pass.leading + style.GetPointSize());
    line.ascent = std::max<int32_t>(line.ascent, style.GetAscent());
    line.descent = std::max<int32_t>(line.descent, style.GetMaxDescent());
    return spaced;
}

void CTextLayout::PlaceObject(const BreakPass &pass, LineBreak &line, int32_t i) {
    const EmbedRef *ref = box_.text_.GetEmbedAt(i);
    const EmbedObj *object = ref != nullptr ? ref->GetObject() : nullptr;
    if (object == nullptr) {
        return;
    }
    XPoint size;
    object->GetSize(size);
    const int32_t objectWidth = object->TakesWidth() != 0 ? size.x : 0;
    const int32_t margin = object->UsesOffset() != 0 ? std::abs(object->GetHorizontalOffset()) : 0;
    const int32_t below = object->GetDescent();
    const int32_t above = size.y - below;
    line.x += margin + objectWidth;
    if (line.field.IsPending()) {
        line.field.AddChar(margin + objectWidth + box_.charSpacing_, line.x, kEmbedChar);
    }
    line.baseline = std::max(line.baseline, line.m + pass.leading + above);
    line.ascent = std::max(line.ascent, above);
    line.objectDescent = std::max(line.objectDescent, below);
}

void CTextLayout::EndOverflowingLine(BreakPass &pass, LineBreak &line, uint8_t c, int32_t i) {
    if (c == '\t') {
        line.field.Undo(line.x);
    }
    if (line.breakIndex >= line.start) {
        line.End(line.breakIndex - line.start + 1, line.breakWidth, line.breakCount,
                 line.breakIndex + 1, LineEnd::Overflow);
    } else if (i > line.start) {
        line.End(i - line.start, line.visibleWidth, line.visibleCount, i, LineEnd::Overflow);
    } else if (line.available > 0 || pass.floatingBottom <= line.baseline - line.ascent ||
               line.baseline <= pass.lastEmptyBaseline) {
        // Nothing fitted, and no room comes further down: the character stands alone on its
        // line.
        line.End(1, line.x, c != ' ' && c != 0 ? 1 : 0, i + 1, LineEnd::Overflow);
    } else {
        // No room beside the floating objects: an empty line, and the character is tried
        // again below.
        line.End(0, 0, 0, i, LineEnd::Overflow);
        pass.lastEmptyBaseline = line.baseline;
    }
}

void CTextLayout::StoreLine(BreakPass &pass, LineBreak &line) {
    if (line.field.IsPending()) {
        line.field.Finish(line.x, false);
    }
    CTextLineDesc *desc = pass.reuse;
    if (desc != nullptr) {
        pass.reuse = CTextLineDescList::Next(desc);
        desc->Reset();
    } else {
        desc = new CTextLineDesc();
        pass.lines.Add(desc, 1);
    }
    desc->alignment = box_.alignment_;
    desc->firstIndex = line.start;
    desc->baseline = static_cast<int16_t>(line.baseline);
    desc->leftOffset = static_cast<int16_t>(line.spanLeft);
    desc->rightOffset = static_cast<int16_t>(box_.textRect_.Width() - line.spanRight);
    if (line.available == 0) {
        desc->rightOffset = 0;
    }
    desc->visibleCount = line.lineVisible;
    desc->tabs = line.field.TakeTabs();
    desc->ascent = line.ascent;
    desc->descent = std::max(line.descent, line.objectDescent);
    desc->count = line.count;
    desc->width = line.lineWidth;
    desc->height = desc->ascent + desc->descent + 1;
    pass.previous = desc;

    pass.leading =
        box_.lineSpacing_ != CTextBox::kFontLeading ? box_.lineSpacing_ : line.largestLeading;
    pass.objectExtra = std::max(0, line.objectDescent - line.descent);
    pass.lastBaseline = line.baseline;
    pass.afterWrap = line.end == LineEnd::Overflow;
    pass.index = line.next;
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
