#pragma once
// CTextBoxDesc: the settings of a CTextBox as one record, and their text form, the blank-
// separated items by which a text box travels inside marked-up text (the "tbox" object).
//
// The text form reads back item for item. The box's text travels as a braced field between
// position y and the font id, as a fraction's parts do: "{ " its markup " } " (an empty text
// still writes its braces; braces in the text are escaped, see EmbedWrite). The alignment is a
// number (an item of one non-digit character still reads as that character's byte); the editable
// flag and the final value are numbers.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "text/CTextBuffer.h"
#include "text/CTextCharMap.h"

#include <cstdint>

class CTextBox;

class CTextBoxDesc {
public:
    static constexpr int16_t kNoFrameColour = 999;

    // The defaults.
    CTextBoxDesc();
    // The defaults, then the box's settings. This and FillFromBox are defined with the box
    // (CTextBox.cpp), whose fields they read.
    explicit CTextBoxDesc(const CTextBox &box);
    // The defaults, then the text form from the position (which moves past what was read).
    CTextBoxDesc(const CTextBuffer &markup, int32_t &at);

    // The box's settings; the wrap width and bounds say the box's mode (-1 and none for a
    // label, the width and none for a wrapping box, the bounds for a fixed box).
    void FillFromBox(const CTextBox &box);
    // Appends the items, each followed by one blank.
    void WriteDesc(CTextBuffer &out) const;
    void ReadDesc(const CTextBuffer &markup, int32_t &at);

    CTextBuffer text;
    XPoint position;
    int32_t fontId;
    int16_t wrapWidth = -1;
    XRect bounds;
    uint8_t alignment = 0;
    XRect textRect;
    XRect insets;
    int32_t editable = 0;
    int16_t frameThickness = 0;
    int16_t frameColour = kNoFrameColour;
    int32_t backgroundSpriteId = -1;
    XPoint backgroundOffset;
    CTextCharMap charMap;
    int16_t lineSpacing = 999;
    int16_t charSpacing = 1;
    int16_t backgroundColour = 0;
    int32_t finalValue = 1;
};
