#pragma once
// RebusBoardState: the snapshot of a rebus board that the Rebus pane keeps while it shows another
// mode: what each word box holds, which box was current and the board file it came from. A board
// the child is making comes from no problem or file, so its snapshot keeps the whole board too.

#include "framework/core/XFileSpec.h"
#include "framework/core/XMemHandle.h"

#include <cstdint>
#include <vector>

// One word box as WordBox::SaveState writes it (solved, tries, the typed text, the strip's
// captions) and WordBox::RestoreState reads it back.
struct WordBoxState {
    std::vector<int32_t> values;
};

struct RebusBoardState {
    // One entry per word box, in list order.
    std::vector<WordBoxState> boxStates;
    // The index of the current box in the list; -1 when none.
    int32_t currentBox = -1;
    int32_t hasFile = 0;
    // The board's file when it had one.
    XFileSpec file;
    // An edit board as its stream (answer line, words, the strips' pictures and sounds), read
    // back before the box states; empty for the play and challenge boards.
    XMemHandle board;
};
