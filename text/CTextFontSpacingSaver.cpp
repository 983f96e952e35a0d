/*
 * Sets the spacing in the constructor and puts the old one back in the destructor, so the font
 * must outlive the object; a null font is ignored.
 */
#include "text/CTextFontSpacingSaver.h"

#include "text/CTextFont.h"

CTextFontSpacingSaver::CTextFontSpacingSaver(CTextFont *font, int16_t spacing)
    : font_(font), newSpacing_(spacing) {
    if (font_ != nullptr) {
        oldSpacing_ = font_->GetSpacing();
        if (oldSpacing_ != newSpacing_) {
            font_->SetSpacing(newSpacing_);
        }
    }
}

CTextFontSpacingSaver::~CTextFontSpacingSaver() {
    if (font_ != nullptr && oldSpacing_ != newSpacing_) {
        font_->SetSpacing(oldSpacing_);
    }
}
