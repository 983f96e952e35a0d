#pragma once
// TClAnimMediaPlayer: plays a classic animation's script as a media player. The script's
// sprites and sounds are loaded when the player is prepared and let go when it is unprepared;
// starting lends the script's instructions to the animation, whose markers are relayed to the
// set. A stopped player runs the animation to its end at once, reporting no markers and no
// completion. A player without a script has nothing to play and finishes at once.

#include "game/TMediaPlayer.h"

#include <cstdint>
#include <memory>

class TClAnimScript;
class TClassicAnimation;
class XAnimationLayer;

class TClAnimMediaPlayer : public TMediaPlayer {
public:
    // A new animation of its own; takes the script (which may be null).
    TClAnimMediaPlayer(XAnimationLayer *layer, std::unique_ptr<TClAnimScript> script, int32_t tag,
                       int32_t x, int32_t y, int32_t spriteId);
    // A given animation, owned when the flag says so.
    TClAnimMediaPlayer(TClassicAnimation *animation, bool ownsAnimation,
                       std::unique_ptr<TClAnimScript> script);
    ~TClAnimMediaPlayer() override;

    bool IsPlaying() override;
    uint32_t Read(XInStream &stream, TMediaHost *host) override;

    // Deletes the current script and takes the new one.
    void SetScript(std::unique_ptr<TClAnimScript> script);

    virtual void OnAnimFinished();
    virtual void OnAnimHalted();
    virtual void OnAnimMarker(int32_t code);
    // The animation is being destroyed by someone else (its layer, which deletes what is still
    // on it when it dies): the player forgets it, so it neither touches nor deletes it again.
    void AnimationGone(TClassicAnimation *animation);

    TClassicAnimation *GetAnimation() const { return animation_; }
    TClAnimScript *GetScript() const { return script_.get(); }
    bool HidesWhenDone() const { return hideWhenDone_ != 0; }
    void SetHideWhenDone(bool hide) { hideWhenDone_ = hide ? 1 : 0; }
    bool ShowsFirstSprite() const { return showFirstSprite_ != 0; }
    int32_t GetFirstSprite() const { return firstSprite_; }
    bool IsHalted() const { return halted_ != 0; }

protected:
    int32_t DoPrepare() override;
    void DoUnprepare() override;
    int32_t DoStart() override;
    int32_t DoStop() override;

private:
    // Set only while the player owns the animation; animation_ is the one it plays either way.
    std::unique_ptr<TClassicAnimation> ownedAnimation_;
    TClassicAnimation *animation_;
    std::unique_ptr<TClAnimScript> script_;
    int32_t halted_ = 0;
    int32_t hideWhenDone_ = 0;
    int32_t showFirstSprite_ = 0;
    int32_t firstSprite_ = 0;
};
