/*
 * Lets a key change the text first, then measures the result and puts the old text and caret back
 * if it is too wide. The limit thus covers whatever edit the base class makes of the key.
 */
#include "activities/rebus/board/RestrainedTextBox.h"

#include "activities/rebus/pane/MRebusPane.h"
#include "framework/core/XEvent.h"
#include "text/CTextFont.h"
#include "text/CTextLayerPane.h"

namespace {

constexpr int32_t kReturnKey = 13;

} // namespace

RestrainedTextBox::RestrainedTextBox(const XRect &bounds, int32_t editable, const CTextBuffer &text,
                                     int32_t fontId, uint8_t alignment, const XRect &textRect,
                                     MRebusPane *pane)
    : CTextBox(bounds, editable, text, fontId, alignment, textRect), pane_(pane) {}

RestrainedTextBox::~RestrainedTextBox() = default;

int RestrainedTextBox::HandleKeyEvent(const XEvent &event) {
    // Return stops here, before the text is touched and without a refresh of the pane's buttons.
    if (event.GetKeyCode() == kReturnKey) {
        return 1;
    }
    const CTextBuffer saved(text_);
    const int32_t caret = GetCaretPosition();
    int taken = HandleKey(event, false, false);
    if (taken != 0) {
        // The pane's current font comes first, then the box's own; with neither, the width goes
        // unchecked.
        CTextFont *font = GetCurrentPaneFont(GetFontId());
        if (font == nullptr) {
            font = font_;
        }
        if (font != nullptr && font->MeasureText(text_, nullptr) > textRect_.Width()) {
            SetText(saved);
            Reflow(nullptr, false);
            SetCaretPosition(caret);
        }
        Reflow(nullptr, false);
        // A key whose change was undone still counts as taken.
        taken = 1;
    }
    if (pane_ != nullptr) {
        pane_->UpdateBoardButtons();
    }
    return taken != 0 ? 1 : 0;
}
