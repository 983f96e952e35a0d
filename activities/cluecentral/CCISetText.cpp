/*
 * Replaces the box's text, puts the caret at its start and reflows the box.
 */
#include "activities/cluecentral/CCISetText.h"

#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

bool CCISetText::Execute(XClassicAnim &) {
    box_->SetText(CTextBuffer(text_.CStr()));
    box_->SetCaretPosition(0);
    box_->Reflow(nullptr, false);
    return false;
}
