#pragma once
// MediaTracker: drags a media player (a strip cell or a sticker) with the mouse, raised above
// everything and kept on the screen. A press that stays within 2 pixels of where it began is a
// click; the first move past that plays the drag sound. At the release the player hears how the
// press ended (MediaPlayer::DragFinished): not moved, dropped outside its target, or on it.
//
// A sticker's drag has an indicator (the trash sprite): the target is then the indicator, which
// shows 500135 while the pointer is over it. A strip cell's target is its strip.

#include "framework/core/XRect.h"
#include "framework/display/XAnimationTracker.h"

#include <cstdint>

class MediaPlayer;
class XSpriteAnimation;

class MediaTracker : public XAnimationTracker {
public:
    static constexpr int32_t kDeadZone = 2;
    static constexpr int32_t kIndicatorOver = 500135;
    static constexpr int32_t kIndicatorOff = 500136;
    static constexpr XRect kScreen{0, 0, 640, 480};

    // For stickers: the target is the whole screen, the indicator says where a drop goes.
    MediaTracker(MediaPlayer *player, const XEvent &press, XSpriteAnimation *indicator);
    // For strip cells: the target rectangle is the strip.
    MediaTracker(MediaPlayer *player, const XEvent &press, const XRect &target);
    ~MediaTracker() override;

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    bool HasMovedPlayer() const { return moved_ != 0; }
    const XRect &GetTarget() const { return target_; }

private:
    MediaPlayer *player_;
    XSpriteAnimation *indicator_ = nullptr;
    XRect target_;
    int32_t moved_ = 0;
};
