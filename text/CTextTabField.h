#pragma once
// CTextTabField: the running state of one tab field while a line is measured. A left stop only
// moves the pen; a right, centred or centred-on stop opens a field whose text is placed against
// the stop as it grows, until it no longer fits before the stop and goes on left-aligned from
// the tab. Each tab leaves a record in the field's list whose position is the pixel gap the
// drawing leaves before the tab's text; the line takes the list over.

#include "text/CTextTabStop.h"

#include <cstdint>
#include <memory>

class CTextTabField {
public:
    static constexpr int16_t kDefaultTabWidth = 20;

    // textLeft is the text rectangle's left edge (stops are in box coordinates); tabWidth the
    // box's default tab width.
    CTextTabField(int32_t textLeft, int16_t tabWidth);

    // Places the pen at the stop (a left stop) or opens a field there.
    void SetTab(const CTextTabStop &stop, int32_t &x);
    // One character of width `width` (its advance plus the box's character spacing) in an open
    // field.
    void AddChar(int32_t width, int32_t &x, uint8_t c);
    // Writes the gap into the last tab record; applying, a field's x becomes the stop plus the
    // width right of the alignment point.
    void Finish(int32_t &x, bool apply);
    // Back to the state before the last AddChar.
    void Undo(int32_t &x);
    // The gap before the field's text.
    int16_t Remaining() const;
    // Null when the line has no tab.
    std::unique_ptr<CTextTabList> TakeTabs() { return std::move(tabs_); }
    // A list to hold the tab records in, emptied, instead of a new one: a line laid out again
    // hands its old list on.
    void ReuseTabs(std::unique_ptr<CTextTabList> tabs) { spareTabs_ = std::move(tabs); }

    bool IsPending() const { return pending_ != 0; }
    void Close() { pending_ = 0; }
    int16_t GetLeftWidth() const { return leftWidth_; }
    int16_t GetRightWidth() const { return rightWidth_; }
    int32_t GetTextOffset() const { return textOffset_; }
    const CTextTabList *GetTabs() const { return tabs_.get(); }

private:
    void Append(const CTextTabStop &stop);

    int16_t leftWidth_ = 0;
    int32_t startX_ = 0;
    int32_t textOffset_ = 0;
    CTextTabStop stop_;
    int32_t seen_ = 0;
    int32_t pending_ = 0;
    int32_t textLeft_;
    int16_t tabWidth_;
    std::unique_ptr<CTextTabList> tabs_;
    std::unique_ptr<CTextTabList> spareTabs_;
    int16_t savedLeftWidth_ = 0;
    int16_t rightWidth_ = 0;
    int32_t savedTextOffset_ = 0;
    int32_t savedX_ = 0;
};
