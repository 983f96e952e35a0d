/*
 * Turns a cell's transitions and movements into instructions appended to the actor's program, each
 * picture followed by a pause that holds it. Films come from the installed table, while the fixed
 * movements compute their points with Stage. Calls accumulate, so several movements play one after
 * the other.
 */
#include "activities/stadium/animation/SClassicAnimByID.h"

#include "activities/stadium/animation/SClassicScriptList.h"
#include "framework/media/XSprite.h"

SClassicAnimByID::SClassicAnimByID(const XPoint &home, XAnimationLayer *layer, const XPoint &start,
                                   int32_t spriteID)
    : XClassicAnim(layer, start.x, start.y, spriteID), home_(home) {}

SClassicAnimByID::~SClassicAnimByID() = default;

void SClassicAnimByID::AppendMove(int32_t picture, const XPoint &at) {
    Append(new XISetSpriteIDAndMoveTo(picture, at.x, at.y));
}

void SClassicAnimByID::AppendPause(int32_t ms) {
    Append(new XIPause(ms));
}

void SClassicAnimByID::PlayTransition(int32_t transition, SMixChoice &part) {
    const SClassicScript *script = FindTransitionScript(transition);
    if (script == nullptr) {
        return;
    }
    // The part's size sets how many sounds are copied, so the script's fifth value stays behind.
    for (size_t i = 0; i < part.size(); ++i) {
        part[i] = script->sounds[i];
    }
    for (const SClassicFrame &frame : script->frames) {
        PreloadSprite(frame.picture);
        AppendMove(frame.picture, home_ + frame.offset);
        AppendPause(script->pause);
    }
}

void SClassicAnimByID::Slide(const XPoint &step, int32_t picture) {
    PreloadSprite(picture);
    // With home x 100 and step x 10 the stages lie at 110, 120 and 130.
    for (int32_t k = 1; k <= 3; ++k) {
        AppendMove(picture, Stage(step, k));
        AppendPause(kMovePause);
    }
}

void SClassicAnimByID::BumpSpawn(const XPoint &step, int32_t picture) {
    PreloadSprite(picture);
    // The delay of 700 equals two move pauses, the time SlideAndBump takes to reach its third
    // stage.
    AppendPause(kBumpDelay);
    AppendMove(picture, Stage(step, 2));
    AppendPause(kMovePause);
    AppendMove(picture, Stage(step, 3));
    AppendPause(kMovePause);
}

void SClassicAnimByID::SlideAndBump(const XPoint &step, int32_t picture, int32_t endPicture) {
    PreloadSprite(picture);
    PreloadSprite(endPicture);
    for (int32_t k = 1; k <= 2; ++k) {
        AppendMove(picture, Stage(step, k));
        AppendPause(kMovePause);
    }
    AppendMove(endPicture, Stage(step, 3));
    AppendPause(kMovePause);
}

void SClassicAnimByID::Flash(int32_t picture, const XPoint &point) {
    AppendMove(picture, point);
    AppendPause(kFlashPause);
    // Each blink hides, then shows, so the picture ends visible after nine pauses, 1800 ms in all.
    for (int32_t i = 0; i < kFlashBlinks; ++i) {
        Append(new XISetSpriteID(0));
        AppendPause(kFlashPause);
        Append(new XISetSpriteID(picture));
        AppendPause(kFlashPause);
    }
}
