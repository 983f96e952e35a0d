// The layout half of CTextBox: drives CTextLayout, sizes the box to its lines, and reads the
// format directives.

#include "text/CTextBox.h"

#include "framework/core/FourCharCode.h"
#include "text/CTextFont.h"
#include "text/CTextFontSpacingSaver.h"
#include "text/CTextLayerPane.h"
#include "text/CTextLayout.h"
#include "text/CTextScanner.h"

#include <algorithm>

// The run's own font is used only when the current pane has one for its id. With no run at the
// index, or an id the pane can't resolve, the box's font_ stands in, so the result is null only
// when font_ is.
CTextFont *CTextBox::GetStyleFont(int32_t index) const {
    if (const CTextStyleRun *run = formats_.FindStyleRun(index)) {
        CTextFont *font = GetCurrentPaneFont(run->fontId);
        return font != nullptr ? font : font_;
    }
    return font_;
}

void CTextBox::LayoutLines(int16_t height, int16_t width) {
    const int32_t length = text_.GetLength();
    // With no text there is nothing to break: the box takes the size asked for, -1 counting as 0,
    // and the lines go. A fixed box carries on, as its extent must not change.
    if (length == 0 && mode_ != kModeFixed) {
        SetExtent(width == -1 ? 0 : width, height == -1 ? 0 : height);
        lines_.Clear();
        return;
    }
    if (textRect_.right == 0) {
        textRect_.right = width;
    }
    if (font_ == nullptr) {
        lines_.Clear();
        return;
    }
    // The order matters: lines are broken first, then given baselines, then the box is sized from
    // the last baseline. The caret comes last because its place depends on the finished lines.
    CTextLayout(*this).BreakLines(lines_);
    PositionLines();
    SizeToLines(height, width);
    RestoreCaret();
}

void CTextBox::PositionLines() {
    CTextLayout(*this).PositionLines(lines_);
}

void CTextBox::SizeToLines(int16_t height, int16_t width) {
    int32_t w = width;
    int32_t h = height;
    // A height of -1 asks for the height to be worked out. For a label the measured width then
    // replaces the one passed in as well.
    if (height == -1) {
        if (mode_ == kModeLabel) {
            if (font_ != nullptr) {
                CTextFontSpacingSaver spacing(font_, charSpacing_);
                CTextMetrics metrics;
                font_->Measure(text_, metrics, nullptr);
                w = metrics.width;
                // With a font ascent of 12, a deepest descent of 3 and a measured ascent of 13 and
                // descent of 5, the ascent becomes 12 + 2 = 14 and the height 14 + 5 + 1 = 20.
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
                // The text rectangle holds the last line's lowest row whatever the insets, so
                // its descenders are never clipped off.
                h = std::max<int32_t>(h, last->baseline + last->descent + 1 + insets_.bottom);
                // With baseline 30, top 4, descent 3 and a bottom inset of 10, the height is the
                // larger of 39 and 44, so the rectangle ends at 34, one past the lowest row, 33.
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
        // The reads share position, so their order is the field order of the directive: place,
        // alignment word, aligning character. An unknown word means left.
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
        // The directive gives a run's length but no start, so first is set to 0 here.
        run.first = 0;
        box->GetStyleRuns().Add(run);
    }
    return 1;
}
