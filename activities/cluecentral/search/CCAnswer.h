#pragma once
// CCAnswer: the child names a suspect as the mystery's answer. The mystery tests the record; a
// right answer ends the mystery (the exit and clue buttons dimmed, an open sound clue closed,
// the correct sequence played, the mystery solved); a wrong one counts the guess and plays the
// hints: after more than five wrong guesses by how many of the answer's values the search
// holds, and then by whether clues are still to be found.

#include "framework/core/FourCharCode.h"

#include <cstdint>

class CCMystery;
class MCluePane;

class CCAnswer {
public:
    static constexpr int32_t kCorrectDone = MakeFourCharCode("CCqc");
    static constexpr int32_t kHintDone = MakeFourCharCode("CJLB");
    static constexpr int32_t kCorrect = 720048;
    static constexpr int32_t kHintNoneRight = 720052;
    static constexpr int32_t kHintOneRight = 720053;
    static constexpr int32_t kHintSomeRight = 720054;
    static constexpr int32_t kHintAllClues = 720044;
    static constexpr int32_t kHintMoreClues = 720057;

    // True when the record (the population's fixed bytes) is the answer. `pane` may be null.
    static bool Name(CCMystery &mystery, const uint8_t *record, MCluePane *pane);
};
