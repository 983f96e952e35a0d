/*
 * Lights a word by drawing it in a second font over the box's text, and darkens it by repainting
 * background and text under hiliteRect_. Each lighting arms a delayed end command, which
 * HandleCommand turns into StopHilite; while stepping_ is set, that arms the command for the next
 * word. Clicks and stepping share range_, word_ and hiliteRect_, so one word is tracked at a time.
 */
#include "text/CTextHiliteBox.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "text/CTextFont.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/DelayedCommand.h"

CTextHiliteBox::CTextHiliteBox(const XRect &bounds, const char *delimiters, int32_t editable,
                               const CTextBuffer &text, int32_t fontId, uint8_t alignment,
                               const XRect &textRect)
    : CTextToSpeechBox(bounds, delimiters, editable, text, fontId, alignment, textRect) {
    // Without a layer target_ stays null until SetCommandTarget is called.
    if (layer_ != nullptr) {
        target_ = layer_->GetPane();
    }
    // The word-light font draws all its ink in one colour on this pane from now on.
    if (CTextFontList *fonts = GetCurrentPaneFontList()) {
        if (CTextFont *font = fonts->GetFont(kHiliteFontId)) {
            CTextCharMap map;
            CTextFont::CopyCharMap(kHiliteFontId, map, kHiliteColor);
            font->GetColorMap().Assign(map);
        }
    }
}

CTextHiliteBox::~CTextHiliteBox() {
    CancelCommand();
}

void CTextHiliteBox::Arm(int32_t periodMs, int32_t command) {
    // Dropping the old command first keeps at most one delay pending.
    CancelCommand();
    pending_ = std::make_unique<DelayedCommand>(periodMs, command, target_, this);
}

void CTextHiliteBox::CancelCommand() {
    pending_.reset();
}

bool CTextHiliteBox::HandleMouseDown(const XEvent &event) {
    if (!CTextToSpeechBox::HandleMouseDown(event)) {
        return false;
    }
    if (!pending_ && range_.valid != 0) {
        ClearHilite(range_);
        HiliteRange(range_, word_, kHiliteFontId, hiliteRect_, XPoint(0, 0), 1);
        InvalidateHilite(hiliteRect_);
        // StopHilite is later given this 0, so a clicked word goes dark without a next one
        // following.
        stepping_ = 0;
        Arm(kLitMs, kEndWordCommand);
    }
    return true;
}

void CTextHiliteBox::StartHilite() {
    rangeStart_ = 0;
    rangeEnd_ = text_.GetLength();
    cursor_ = 0;
    stepping_ = 1;
    HiliteNextWord();
}

int32_t CTextHiliteBox::HandleCommand(int32_t command) {
    switch (command) {
    case kNextWordCommand:
        HiliteNextWord();
        return 1;
    case kEndWordCommand:
        StopHilite(stepping_);
        return 1;
    default:
        return 0;
    }
}

void CTextHiliteBox::HiliteNextWord() {
    int32_t start = 0;
    int32_t length = 0;
    if (!FindNextWord(cursor_, start, length)) {
        cursor_ = 0;
        stepping_ = 0;
        return;
    }
    word_.Assign(text_, start, length);
    RangeRects(range_, start, length);
    // The search resumes just past this word: one at 4 with length 5 moves the cursor to 9.
    cursor_ = start + length;
    // A word without a valid range ends the run; it is not skipped.
    if (range_.valid == 0) {
        cursor_ = 0;
        stepping_ = 0;
        return;
    }
    ClearHilite(range_);
    HiliteRange(range_, word_, kHiliteFontId, hiliteRect_, XPoint(0, 0), 1);
    InvalidateHilite(hiliteRect_);
    stepping_ = 1;
    Arm(kLitMs, kEndWordCommand);
}

void CTextHiliteBox::StopHilite(int32_t goOn) {
    // Background first, then text: the other order would wipe out the redrawn letters.
    DrawBackground(&hiliteRect_, true);
    RedrawText(kAllKinds, true, &hiliteRect_);
    InvalidateHilite(hiliteRect_);
    if (goOn != 0) {
        Arm(kDarkMs, kNextWordCommand);
    }
}
