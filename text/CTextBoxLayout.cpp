// The layout half of CTextBox: line breaking, tab fields, style runs, floating objects and
// horizontal placement, and the reader of the format directives.

#include "text/CTextBox.h"

#include "framework/core/FourCharCode.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayerPane.h"
#include "text/CTextScanner.h"
#include "text/CTextTabField.h"
#include "text/EmbedList.h"
#include "text/EmbedObj.h"
#include "text/EmbedRef.h"

#include <algorithm>
#include <cstdlib>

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

} // namespace

CTextFont *CTextBox::GetStyleFont(int32_t index) const {
    if (styleRuns_) {
        for (int32_t i = 0; i < styleRuns_->GetCount(); ++i) {
            const CTextStyleRun &run = *styleRuns_->ElementAt(i);
            if (run.Holds(index)) {
                CTextFont *font = GetCurrentPaneFont(run.fontId);
                return font != nullptr ? font : font_;
            }
        }
    }
    return font_;
}

void CTextBox::NextTabStop(int32_t &x, int32_t &stopIndex, CTextTabField &field) {
    CTextTabStop stop; // the default: the next multiple of the default width
    if (tabStops_) {
        while (stopIndex < tabStops_->GetCount()) {
            const CTextTabStop &candidate = *tabStops_->ElementAt(stopIndex++);
            if (candidate.position >= textRect_.left + x) {
                stop = candidate;
                break;
            }
        }
    }
    field.SetTab(stop, x);
}

