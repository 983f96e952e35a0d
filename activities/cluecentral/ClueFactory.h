#pragma once
// ClueFactory: makes a mystery's clues. CreateClue makes the clue of a kind in the next free
// slot of the board; Make does the same unless a test installed a maker of its own.

#include "activities/cluecentral/MClue.h"

#include <cstdint>
#include <functional>
#include <memory>

class Clue;

class ClueFactory {
public:
    // kind: 0 picture, 1 text, 2 sound.
    using Maker =
        std::function<std::unique_ptr<MClue>(int32_t kind, uint32_t resourceId, bool hidden)>;
    // Installs the maker (empty for CreateClue) and returns the previous one.
    static Maker SetMaker(Maker maker);
    static std::unique_ptr<MClue> Make(int32_t kind, uint32_t resourceId, bool hidden);
};

// The clue of the kind in the next slot of the board (on the current module's animation
// layer, with its tip), or null for an unknown kind.
std::unique_ptr<Clue> CreateClue(int32_t kind, uint32_t resourceId, bool hidden);
