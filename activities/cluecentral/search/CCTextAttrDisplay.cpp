/*
 * Builds a name box and a value box side by side, and fills the value box with words looked up
 * from a number. The number comes either from a record byte, chosen by the row's code, or directly
 * from the caller. Both routes end in the virtual SetValueText, so a subclass can change how text
 * is shown.
 */
#include "activities/cluecentral/search/CCTextAttrDisplay.h"

#include "activities/cluecentral/mystery/CCAttrNames.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/search/CCISetText.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"

namespace {

std::unique_ptr<CTextBox> MakeBox(XAnimationLayer *layer, const XPoint &place,
                                  const XString &text) {
    auto box =
        std::make_unique<CTextBox>(place, CTextBuffer(text.CStr()), CCTextAttrDisplay::kFont);
    box->SetLayer(layer, true);
    return box;
}

} // namespace

CCTextAttrDisplay::CCTextAttrDisplay(XAnimationLayer *layer, int32_t row, int32_t attribute,
                                     const XString &name, int32_t code)
    : code_(code), valueNames_(CCAttrNames::LoadValueNames(attribute)), name_(name) {
    // Row 2 lies at y = 379 + 2 * 15 = 409, with its value at x = 430.
    const XPoint place(kLeft, kTop + kRowHeight * row);
    nameBox_ = MakeBox(layer, place, name_);
    valueBox_ = MakeBox(layer, place + XPoint(kValueOffset, 0), XString());
}

CCTextAttrDisplay::~CCTextAttrDisplay() = default;

// Tries the categories in ascending order, so the lowest match wins.
int32_t CCTextAttrDisplay::CategoryOf(int32_t type) {
    for (int32_t category = 1; category <= 8; ++category) {
        if (CCMystery::InCategory(type, category)) {
            return category;
        }
    }
    return 0;
}

void CCTextAttrDisplay::ShowRecord(const uint8_t *record) {
    // Codes -2 to 12 read bytes 5 to 19; others, such as kBestFriendCode, show an empty value
    // here.
    if (record == nullptr || code_ < kCategoryCode || code_ > 12) {
        SetValueText(XString());
        return;
    }
    // The byte is read as signed, so 255 becomes -1.
    int32_t value = static_cast<int8_t>(record[code_ + 7]);
    if (code_ == kCategoryCode) {
        value = CategoryOf(value);
    }
    const XString *name = CCAttrNames::Entry(valueNames_, value);
    SetValueText(name != nullptr ? *name : XString());
}

void CCTextAttrDisplay::SetValueText(const XString &text) {
    CCISetText::ShowText(*valueBox_, text.CStr());
}

void CCTextAttrDisplay::ShowValue(int32_t value) {
    nameBox_->SetVisible(true);
    // Value 0 is looked up as 1. Unlike ShowRecord, an unknown value leaves the old text in place.
    const XString *name = CCAttrNames::Entry(valueNames_, value == 0 ? 1 : value);
    if (name != nullptr) {
        SetValueText(*name);
    }
}

void CCTextAttrDisplay::Show() {
    nameBox_->SetVisible(true);
    valueBox_->SetVisible(true);
}

void CCTextAttrDisplay::Hide() {
    nameBox_->SetVisible(false);
    valueBox_->SetVisible(false);
}
