#pragma once
// DrawingTextBox: the easel's text tool while the child types: a one-line box over the canvas
// with a checkered black-and-white frame, white behind black text. A key that would make the
// text wider than the box is refused; Return does nothing. A press anywhere outside the text
// ends typing: the text takes the easel's colour on a background that is transparent for it
// (0, or black when the text itself is colour 0), and 570701 goes to the target, which copies
// the text onto the picture and deletes the box.
//
// The box lies in front of the easel (hit test always true), so while it exists every press
// comes to it first.

#include "text/CTextBox.h"

#include <cstdint>
#include <memory>

class XCmdTarget;
class XPixelMap;

class DrawingTextBox : public CTextBox {
public:
    static constexpr int32_t kEndTextCommand = 570701;
    // The blank columns between the frame and the text on either side.
    static constexpr int32_t kTextGap = 1;

    DrawingTextBox(const XRect &bounds, int32_t order, int32_t fontId, uint8_t colour,
                   int16_t frameWidth, XCmdTarget *target);
    ~DrawingTextBox() override;

    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;
    int HandleKeyEvent(const XEvent &event) override;
    // The checkered frame over the box's picture.
    void DrawFrame(const XRect *clip) override;

    uint8_t GetTextColor() const { return textColour_; }
    uint8_t GetBlack() const { return black_; }
    uint8_t GetWhite() const { return white_; }

private:
    void BuildFrame();

    XCmdTarget *target_;
    std::unique_ptr<XPixelMap> frame_;
    uint8_t black_;
    uint8_t white_;
    uint8_t textColour_;
};
