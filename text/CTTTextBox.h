#pragma once
// CTTTextBox: the tool tip's box. A wrapping box that starts hidden off the pane at (640, 0),
// centred text in one colour on a background with a one-pixel frame, drawn in front of every
// other animation. ShowTip fills it with a tip's text, wraps it at 90 pixels and places it.

#include "text/CTextBox.h"

#include <cstdint>

struct CToolTipRecord;

class CTTTextBox : public CTextBox {
public:
    static constexpr int32_t kOrder = 2147483646;
    static constexpr uint8_t kAlignment = kAlignCentre | kAlignMiddle;
    static constexpr int32_t kWidth = 100;
    static constexpr int32_t kCursorSize = 20;
    static constexpr int32_t kCursorGap = 10;

    CTTTextBox(int32_t fontId, uint8_t textColor, uint8_t backColor, uint8_t frameColor,
               const XRect &insets);
    ~CTTTextBox() override;

    // Takes the tip's text (the missing-text message when its text is missing), wraps it in a
    // box 100 pixels wide and places the box by the tip's target.
    void ShowTip(const CToolTipRecord &record);
    // Centres the box on the anchor (pane coordinates), keeps it clear of the cursor (10 pixels
    // above its 20 x 20 area, or 30 pixels below its point when there is no room above) and then
    // inside the current pane.
    void Place(const CToolTipRecord &record, const XPoint &anchor);
};
