#pragma once
// CTextLineDesc: one laid-out line of a text box: which characters it holds, where its baseline
// and left edge stand, how far it reaches above and below the baseline, and the pixel gaps of its
// tabs. CTextLineDescList holds a box's lines in text order and owns them.
//
// Positions are 16-bit like the rest of the box's geometry, so a box's laid-out text stays
// within 32,767 pixels each way.

#include "framework/core/XRect.h"
#include "text/CLink.h"
#include "text/CLinkList.h"
#include "text/CTextTabStop.h"

#include <cstdint>
#include <memory>

class CTextLineDesc : public CLink {
public:
    CTextLineDesc() = default;
    ~CTextLineDesc() override = default;

    int32_t firstIndex = 0;
    // The characters of the line, a trailing space, tab or carriage return included.
    int32_t count = 0;
    // Up to and including the last character that is neither a space nor 0.
    int32_t visibleCount = 0;
    int16_t baseline = 0;
    int16_t x = 0;
    // Where the free span starts, from the text rectangle's left edge.
    int16_t leftOffset = 0;
    // The text rectangle's width minus the end of the free span.
    int16_t rightOffset = 0;
    XRect lineRect;
    int32_t ascent = 0;
    int32_t descent = 0;
    // Without a trailing break character.
    int32_t width = 0;
    // ascent + descent + 1.
    int32_t height = 0;
    // The line rectangle after vertical alignment and scrolling.
    XRect displayRect;
    uint8_t alignment = 0;
    int16_t spaceStretch = 0;
    int16_t lastSpaceStretch = 0;
    int16_t displayOffset = 0;
    // The line's tabs in order, each position the pixel width of its gap; null without tabs.
    std::unique_ptr<CTextTabList> tabs;

    int32_t End() const { return firstIndex + count; }
    // Every field above back to a new line's value (the link is left alone), so that a layout
    // can take the lines of the one before instead of making new ones.
    void Reset() {
        firstIndex = 0;
        count = 0;
        visibleCount = 0;
        baseline = 0;
        x = 0;
        leftOffset = 0;
        rightOffset = 0;
        lineRect = XRect();
        ascent = 0;
        descent = 0;
        width = 0;
        height = 0;
        displayRect = XRect();
        alignment = 0;
        spaceStretch = 0;
        lastSpaceStretch = 0;
        displayOffset = 0;
        tabs.reset();
    }
};

class CTextLineDescList : public CLinkList {
public:
    CTextLineDesc *GetLine(int32_t index) const {
        return static_cast<CTextLineDesc *>(GetAt(index));
    }
    CTextLineDesc *First() const { return static_cast<CTextLineDesc *>(GetHead()); }
    CTextLineDesc *Last() const { return static_cast<CTextLineDesc *>(GetTail()); }
    static CTextLineDesc *Next(const CTextLineDesc *line) {
        return static_cast<CTextLineDesc *>(line->GetNext());
    }
};
