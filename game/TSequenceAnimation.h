#pragma once
// TSequenceAnimation: the game's sequence animation; it relays the framework animation's
// notices to a client (TSeqAnimCallback) and to the media player that drives it.

#include "framework/display/XSequenceAnimation.h"

class TSeqAnimMediaPlayer;
class TSequenceAnimation;

class TSeqAnimCallback {
public:
    virtual ~TSeqAnimCallback() = default;
    virtual void OnAnimStarted(TSequenceAnimation *animation);
    virtual void OnAnimStopped(TSequenceAnimation *animation);
    // One queued sequence ended and the next one follows.
    virtual void OnSequenceEnded(TSequenceAnimation *animation);
    // No sequence is left.
    virtual void OnAnimFinished(TSequenceAnimation *animation);
    virtual void OnAnimHalted(TSequenceAnimation *animation);
    virtual void OnAnimMarker(TSequenceAnimation *animation, int32_t code);
};

class TSequenceAnimation : public XSequenceAnimation {
public:
    TSequenceAnimation(XAnimationLayer *layer, int32_t trackCount, int32_t tag,
                       TSeqAnimCallback *client);
    ~TSequenceAnimation() override;

    void Notify(int32_t code) override;

    TSeqAnimMediaPlayer *GetPlayer() const { return player_; }
    void SetPlayer(TSeqAnimMediaPlayer *player) { player_ = player; }
    TSeqAnimCallback *GetClient() const { return client_; }
    void SetClient(TSeqAnimCallback *client) { client_ = client; }

private:
    TSeqAnimMediaPlayer *player_ = nullptr;
    TSeqAnimCallback *client_;
};
