#pragma once
// SClassicAnimByID: a Stadium cell's actor, a classic animation placed from the cell's home
// point. It builds the films of transitions (from the transition-animation table,
// SClassicScriptList) and four fixed movements; each appends to the program, which starts the
// actor when it is active, and neither clears the program nor shows the actor.
//
// A step is an offset per stage: home + k x step is the home point plus k times the step. The
// pane passes a quarter of the way to the neighbouring cell, so a slide ends three quarters of
// the way there.

#include "framework/core/XPoint.h"
#include "framework/display/XClassicAnim.h"
#include "framework/sound/SMixBuffer.h"

#include <cstdint>

class SClassicAnimByID : public XClassicAnim {
public:
    static constexpr int32_t kMovePause = 350;
    static constexpr int32_t kBumpDelay = 700;
    static constexpr int32_t kFlashPause = 200;
    static constexpr int32_t kFlashBlinks = 4;

    SClassicAnimByID(const XPoint &home, XAnimationLayer *layer, const XPoint &start,
                     int32_t spriteID);
    ~SClassicAnimByID() override;

    // Appends the transition's film (each frame at home + its offset, for the script's pause)
    // and puts the first four of its sound values into the part. A transition without a film
    // appends nothing and leaves the part as it was.
    void PlayTransition(int32_t transition, SMixChoice &part);
    // Three stages along the step, a move pause apart.
    void Slide(const XPoint &step, int32_t picture);
    // After a bump delay, stages two and three along the step.
    void BumpSpawn(const XPoint &step, int32_t picture);
    // Stages one and two along the step, then stage three showing the end picture.
    void SlideAndBump(const XPoint &step, int32_t picture, int32_t endPicture);
    // Shows the picture at the point (not relative to home), then blinks it four times.
    void Flash(int32_t picture, const XPoint &point);

    const XPoint &GetHome() const { return home_; }

private:
    XPoint Stage(const XPoint &step, int32_t k) const { return home_ + step * k; }
    void AppendMove(int32_t picture, const XPoint &at);
    void AppendPause(int32_t ms);

    XPoint home_;
};
