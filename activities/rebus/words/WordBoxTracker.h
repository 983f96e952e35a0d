#pragma once
// WordBoxTracker: drags a word box of a board in edit mode to another slot. While it moves, the
// box whose bounds hold the dragged box's centre gives up its place in the board's list; at the
// release the dragged box settles into the slot of its new index.

#include "text/CTextBoxTrackers.h"

#include <cstdint>

class MWordBoxBoard;
class WordBox;

class WordBoxTracker : public CTextBoxTracker {
public:
    WordBoxTracker(MWordBoxBoard *board, WordBox *box, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    int32_t GetIndex() const { return index_; }

private:
    MWordBoxBoard *board_;
    WordBox *box_;
    int32_t index_ = -1;
};
