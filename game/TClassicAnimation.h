#pragma once
// TClassicAnimation: the game's classic (scripted) animation; it relays finishing, halting and
// markers to a client (TClassicAnimCallback) and to the media player that drives it. A script
// (TClAnimScript) lends it instructions it does not own.

#include "framework/display/XClassicAnim.h"

class TClAnimMediaPlayer;
class TClassicAnimation;

class TClassicAnimCallback {
public:
    virtual ~TClassicAnimCallback() = default;
    virtual void OnAnimFinished(TClassicAnimation *animation);
    virtual void OnAnimHalted(TClassicAnimation *animation);
    virtual void OnAnimMarker(TClassicAnimation *animation, int32_t code);
};

class TClassicAnimation : public XClassicAnim {
public:
    TClassicAnimation(XAnimationLayer *layer, int32_t x, int32_t y, int32_t spriteId, int32_t tag);
    ~TClassicAnimation() override;

    void Notify(int32_t code) override;

    TClAnimMediaPlayer *GetPlayer() const { return player_; }
    void SetPlayer(TClAnimMediaPlayer *player) { player_ = player; }
    TClassicAnimCallback *GetClient() const { return client_; }
    void SetClient(TClassicAnimCallback *client) { client_ = client; }
    void SetOwnsInstructions(bool owns) { ownsInstructions_ = owns ? 1 : 0; }

private:
    TClAnimMediaPlayer *player_ = nullptr;
    TClassicAnimCallback *client_ = nullptr;
    int32_t ownsInstructions_ = 1;
};
