#pragma once
// RebusBoardState: the snapshot of a rebus board that the Rebus pane keeps while it shows another
// mode: what each word box holds, which box was current and the board file it came from.

#include "framework/core/XFileSpec.h"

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
};
