#pragma once
// CCISetText: the flip program's step that puts the new value's name on its button.

#include "framework/core/XString.h"
#include "framework/display/XInstruction.h"

class CTextBox;

class CCISetText : public XInstruction {
public:
    CCISetText(const XString &text, CTextBox *box) : text_(text), box_(box) {}
    // Replaces the box's text, caret at 0, lays it out again; ends the tick.
    bool Execute(XClassicAnim &animation) override;
    // What Execute does to the box, for the places that change a text at once.
    static void ShowText(CTextBox &box, const char *text);

private:
    XString text_;
    CTextBox *box_;
};
