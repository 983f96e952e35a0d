/*
 * Presses, moves and releases the mouse on a sticker, then checks what the release did over the
 * trash picture and away from it. The sticker turns a press into a MediaTracker, which the later
 * moves and the release drive, so each test has to begin with a press. Outcomes are read from the
 * sticker's count of clears, the players noted by the recording pane and the sound ids noted by
 * the device.
 */
#include "activities/rebus/media/MediaTracker.h"

#include "framework/display/XSpriteAnimation.h"
#include "tests/activities/rebus/MediaScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mediatest;

// A sticker: its press drags it with the trash sprite as the indicator.
class Sticker : public MediaPlayer {
public:
    Sticker(XAnimationLayer *layer, XSpriteAnimation *trash, MRebusPane *pane)
        : MediaPlayer(layer, 20, 100, true, pane), trash_(trash) {}
    void ClickAction(const XEvent &event) override {
        // The tests read this pointer only between press and release.
        tracker = new MediaTracker(this, event, trash_);
    }
    void Clear() override {
        // Counted before the base class empties the sticker, so a drop in the trash can be told
        // from one on the board.
        ++cleared;
        MediaPlayer::Clear();
    }
    MediaTracker *tracker = nullptr;
    int cleared = 0;

private:
    XSpriteAnimation *trash_;
};

class MediaTrackerTest : public MediaScene {
protected:
    void SetUp() override {
        MediaScene::SetUp();
        trash_ = new XSpriteAnimation(Layer());
        trash_->SetSpriteIDAndMoveTo(MediaTracker::kIndicatorOff, XPoint(500, 400));
        sticker_ = new Sticker(Layer(), trash_, rebus_);
        sticker_->SetItem(kPictureA, nullptr, true);
    }

    XSpriteAnimation *trash_ = nullptr;
    Sticker *sticker_ = nullptr;
};

TEST_F(MediaTrackerTest, TheIndicatorShowsWhereADropGoesAndTheTrashEmptiesTheSticker) {
    // The sticker's 66 x 56 picture at (20, 100) reaches x 85 and y 155, so the press at (30, 110)
    // lands on it.
    Down({30, 110});
    ASSERT_NE(sticker_->tracker, nullptr);
    Move({31, 112});
    EXPECT_FALSE(sticker_->tracker->HasMovedPlayer()) << "within 2 pixels";
    Move({300, 300});
    EXPECT_TRUE(sticker_->tracker->HasMovedPlayer());
    EXPECT_EQ(trash_->GetSpriteID(), MediaTracker::kIndicatorOff);
    Move({510, 410});
    EXPECT_EQ(trash_->GetSpriteID(), MediaTracker::kIndicatorOver);
    Up({510, 410});
    EXPECT_EQ(trash_->GetSpriteID(), MediaTracker::kIndicatorOff);
    EXPECT_EQ(sticker_->cleared, 1);
    EXPECT_EQ(device_.ids,
              (std::vector<int32_t>{MediaPlayer::kDragSound, MediaPlayer::kDropOutsideSound}));
    EXPECT_TRUE(rebus_->added.empty());
}

TEST_F(MediaTrackerTest, ADropAwayFromTheIndicatorGoesToTheBoard) {
    Down({30, 110});
    Move({200, 300});
    Up({200, 300});
    EXPECT_EQ(sticker_->cleared, 0);
    EXPECT_EQ(rebus_->added, std::vector<MediaPlayer *>{sticker_});
    EXPECT_EQ(device_.ids,
              (std::vector<int32_t>{MediaPlayer::kDragSound, MediaPlayer::kDropSound}));
    EXPECT_EQ(sticker_->GetPosition(), XPoint(20, 100)) << "back home";
}

} // namespace
