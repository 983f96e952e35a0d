#pragma once
// StadiumRun: the Stadium's run apart from its clock. Play and Step with the check of the
// child's placing at a problem's start, the actions one generation queues, the shown generation
// with its judging and what follows a solved problem or the step limit, the problem's final
// pattern, the start sound, the state pictures of the fixed seats and the fades of every
// picture. It also answers a machine drag's drop (its refusal aloud, the run started over).
// It reaches the pane through MStadiumRunPane.

#include "activities/stadium/stage/MStadiumDragRun.h"

#include <cstdint>

class MStadiumRunPane;
class StadiumActionQueue;
class StadiumCellActors;
class StadiumControls;
class StadiumModel;
class StadiumPalette;
class StadiumStage;

class StadiumRun : public MStadiumDragRun {
public:
    // The parts the run works on; all outlive the run.
    struct Parts {
        StadiumModel &model;
        StadiumActionQueue &queue;
        StadiumCellActors &actors;
        StadiumControls &controls;
        const StadiumPalette &palette;
        const StadiumStage &stage;
    };

    StadiumRun(MStadiumRunPane &owner, const Parts &parts);
    StadiumRun(const StadiumRun &) = delete;
    StadiumRun &operator=(const StadiumRun &) = delete;

    // Play: starts a run (the first generation at once); Step: one generation. Both first check
    // the child's placing at a problem's start.
    void Play();
    void Step();
    // Save, step (or take the generation computed ahead), show, compute the next ahead.
    void QueueGeneration();
    // Shows the last generation of `current`: sounds, actors, count, judging; then waits.
    void ShowStep();
    void ShowFinalPattern();
    // Whether the child's placing fits the problem's arrangement; a refusal queues its message.
    bool CheckPlacedCount();
    void ShowStatePictures();
    void PlayStartSound();
    // Fades every cell, palette and problem-button picture in (0) or out (1), then waits.
    void FadeAll(int32_t direction);

    void Refuse(int32_t action) override;
    void ResetRun() override;

private:
    // At a problem's start: the placing check, then the fixed seats show their states and the
    // judging sees step 0. False when the check refused.
    bool MayStartRun();
    void FadeCell(int32_t cell, int32_t direction);

    MStadiumRunPane &owner_;
    StadiumModel &model_;
    StadiumActionQueue &queue_;
    StadiumCellActors &actors_;
    StadiumControls &controls_;
    const StadiumPalette &palette_;
    const StadiumStage &stage_;
};
