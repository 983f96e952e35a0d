#pragma once
// TSeqAnimMediaPlayer: plays a list of 'ANIM' sequences on a sequence animation as a media
// player: the sequences load when the player is prepared and go to the animation's queue when
// it starts; the frames' markers are relayed to the set, and the animation can hide at the end.

#include "game/TMediaPlayer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class TSequenceAnimation;
class XAnimation;
class XAnimationLayer;
class XSequence;
class XSequenceAnimation;

class TSeqAnimMediaPlayer : public TMediaPlayer {
public:
    // A new animation of its own.
    TSeqAnimMediaPlayer(XAnimationLayer *layer, int32_t trackCount, bool showFirstFrame,
                        int32_t tag);
    // A given sequence animation (a TSequenceAnimation relays its notices to this player),
    // owned when the flag says so.
    TSeqAnimMediaPlayer(XAnimation *animation, bool ownsAnimation, bool showFirstFrame);
    ~TSeqAnimMediaPlayer() override;

    bool IsPlaying() override;
    uint32_t Read(XInStream &stream, TMediaHost *host) override;

    virtual void AddSequenceId(int32_t id);
    virtual void AddSequenceIds(std::initializer_list<int32_t> ids);
    virtual void OnAnimFinished();
    virtual void OnAnimHalted();
    virtual void OnAnimMarker(int32_t code);
    virtual void SetOrder(int32_t order);
    // The animation is being destroyed by someone else (its layer, which deletes what is still
    // on it when it dies): the player forgets it, so it neither touches nor deletes it again.
    void AnimationGone(XAnimation *animation);

    XSequenceAnimation *GetAnimation() const { return animation_; }
    const std::vector<int32_t> &GetSequenceIds() const { return ids_; }
    int32_t GetPreparedCount() const { return static_cast<int32_t>(prepared_.size()); }
    bool ShowsFirstFrame() const { return showFirstFrame_ != 0; }
    bool HidesWhenDone() const { return hideWhenDone_ != 0; }
    void SetHideWhenDone(bool hide) { hideWhenDone_ = hide ? 1 : 0; }
    bool IsHalted() const { return halted_ != 0; }
    bool OwnsAnimation() const { return ownedAnimation_ != nullptr; }

protected:
    int32_t DoPrepare() override;
    void DoUnprepare() override;
    int32_t DoStart() override;
    int32_t DoStop() override;

private:
    void Register();

    // Set only while the player owns the animation; animation_ is the one it plays either way.
    std::unique_ptr<XSequenceAnimation> ownedAnimation_;
    XSequenceAnimation *animation_ = nullptr;
    std::vector<int32_t> ids_;
    std::vector<std::unique_ptr<XSequence>> prepared_;
    int32_t showFirstFrame_ = 0;
    int32_t halted_ = 0;
    int32_t hideWhenDone_ = 0;
};
