/*
 * Runs a one-line text editor in black on white, then recolours the text for the picture when a
 * press ends typing. Keys are tried on the real text and rolled back if the result is too wide.
 * The checkered frame is kept as a separate pixel map and laid over the box whenever it is drawn.
 */
#include "activities/rebus/easel/DrawingTextBox.h"

#include "framework/core/XEvent.h"
#include "framework/core/XLockable.h"
#include "framework/core/XPostedCmd.h"
#include "framework/media/XPixelMap.h"
#include "text/CTextCharMap.h"
#include "text/CTextFont.h"
#include "text/ModulePalette.h"

namespace {

constexpr int32_t kFirstColour = 9;
constexpr int32_t kColourCount = 247;
constexpr int16_t kFontNumber = 2;

// Inside the frame, with a blank column either side: a letter whose ink starts at its first
// column would otherwise stand on the checkered frame.
XRect TextRect(const XRect &bounds, int16_t w) {
    // With a frame width of 2, a box 60 wide and 20 high gives side 3 and a text area from (3, 2)
    // to (57, 18).
    const int32_t side = w + DrawingTextBox::kTextGap;
    return XRect(side, w, bounds.Width() - side, bounds.Height() - w);
}

} // namespace

DrawingTextBox::DrawingTextBox(const XRect &bounds, int32_t order, int32_t fontId, uint8_t colour,
                               int16_t frameWidth, XCmdTarget *target)
    : CTextBox(bounds, 1, CTextBuffer(), fontId, 0, TextRect(bounds, frameWidth)), target_(target),
      black_(FindNearestPaletteIndex(0, 0, 0, kFirstColour, kColourCount)),
      white_(FindNearestPaletteIndex(255, 255, 255, kFirstColour, kColourCount)),
      textColour_(colour) {
    if (font_ != nullptr) {
        font_->SetNumber(kFontNumber);
    }
    SetFontNumber(kFontNumber);
    // Typing uses black whatever the chosen colour; textColour_ is applied only when typing ends.
    CTextCharMap ink;
    CTextFont::CopyCharMap(fontId, ink, black_);
    SetCharMap(ink);
    SetCaretColor(black_);
    SetOrder(order);
    RaiseCaret();
    SetFrameWidth(frameWidth);
    SetBackColor(white_);
    SetSelectionColor(FindNearestPaletteIndex(0, 204, 255, kFirstColour, kColourCount));
    Reflow(nullptr, false);
    SetActive(true);
}

DrawingTextBox::~DrawingTextBox() = default;

bool DrawingTextBox::HitTest(const XPoint &) {
    return true;
}

bool DrawingTextBox::HandleMouseDown(const XEvent &event) {
    // A press inside the box that the base class does not take falls through and ends typing too.
    if (GetBoundsRect().Contains(event.GetWhere()) && CTextBox::HandleMouseDown(event)) {
        return true;
    }
    CTextCharMap ink;
    CTextFont::CopyCharMap(GetFontId(), ink, textColour_);
    SetCharMap(ink);
    // The background must differ from the text colour, or the letters could not be told from it.
    SetBackColor(textColour_ != 0 ? 0 : black_);
    Reflow(nullptr, false);
    PostCommand(target_, kEndTextCommand);
    return true;
}

int DrawingTextBox::HandleKeyEvent(const XEvent &event) {
    if (event.GetKeyCode() == 13 || event.GetChar() == '\r') {
        return 1;
    }
    // The key edits the text in place and the width is known only afterwards, so text and caret
    // are saved first.
    const CTextBuffer saved(GetText());
    const int32_t caret = GetCaretPosition();
    if (HandleKey(event, true, true) != 0) {
        // Without a font there is no width limit.
        if (font_ != nullptr && font_->MeasureText(GetText(), nullptr) > GetTextRect().Width()) {
            SetText(saved);
            Reflow(nullptr, false);
            SetCaretPosition(caret);
        }
        Reflow(nullptr, true);
    }
    // Every key counts as handled, even one that changed nothing.
    return 1;
}

void DrawingTextBox::BuildFrame() {
    XPixelMap *box = GetPixelMap();
    if (box == nullptr) {
        return;
    }
    const XSize size = box->GetSize();
    frame_ = std::make_unique<XPixelMap>(size);
    XLocker lock(*frame_);
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t *row = frame_->GetPixelAddress(0, y);
        for (int32_t x = 0; x < size.width; ++x) {
            const int32_t w = GetFrameWidth();
            const bool edge = x < w || y < w || x >= size.width - w || y >= size.height - w;
            // Even x + y is white and odd is black, so (0, 0) is white and (1, 0) black. The
            // inside stays 0 so that the text can show through.
            row[x] = !edge ? 0 : ((x + y) % 2 == 0 ? white_ : black_);
        }
    }
}

void DrawingTextBox::DrawFrame(const XRect *clip) {
    XPixelMap *box = GetPixelMap();
    if (box == nullptr) {
        return;
    }
    // The frame is reused between draws and rebuilt only when the box's picture has another size.
    if (!frame_ || frame_->GetSize() != box->GetSize()) {
        BuildFrame();
    }
    XLocker boxLock(GetSprite());
    XLocker frameLock(*frame_);
    frame_->CopyTo(*box, clip, 1);
}
