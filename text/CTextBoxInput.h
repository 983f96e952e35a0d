#pragma once
// CTextBoxInput: a box's handling of presses and keys. A press focuses an editable box (and its
// group), goes to the objects in the text, follows a hyperlink or places the caret and starts
// tracking a selection. Keys move the caret by character or line, scroll, edit the text and use
// the current pane's clipboard text; a key that puts in nothing leaves the selection alone.
// It keeps no state of its own: a box makes one for each press or key.

#include <cstdint>

class CTextBox;
struct XEvent;

class CTextBoxInput {
public:
    explicit CTextBoxInput(CTextBox &box);

    // True when the box took the press.
    bool HandleMouseDown(const XEvent &event);
    // 1 when the key was taken; with update the pane's screen is brought up to date, armed
    // reflows the box after an edit.
    int HandleKey(const XEvent &event, bool update, bool armed);

private:
    // Moves the caret by the key (Left/Right/Up/Down), then scrolls its line into view.
    void MoveCaretBy(int32_t key);

    CTextBox &box_;
};
