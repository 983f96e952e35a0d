#pragma once
// MCluePane: what the pane's children (the picker and its buttons, the results display and its
// scroll buttons, the clues, the idle timer, the posted callbacks) ask of Clue Central's pane.
// They reach it through here, never through the pane's class, so they stand below it. A safe
// pointer may aim at it: the callbacks posted by a press can outlive the pane.

#include "activities/cluecentral/MMysteryHost.h"
#include "framework/core/MSafePtrTarget.h"

#include <cstdint>

class CCMystery;
class CToolTipManager;
class XAnimation;
class XCmdTarget;

class MCluePane : public MMysteryHost, public MSafePtrTarget {
public:
    // Plays a media sequence with its done command (see CluePane::Play).
    virtual void Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation,
                      int32_t order) = 0;
    // In the usual order, on no animation of its own.
    void Play(int32_t sequenceId, int32_t doneCommand);
    // Whether the pane's own media is playing.
    virtual bool IsMediaPlaying() const = 0;
    virtual CToolTipManager *GetToolTips() const = 0;
    virtual CCMystery *GetMystery() const = 0;
    // Where the pane's commands go ('CCfd' when a sound clue was heard).
    virtual XCmdTarget *GetCommandTarget() = 0;
    // Draws what changed now, inside a long step (the search plotting its dots).
    virtual void RedrawNow() = 0;
    virtual void StartIdleTimer() = 0;
    // The idle hints and ambient animations wait while the grow slide is open or a scroll
    // button is held.
    virtual void PauseForGrowSlide() = 0;
    virtual void ResumeAfterGrowSlide() = 0;
    virtual void DimExitButton() = 0;
    virtual int32_t CountAnswerValues() const = 0;
};
