/*
 * Puts a text into a box, as a program step or directly, through one static helper.
 */
#include "activities/cluecentral/search/CCISetText.h"

#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

bool CCISetText::Execute(XClassicAnim &) {
    ShowText(*box_, text_.CStr());
    return false;
}

void CCISetText::ShowText(CTextBox &box, const char *text) {
    box.SetText(CTextBuffer(text));
    box.SetCaretPosition(0);
    box.Reflow(nullptr, false);
}