int32_t CTextBox::FindLineSpan(int32_t baseline, int32_t ascent, int32_t descent,
                               int32_t objectDescent, int32_t &left, int32_t &right) {
    left = 0;
    right = 0;
    const int32_t textWidth = textRect_.Width();
    if (!HasFloatingObjects()) {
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
    const int32_t columns = std::max({bounds_.Width(), textRect_.right, 0});
    columnMap_.assign(static_cast<size_t>(columns), 1);
    const int32_t textLeft = std::clamp(textRect_.left, 0, columns);
    const int32_t textRight = std::clamp(textRect_.right, textLeft, columns);
    std::fill(columnMap_.begin() + textLeft, columnMap_.begin() + textRight, uint8_t{0});
    for (CLink *link = floating_->GetHead(); link != nullptr; link = link->GetNext()) {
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
    if (bestLength < kMinSpan) {
        return 0;
    }
    left = bestStart - textRect_.left;
    right = bestStart + bestLength - textRect_.left;
    return 1;
}

void CTextBox::LayoutLines(int16_t height, int16_t width) {
    const int32_t length = text_.GetLength();
    if (length == 0 && mode_ != kModeFixed) {
        SetExtent(width == -1 ? 0 : width, height == -1 ? 0 : height);
        lines_.Clear();
        return;
    }
    if (textRect_.right == 0) {
        textRect_.right = width;
    }
    lines_.Clear();
    if (font_ == nullptr) {
        return;
    }
    const char *chars = text_.GetChars();
    const bool styled = styleRuns_ && styleRuns_->GetCount() > 0;
    // Where the floating objects reach down to: a band above it may find room further down.
    int32_t floatingBottom = kMinCoordinate;
    if (HasFloatingObjects()) {
        for (CLink *link = floating_->GetHead(); link != nullptr; link = link->GetNext()) {
            XRect rect;
            if (FloatingRect(*static_cast<EmbedRef *>(link), rect)) {
                floatingBottom = std::max(floatingBottom, rect.bottom);
            }
        }
    }

    int32_t lastBaseline = font_->GetAscent() + textRect_.top - font_->GetPointSize() -
                           font_->GetLeading() + firstBaselineOffset_;
    int32_t leading = font_->GetLeading();
    int32_t objectExtra = 0;
    bool afterWrap = false;
    int32_t lastEmptyBaseline = kMinCoordinate - 1;
    CTextLineDesc *previous = nullptr;
    int32_t index = 0;

    for (;;) {
        int32_t start = index;
        CTextFont *first = styled ? GetStyleFont(start) : font_;
        int32_t ascent = first->GetAscent();
        int32_t descent = first->GetMaxDescent();
        int32_t largestLeading = first->GetLeading();
        int32_t objectDescent = 0;
        CTextTabField field(textRect_.left, defaultTabWidth_);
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
            CTextFont *style = styled ? GetStyleFont(i) : font_;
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
                const EmbedRef *ref = text_.GetEmbedAt(i);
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
                        field.AddChar(margin + objectWidth + charSpacing_, x, c);
                    }
                    baseline = std::max(baseline, m + leading + above);
                    ascent = std::max(ascent, above);
                    objectDescent = std::max(objectDescent, below);
                }
            } else {
                const int32_t advance = font_->GetCharWidth(c);
                if (advance == 0) {
                    spaced = false; // a character without a glyph takes no room when drawn
                } else {
                    const int32_t kerning =
                        previousChar >= 0 && font_->HasKerning(c)
                            ? font_->GetKerning(static_cast<uint8_t>(previousChar), c)
                            : 0;
                    x += advance + kerning;
                    if (field.IsPending()) {
                        field.AddChar(advance + charSpacing_, x, c);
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
                x += charSpacing_;
            }
            if (field.IsPending()) {
                field.Finish(x, false);
            }
            previousChar = c;
        }

        if (baseline > kMaxCoordinate || baseline < kMinCoordinate) {
            break; // past the 16-bit coordinates: the text is cut here
        }
        if (field.IsPending()) {
            field.Finish(x, false);
        }
        auto *line = new CTextLineDesc();
        line->alignment = alignment_;
        line->firstIndex = start;
        line->baseline = static_cast<int16_t>(baseline);
        line->leftOffset = static_cast<int16_t>(spanLeft);
        line->rightOffset = static_cast<int16_t>(textRect_.Width() - spanRight);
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
        lines_.Add(line, 1);
        previous = line;

        leading = lineSpacing_ != kFontLeading ? lineSpacing_ : largestLeading;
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

    PositionLines();
    SizeToLines(height, width);
    RestoreCaret();
}

void CTextBox::PositionLines() {
    if (font_ == nullptr) {
        return;
    }
    CTextFontSpacingSaver spacing(font_, charSpacing_);
    const int32_t textWidth = textRect_.Width();
    for (CTextLineDesc *line = lines_.First(); line != nullptr;
         line = CTextLineDescList::Next(line)) {
        const int32_t freeWidth = textWidth - line->leftOffset - line->rightOffset;
        const uint8_t flags = line->alignment;
        int32_t x = textRect_.left + line->leftOffset;
        line->spaceStretch = 0;
        line->lastSpaceStretch = 0;
        if ((flags & kAlignLeft) != 0) {
            // x as it is
        } else if ((flags & kAlignRight) != 0) {
            x = textRect_.right - line->rightOffset - line->width;
        } else if ((flags & kAlignCentre) != 0) {
            x = textRect_.left + line->leftOffset + freeWidth / 2 - line->width / 2;
        } else if ((flags & kAlignJustify) != 0) {
            const int32_t spaces = CountSpaces(*line);
            if (spaces > 0) {
                const int32_t measured = font_->MeasureWidth(text_, line->firstIndex,
                                                             line->visibleCount, line->tabs.get());
                const int32_t extra = freeWidth + spaces * font_->GetCharWidth(' ') - measured;
                const int32_t step = extra / spaces;
                line->spaceStretch = static_cast<int16_t>(step);
                line->lastSpaceStretch = static_cast<int16_t>(extra - step * (spaces - 1));
            }
        }
        line->x = static_cast<int16_t>(std::clamp(x, kMinCoordinate, kMaxCoordinate));
        const int32_t top = line->baseline - line->ascent;
        line->lineRect = XRect(line->x, top, line->x + line->width, top + line->height);
    }
}

int32_t CTextBox::CountSpaces(const CTextLineDesc &line) const {
    int32_t spaces = 0;
    for (int32_t i = 0; i < line.visibleCount; ++i) {
        spaces += text_.GetAt(line.firstIndex + i) == ' ' ? 1 : 0;
    }
    return spaces;
}

int32_t CTextBox::JustifiedShift(const CTextLineDesc &line, int32_t before) const {
    if (!IsJustified(line.alignment) || font_ == nullptr) {
        return 0;
    }
    const int32_t spaces = CountSpaces(line);
    int32_t shift = 0;
    int32_t seen = 0;
    for (int32_t i = 0; i < before && i < line.visibleCount; ++i) {
        if (text_.GetAt(line.firstIndex + i) == ' ') {
            ++seen;
            const int32_t stretch = seen == spaces ? line.lastSpaceStretch : line.spaceStretch;
            shift += stretch - font_->GetCharWidth(' ');
        }
    }
    return shift;
}

void CTextBox::SizeToLines(int16_t height, int16_t width) {
    int32_t w = width;
    int32_t h = height;
    if (height == -1) {
        if (mode_ == kModeLabel) {
            if (font_ != nullptr) {
                CTextFontSpacingSaver spacing(font_, charSpacing_);
                CTextMetrics metrics;
                font_->Measure(text_, metrics, nullptr);
                w = metrics.width;
                const int32_t fontAscent =
                    font_->GetAscent() + std::max(0, metrics.descent - font_->GetMaxDescent());
                // The fonts' ascent leaves out the baseline row itself: one more row.
                h = std::max<int32_t>(fontAscent, metrics.ascent) + metrics.descent + 1;
            } else {
                w = 0;
                h = 0;
            }
        } else if (const CTextLineDesc *last = lines_.Last()) {
            h = last->baseline + textRect_.top + last->descent + 2;
            if (mode_ == kModeWrap) {
                textRect_.bottom = h - insets_.bottom;
            }
        }
    }
    if (mode_ == kModeFixed) {
        return;
    }
    SetExtent(w == -1 ? 0 : w, h == -1 ? 0 : h);
    if (mode_ == kModeLabel) {
        textRect_ = XRect(0, 0, w, h);
    }
}

int32_t ReadFormatDirective(CTextBox *box, CTextBuffer &directive, int32_t &position,
                            uint32_t kind) {
    static constexpr uint32_t kTab = MakeFourCharCode(" tab");
    static constexpr uint32_t kParagraph = MakeFourCharCode("pgph");
    static constexpr uint32_t kStyle = MakeFourCharCode("styl");
    if (box == nullptr || (kind != kTab && kind != kParagraph && kind != kStyle)) {
        return 0;
    }
    CTextScanner scanner(&directive, " ", 1);
    if (kind == kTab) {
        CTextTabStop stop;
        CTextBuffer word;
        unsigned char aligning = 0;
        scanner.ReadShort(position, stop.position, ' ', 1, 1);
        scanner.ReadToken(position, word, ' ', 1, 1);
        scanner.ReadChar(position, aligning, ' ', 1, 1);
        if (word.IsEqual("kRight")) {
            stop.alignment = CTextTabStop::kRight;
        } else if (word.IsEqual("kCentered")) {
            stop.alignment = CTextTabStop::kCentre;
        } else if (word.IsEqual("kCenteredOn")) {
            stop.alignment = CTextTabStop::kOnChar;
        } else {
            stop.alignment = CTextTabStop::kLeft;
        }
        stop.character = aligning == 0 || aligning == '\t' ? CTextTabStop::kNoChar : aligning;
        box->GetTabStops().Add(stop);
    } else if (kind == kParagraph) {
        CTextParagraph paragraph;
        scanner.ReadShort(position, paragraph.value, ' ', 1, 1);
        scanner.ReadLong(position, paragraph.valueA, ' ', 1, 1);
        scanner.ReadLong(position, paragraph.valueB, ' ', 1, 1);
        box->GetParagraphs().Add(paragraph);
    } else {
        CTextStyleRun run;
        scanner.ReadLong(position, run.fontId, ' ', 1, 1);
        scanner.ReadLong(position, run.length, ' ', 1, 1);
        scanner.ReadShort(position, run.valueA, ' ', 1, 1);
        scanner.ReadShort(position, run.valueB, ' ', 1, 1);
        run.first = 0;
        box->GetStyleRuns().Add(run);
    }
    return 1;
}
