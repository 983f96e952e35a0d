/*
 * Turns the four-byte friend offset in a record into a name by asking the browser for it, and
 * hands that name to the base row's value text.
 */
#include "activities/cluecentral/search/CCBestFriendAttrDisplay.h"

#include "activities/cluecentral/search/MResultsBrowser.h"

CCBestFriendAttrDisplay::CCBestFriendAttrDisplay(MResultsBrowser *display, XAnimationLayer *layer,
                                                 int32_t row, int32_t attribute,
                                                 const XString &name, int32_t code)
    : CCTextAttrDisplay(layer, row, attribute, name, code), display_(display) {}

void CCBestFriendAttrDisplay::ShowRecord(const uint8_t *record) {
    // Without a record or a browser the row is blanked, so the previous suspect's friend does not
    // linger.
    if (record == nullptr || display_ == nullptr) {
        SetValueText(XString());
        return;
    }
    // The friend's offset, big-endian in bytes 20 to 23.
    const uint32_t offset = static_cast<uint32_t>(record[20]) << 24 |
                            static_cast<uint32_t>(record[21]) << 16 |
                            static_cast<uint32_t>(record[22]) << 8 | record[23];
    // Bytes 0, 0, 1, 44 make offset 300.
    SetValueText(display_->GetSuspectNameAt(static_cast<int32_t>(offset)));
}
