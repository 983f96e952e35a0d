#pragma once
// FWSequenceAnimation: the sequence animation of a FarwindPane (4 tracks, tag 0), host
// animation 0 of every sequence the pane plays. A press on it while it is idle and no stop is
// pending is taken and reported to the pane through the posted-callback queue
// (OnSequenceAnimClick); while it runs, the press goes to what lies below.

#include "game/TSequenceAnimation.h"

#include <cstdint>

class FarwindPane;

class FWSequenceAnimation : public TSequenceAnimation {
public:
    static constexpr int32_t kTrackCount = 4;

    FWSequenceAnimation(XAnimationLayer *layer, FarwindPane *pane);

    bool HandleMouseDown(const XEvent &event) override;

    bool IsStopPending() const { return stopPending_ != 0; }
    void SetStopPending(bool pending) { stopPending_ = pending ? 1 : 0; }

private:
    FarwindPane *pane_;
    int32_t stopPending_ = 0;
};
