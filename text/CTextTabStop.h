#pragma once
// CTextTabStop: one tab of a laid-out line. Layout turns the stop's position into the pixel
// width of the tab's gap, which the fonts then measure and draw; a line's stops are kept in the
// order its tabs occur.

#include "framework/core/FourCharCode.h"

#include <cstdint>
#include <vector>

struct CTextTabStop {
    static constexpr uint32_t kLeft = MakeFourCharCode("left");
    static constexpr uint32_t kRight = MakeFourCharCode("rite");
    static constexpr uint32_t kCentre = MakeFourCharCode("cent");
    static constexpr uint32_t kOnChar = MakeFourCharCode("  on");
    static constexpr uint8_t kNoChar = 255;

    // -1 asks for the next default stop; after layout, the gap's width in pixels.
    int16_t position = -1;
    uint32_t alignment = kLeft;
    // The aligning character of a '  on' stop, or the leader a gap is filled with.
    uint8_t character = kNoChar;
};

using CTextTabList = std::vector<CTextTabStop>;
