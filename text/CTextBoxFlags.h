#pragma once
// The values a text box is configured with: its layout mode, its alignment byte (one horizontal
// and one vertical choice), the leading marker and the layout's limits, and the object kinds its
// drawing matches. Kept apart from the box so that the pieces that only read a box's settings
// (layout, descriptions, embedded boxes) need not see the box; the box takes them as its own
// names by deriving from this.

#include <cstdint>

struct CTextBoxFlags {
    // The object kind that matches every object living in the layer.
    static constexpr uint32_t kAnimatedKinds = 0x616e696d; // 'anim'
    // The object kind that draws every embedded object.
    static constexpr uint32_t kAllKinds = 0x616c6c20; // 'all '
    static constexpr uint8_t kTabInserts = 1;
    static constexpr int8_t kModeLabel = 1;
    static constexpr int8_t kModeWrap = 2;
    static constexpr int8_t kModeFixed = 3;

    static constexpr uint8_t kAlignLeft = 1;
    static constexpr uint8_t kAlignRight = 2;
    static constexpr uint8_t kAlignCentre = 4;
    static constexpr uint8_t kAlignJustify = 8;
    static constexpr uint8_t kAlignTop = 16;
    static constexpr uint8_t kAlignBottom = 32;
    static constexpr uint8_t kAlignMiddle = 64;
    static constexpr uint8_t kAlignSpread = 128;
    static constexpr uint8_t kHorizontalBits = 15;
    static constexpr uint8_t kVerticalBits = 240;

    static constexpr int16_t kFontLeading = 999;
    static constexpr int32_t kMinSpan = 7;
    static constexpr int32_t kMaxCoordinate = 32767;

    // Normalises the flags: no horizontal bit adds left, no vertical bit adds top.
    static constexpr uint8_t NormaliseAlignment(uint8_t alignment) {
        if ((alignment & kHorizontalBits) == 0) {
            alignment |= kAlignLeft;
        }
        if ((alignment & kVerticalBits) == 0) {
            alignment |= kAlignTop;
        }
        return alignment;
    }
    // Justified when 8 is the first horizontal bit set (1, 2 and 4 come first).
    static constexpr bool IsJustified(uint8_t alignment) {
        return (alignment & 7) == 0 && (alignment & kAlignJustify) != 0;
    }
};
