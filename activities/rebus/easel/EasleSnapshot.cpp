/*
 * Keeps the cell's state by value with clones of its pictures, which can be taken out once.
 */
#include "activities/rebus/easel/EasleSnapshot.h"

#include "framework/media/XPixelMap.h"

#include <utility>

EasleSnapshot::EasleSnapshot(int32_t current, int32_t lastPicture, int32_t soundId,
                             MediaPlayer::RecordedSound sound, std::vector<int32_t> items,
                             const std::vector<XPixelMap *> &pictures)
    : current_(current), lastPicture_(lastPicture), soundId_(soundId), sound_(std::move(sound)),
      items_(std::move(items)) {
    for (XPixelMap *picture : pictures) {
        // A null picture keeps its slot, so positions match the cell's list.
        pictures_.push_back(picture != nullptr ? picture->Clone() : nullptr);
    }
}

EasleSnapshot::~EasleSnapshot() = default;

// Moving empties the vector; a second call returns no pictures.
std::vector<std::unique_ptr<XPixelMap>> EasleSnapshot::TakePictures() {
    return std::move(pictures_);
}
