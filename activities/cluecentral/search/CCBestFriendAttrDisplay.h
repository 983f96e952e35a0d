#pragma once
// CCBestFriendAttrDisplay: the best-friend row of the search results. The record holds the
// byte offset of the friend's record in the population; the row shows that record's name, or
// nothing when no record starts there.

#include "activities/cluecentral/search/CCTextAttrDisplay.h"

class MResultsBrowser;

class CCBestFriendAttrDisplay : public CCTextAttrDisplay {
public:
    CCBestFriendAttrDisplay(MResultsBrowser *display, XAnimationLayer *layer, int32_t row,
                            int32_t attribute, const XString &name, int32_t code);

    void ShowRecord(const uint8_t *record) override;

private:
    MResultsBrowser *display_;
};
