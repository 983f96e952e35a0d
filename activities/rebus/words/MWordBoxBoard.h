#pragma once
// MWordBoxBoard: what word boxes and their drag ask of the rebus board that holds them: the
// board's list of boxes in slot order, its current box, whether its art easel is open, whether
// its module is stopping, the count of caption hints its boxes gave, and the drag of a box to
// another slot (WordBoxTracker) in edit mode.

#include <cstdint>

class WordBox;
struct XEvent;

class MWordBoxBoard {
public:
    virtual ~MWordBoxBoard() = default;

    // Makes the box the board's current box, which activates it.
    virtual void FocusBox(WordBox *box) = 0;
    virtual bool IsCurrentBox(const WordBox *box) const = 0;
    virtual bool IsEaselOpen() const = 0;
    // True once the activity's module stops: the boxes then ignore activation changes.
    virtual bool IsStopping() const = 0;
    // The caption hints given since the board's last box was made: the first has its own prompt.
    virtual int16_t GetCaptionHintCount() const = 0;
    virtual void SetCaptionHintCount(int16_t count) = 0;
    virtual int32_t GetBoxCount() const = 0;
    virtual WordBox *GetBox(int32_t index) const = 0;
    // Moves the box to the index of the list and re-places every box at the slot of its index.
    virtual void MoveBox(WordBox *box, int32_t index) = 0;
    // Starts dragging the box from the press, within WordBox::kDragArea.
    virtual void StartBoxDrag(WordBox *box, const XEvent &press) = 0;
};
