#pragma once
// MClueBoard: what a clue asks of the mystery whose board it stands on (CCMystery): to hide the
// mystery's picture while the clue shows its content, to note the child's progress, the pane
// the board stands on, which of its clues is open (at most one at a time) and how many of its
// clues are alive (the count places the next one).

#include <cstdint>

class MClue;
class MCluePane;

class MClueBoard {
public:
    virtual ~MClueBoard() = default;
    virtual void HidePicture() = 0;
    // 0, 1 or 2: raises the progress letter to "A", "B" or "C"; never lowers it.
    virtual void RaiseProgress(int32_t progress) = 0;

    // The pane the board stands on, or null.
    virtual MCluePane *GetCluePane() const = 0;
    virtual MClue *GetOpenClue() const = 0;
    virtual void SetOpenClue(MClue *clue) = 0;
    virtual int32_t GetLiveClueCount() const = 0;
    // A clue of the board was made (+1) or has gone (-1).
    virtual void CountLiveClue(int32_t change) = 0;
};
