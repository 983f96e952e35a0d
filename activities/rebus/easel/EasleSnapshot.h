#pragma once
// EasleSnapshot: one step of the easel's undo: the picture cell as it was before a change. The
// recorded sound is shared, as players share theirs; the pictures are clones that the snapshot
// owns until it hands them back to the cell.

#include "activities/rebus/media/MediaPlayer.h"

#include <cstdint>
#include <memory>
#include <vector>

class XPixelMap;

class EasleSnapshot {
public:
    EasleSnapshot(int32_t current, int32_t lastPicture, int32_t soundId,
                  MediaPlayer::RecordedSound sound, std::vector<int32_t> items,
                  const std::vector<XPixelMap *> &pictures);
    ~EasleSnapshot();
    EasleSnapshot(const EasleSnapshot &) = delete;
    EasleSnapshot &operator=(const EasleSnapshot &) = delete;

    int32_t GetCurrent() const { return current_; }
    int32_t GetLastPicture() const { return lastPicture_; }
    int32_t GetSoundId() const { return soundId_; }
    const MediaPlayer::RecordedSound &GetSound() const { return sound_; }
    const std::vector<int32_t> &GetItems() const { return items_; }
    // The clones, for the cell to take; the snapshot is left without pictures.
    std::vector<std::unique_ptr<XPixelMap>> TakePictures();

private:
    int32_t current_;
    int32_t lastPicture_;
    int32_t soundId_;
    MediaPlayer::RecordedSound sound_;
    std::vector<int32_t> items_;
    std::vector<std::unique_ptr<XPixelMap>> pictures_;
};
