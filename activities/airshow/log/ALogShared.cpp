/*
 * Holds the mark pictures that the trays draw, found by a mark number that starts at 1.
 */
#include "activities/airshow/log/ALogShared.h"

#include "framework/display/XSpriteAnimation.h"

void ALogShared::LoadMarkPictures() {
    for (size_t i = 0; i < kMarkPictures.size(); ++i) {
        markPictures_[i] = XSpriteAnimation::MakeSpriteHandle(kMarkPictures[i]);
    }
}

const XSprite *ALogShared::GetMarkPicture(int32_t mark) const {
    // Mark 0 means no picture; mark 3 reads index 2.
    if (mark < 1 || mark > static_cast<int32_t>(markPictures_.size())) {
        return nullptr;
    }
    return markPictures_[static_cast<size_t>(mark - 1)].get();
}
