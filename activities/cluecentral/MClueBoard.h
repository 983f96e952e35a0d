#pragma once
// MClueBoard: what a clue asks of the mystery whose board it stands on (CCMystery): to hide the
// mystery's picture while the clue shows its content, and to note the child's progress. It also
// keeps which mystery is current and which of its clues is open (at most one at a time).

#include <cstdint>

class MClue;

class MClueBoard {
public:
    virtual ~MClueBoard() = default;
    virtual void HidePicture() = 0;
    // 0, 1 or 2: raises the progress letter to "A", "B" or "C"; never lowers it.
    virtual void RaiseProgress(int32_t progress) = 0;

    // The board of the current mystery, or null.
    static MClueBoard *GetCurrentBoard();
    static void SetCurrentBoard(MClueBoard *board);
    static MClue *GetOpenClue();
    static void SetOpenClue(MClue *clue);
};
