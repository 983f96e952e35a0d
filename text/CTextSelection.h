#pragma once
// CTextSelection: a text box's caret index and selected range, and the highlight that shows the
// range in the box's pixel map (palette index 249 by default, at least one pixel wide on each
// line). The caret index is also the anchor while the mouse drags; the drag index is where the
// mouse last was.

#include "framework/core/XRect.h"

#include <cstdint>

class CTextBox;
struct XEvent;

class CTextSelection {
public:
    static constexpr uint8_t kHighlightColour = 249;

    explicit CTextSelection(CTextBox *box);

    // The range, clamped to the text; caret at its start.
    void SetRange(int32_t start, int32_t end);
    // Deletes the selected characters, puts the caret at their place and reflows.
    void DeleteSelection(bool update);
    // A selection beyond the text is reset first.
    bool IsNonEmpty();
    void Collapse();
    // Keep: the range stays for the next activation.
    void ClearHighlight(bool keep);
    void DrawHighlight();
    // Follows the mouse (an event in the pane's coordinates).
    void TrackTo(const XEvent &event);
    void UpdateCaretVisibility();

    int32_t GetLength() const { return end_ - start_; }
    int32_t GetStart() const { return start_; }
    int32_t GetEnd() const { return end_; }
    int32_t GetCaret() const { return caret_; }
    void SetCaret(int32_t caret) { caret_ = caret; }
    int32_t GetDragIndex() const { return drag_; }
    const XRect &GetHighlight() const { return highlight_; }
    uint8_t GetColour() const { return colour_; }
    void SetColour(uint8_t colour) { colour_ = colour; }

private:
    CTextBox *box_;
    int32_t caret_ = 0;
    int32_t start_ = 0;
    int32_t end_ = 0;
    int32_t drag_ = 0;
    XRect highlight_;
    uint8_t colour_ = kHighlightColour;
};
