#pragma once
// TAnimMediaPlayer: what the classic and the sequence animation players share. Both relay their
// animation's markers to the set while not stopped, report completion only for a play they
// started, can hide the animation at its end, and read a record that begins with the same two
// flags and ends with the animation's place, order, scale and weight (the media host overriding
// what it gives).

#include "framework/core/XFixed.h"
#include "framework/core/XPoint.h"
#include "game/TMediaPlayer.h"

#include <cstdint>

class XAnimation;

class TAnimMediaPlayer : public TMediaPlayer {
public:
    virtual void OnAnimFinished();
    virtual void OnAnimHalted();
    virtual void OnAnimMarker(int32_t code);

    bool HidesWhenDone() const { return hideWhenDone_ != 0; }
    void SetHideWhenDone(bool hide) { hideWhenDone_ = hide ? 1 : 0; }
    bool IsHalted() const { return halted_ != 0; }

protected:
    // Where a record puts the animation.
    struct SPlacement {
        XPoint position;
        int32_t order = 0;
        XFixed scale;
        uint32_t weight = 0;
    };

    // The animation played, null without one.
    virtual XAnimation *GetPlayedAnimation() const = 0;

    // The record's two leading flags: hide when done, then show the first frame or sprite.
    void ReadFlags(XInStream &stream, int32_t &showFirst);
    // The record's x, y, order, scale and weight.
    static SPlacement ReadPlacement(XInStream &stream);
    // The host's flags where it gives them.
    void TakeHostFlags(const TMediaHost &host, int32_t &showFirst);
    // The host's position and scale where it gives them, and its order: over any order, or only
    // over a record's order of 0 when `orderOnlyOverZero`.
    static void TakeHostPlacement(const TMediaHost &host, bool orderOnlyOverZero,
                                  SPlacement &placement);
    // Moves, orders and scales the animation played, when there is one.
    void Place(const SPlacement &placement);

    int32_t halted_ = 0;
    int32_t hideWhenDone_ = 0;

private:
    void HideIfWanted();
};
