#pragma once
// TaskWords: the words the Air Show's task names are built of, read from text 691234 (one word
// or phrase per row, in the order of the roles below). The game reads them once and hands them
// to every task it makes.

#include "framework/core/XString.h"

#include <array>
#include <cstdint>

class TaskWords {
public:
    static constexpr int32_t kTextId = 691234;

    enum Role : int32_t {
        kLevel1 = 0, // the names of levels 1-3
        kTrick0 = 3, // the names of tricks 0-8
        kTrickVerb = 12,
        kAltitudeVerb = 13,
        kGround = 14,
        kRefuel = 15,
        kAnyTrick = 16,
        kLevelPreposition = 17,
        kAnyLevel = 18,
        kWordCount = 19
    };

    // Reads the text; a missing text gives no words.
    TaskWords();

    // The word of the role; empty for a role outside the table.
    const XString &Get(int32_t role) const;

private:
    std::array<XString, kWordCount> words_;
};
