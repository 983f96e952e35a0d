#pragma once
// MRebusPane: what the media cells and blocks ask of the live Rebus pane: the reserve file that
// keeps the disk space of the cells' cache files level, the board's buttons, the tool tips of the
// strip buttons, the ambient animations that pause while a strip fades in, and the board that
// takes a dropped player. The pane registers itself while it lives (SetCurrentRebusPane); without
// one the cells and blocks skip these calls.

#include <cstdint>

class MediaPlayer;
class XAnimation;

class MRebusPane {
public:
    virtual ~MRebusPane() = default;

    // Grows (delta > 0) or shrinks the reserve file by the bytes a cache file gave back or took.
    virtual void AdjustCacheReserve(int32_t delta) = 0;
    virtual void UpdateBoardButtons() = 0;
    virtual void AddToolTip(XAnimation *animation, int32_t tipId) = 0;
    virtual void RemoveToolTip(XAnimation *animation) = 0;
    virtual void EnableToolTip(XAnimation *animation, bool enabled) = 0;
    // A player dropped on the board: the open easel or the current word box takes it.
    virtual void AddMediaPlayer(MediaPlayer *player) = 0;
    virtual void PauseAmbient() = 0;
    virtual void ResumeAmbient() = 0;
    // Plays a spoken prompt (a media sequence) with no done command.
    virtual void PlayPrompt(int32_t sequenceId) = 0;

    // The art easel's requests; a pane that opens no easel ignores them.
    // Closes the open easel, deleting it during the call; the board takes what it keeps of the
    // finished player (null: cancelled), which stays the caller's.
    virtual void CloseEasel(MediaPlayer *) {}
    // Switches the preloaded picture sets (6 while the sound dialog is open, 7 after it).
    virtual void LoadImageSets(int32_t) {}
};

// The live Rebus pane, or null.
MRebusPane *CurrentRebusPane();
void SetCurrentRebusPane(MRebusPane *pane);
