/*
 * Measures the text after a tab and turns the tab's stop into a pixel gap. SetTab starts a record
 * and, for a stop that is not left, a field; AddChar then grows the widths on either side of the
 * alignment point, and Finish writes the remaining gap into the newest record. The pen x belongs
 * to the caller and is updated through each call's reference.
 */
#include "text/CTextTabField.h"

#include <algorithm>
#include <limits>

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, not a negative width.
int16_t Clamp16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

CTextTabField::CTextTabField(int32_t textLeft, int16_t tabWidth)
    : textLeft_(textLeft), tabWidth_(tabWidth) {}

void CTextTabField::Append(const CTextTabStop &stop) {
    if (!tabs_ && spareTabs_) {
        // Moving the spare out leaves it null, so one handed-over list serves one line; clear()
        // drops the old records.
        tabs_ = std::move(spareTabs_);
        tabs_->clear();
    } else if (!tabs_) {
        tabs_ = std::make_unique<CTextTabList>();
    }
    tabs_->push_back(stop);
}

void CTextTabField::SetTab(const CTextTabStop &stop, int32_t &x) {
    stop_ = stop;
    if (stop.alignment == CTextTabStop::kLeft) {
        const int32_t before = x;
        if (stop.position == -1) {
            // A width below 1 would never advance (or divide by zero): take the default.
            const int32_t w = tabWidth_ > 0 ? tabWidth_ : kDefaultTabWidth;
            // Moves to the next multiple of w, even from a multiple: with w = 20, x = 45 and x =
            // 40 both give 60.
            x = (x / w) * w + w;
        } else {
            x = stop.position - textLeft_;
        }
        // The record keeps the distance moved, not the stop: from 45 to 60 it holds 15.
        stop_.position = Clamp16(int64_t{x} - before);
        Append(stop_);
        return;
    }
    stop_.position = Clamp16(int64_t{stop.position} - textLeft_);
    startX_ = x;
    leftWidth_ = 0;
    rightWidth_ = 0;
    textOffset_ = 0;
    pending_ = 1;
    seen_ = 0;
    // An empty field ends at its stop.
    x = stop_.position;
    Append(stop_);
}

void CTextTabField::AddChar(int32_t width, int32_t &x, uint8_t c) {
    // One step of undo: the next character overwrites these.
    savedLeftWidth_ = leftWidth_;
    savedTextOffset_ = textOffset_;
    savedX_ = x;
    if (stop_.alignment == CTextTabStop::kRight) {
        leftWidth_ = Clamp16(int64_t{leftWidth_} + width);
        textOffset_ = leftWidth_;
    } else if (stop_.alignment == CTextTabStop::kCentre) {
        leftWidth_ = Clamp16(int64_t{leftWidth_} + width);
        // An odd pixel falls to the right: a width of 7 gives an offset of 3 and a right width of
        // 4.
        textOffset_ = leftWidth_ / 2;
        rightWidth_ = Clamp16(int64_t{leftWidth_} - textOffset_);
    } else if (stop_.alignment == CTextTabStop::kOnChar) {
        // The first aligning character is split across the stop; later ones count as ordinary text
        // on the right.
        if (seen_ == 0 && c == stop_.character) {
            const int32_t half = width / 2;
            leftWidth_ = Clamp16(int64_t{leftWidth_} + half);
            rightWidth_ = Clamp16(int64_t{rightWidth_} + width - half);
            seen_ = 1;
        } else if (seen_ == 0) {
            leftWidth_ = Clamp16(int64_t{leftWidth_} + width);
        } else {
            rightWidth_ = Clamp16(int64_t{rightWidth_} + width);
        }
        textOffset_ = leftWidth_;
    } else {
        return;
    }
    // With the stop at 100, the start at 60 and 30 pixels of right-aligned text, 10 remain and the
    // pen stays at 100. At 40 pixels nothing remains and the field closes.
    if (Remaining() > 0) {
        x = stop_.position + rightWidth_;
        return;
    }
    // The text no longer fits before the stop: it goes on left-aligned from the tab.
    textOffset_ = stop_.position - startX_;
    // The offset just set makes Remaining() zero, so the record gets no gap.
    Finish(x, false);
    pending_ = 0;
    x = leftWidth_ + startX_;
    rightWidth_ = 0;
}

void CTextTabField::Finish(int32_t &x, bool apply) {
    if (tabs_ && !tabs_->empty()) {
        tabs_->back().position = Remaining();
    }
    // A left stop has already moved the pen in SetTab.
    if (apply && stop_.alignment != CTextTabStop::kLeft) {
        x = stop_.position + rightWidth_;
    }
}

void CTextTabField::Undo(int32_t &x) {
    leftWidth_ = savedLeftWidth_;
    textOffset_ = savedTextOffset_;
    x = savedX_;
}

int16_t CTextTabField::Remaining() const {
    return Clamp16(int64_t{stop_.position} - (int64_t{textOffset_} + startX_));
}
