#pragma once
// RestrainedTextBox: the answer line of the rebus board: an editable text box whose text never
// grows wider than its text rectangle, and in which Return only ends the entry.

#include "text/CTextBox.h"

class MRebusPane;

class RestrainedTextBox : public CTextBox {
public:
    RestrainedTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text,
                      int32_t fontId, uint8_t alignment, const XRect &textRect, MRebusPane *pane);
    ~RestrainedTextBox() override;

    // Return is taken and does nothing; a key that would make the text wider than the text
    // rectangle leaves text and caret as they were. Every key but Return refreshes the board
    // buttons of the pane (when there is one). 1 when taken.
    int HandleKeyEvent(const XEvent &event) override;

private:
    MRebusPane *pane_;
};
