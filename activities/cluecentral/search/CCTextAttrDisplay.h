#pragma once
// CCTextAttrDisplay: one row of the search results: an attribute's name and, 100 pixels to its
// right, the shown suspect's value of it in words. The value is a record byte naming an entry
// of the attribute's value list ('ATR ' 759999 + attribute); for the category attribute it is
// the category of the person's type.
//
// A value the list does not name, and a type outside the category table, show an empty value:
// keeping the old text would give the previous suspect's value as this one's.

#include "framework/core/XString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextBox;
class XAnimationLayer;

class CCTextAttrDisplay {
public:
    static constexpr int32_t kFont = 700030;
    static constexpr int32_t kCategoryCode = -2;
    static constexpr int32_t kBestFriendCode = 14;
    static constexpr int32_t kLeft = 330;
    static constexpr int32_t kTop = 379;
    static constexpr int32_t kRowHeight = 15;
    static constexpr int32_t kValueOffset = 100;

    // Row r (0-based) on the layer; `code` is where the value lies in a record (byte code + 7).
    CCTextAttrDisplay(XAnimationLayer *layer, int32_t row, int32_t attribute, const XString &name,
                      int32_t code);
    virtual ~CCTextAttrDisplay();
    CCTextAttrDisplay(const CCTextAttrDisplay &) = delete;
    CCTextAttrDisplay &operator=(const CCTextAttrDisplay &) = delete;

    // Shows the record's value; the record is a checked population record (25 bytes at least).
    virtual void ShowRecord(const uint8_t *record);
    virtual void SetValueText(const XString &text);
    // Shows the name box and the name of value n (entry 0 for the all entry).
    virtual void ShowValue(int32_t value);
    void Show();
    void Hide();

    // The category (1 to 8) of a person's type; 0 for a type outside the table.
    static int32_t CategoryOf(int32_t type);

    CTextBox *GetNameBox() const { return nameBox_.get(); }
    CTextBox *GetValueBox() const { return valueBox_.get(); }
    int32_t GetCode() const { return code_; }

private:
    std::unique_ptr<CTextBox> nameBox_;
    std::unique_ptr<CTextBox> valueBox_;
    int32_t code_;
    std::vector<XString> valueNames_;
    XString name_;
};
