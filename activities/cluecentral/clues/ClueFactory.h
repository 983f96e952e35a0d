#pragma once
// ClueFactory: makes a mystery's clues. CreateClue makes the clue of a kind in the next free
// slot of the board; Make does the same unless the mystery was given a maker of its own (tests
// give one).

#include "activities/cluecentral/clues/MClue.h"
#include "activities/cluecentral/clues/MClueBoard.h"

#include <cstdint>
#include <functional>
#include <memory>

class Clue;
class XAnimationLayer;

class ClueFactory {
public:
    // kind: 0 picture, 1 text, 2 sound.
    using Maker =
        std::function<std::unique_ptr<MClue>(int32_t kind, uint32_t resourceId, bool hidden)>;
    // With an empty maker, CreateClue.
    static std::unique_ptr<MClue> Make(const Maker &maker, int32_t kind, uint32_t resourceId,
                                       bool hidden, MClueBoard *board, XAnimationLayer *layer);
};

// The clue of the kind in the next slot of the board (on the board's animation layer, with its
// tip), or null for an unknown kind. `board` (may be null: the first slot, not owned) and the
// layer outlive the clue.
std::unique_ptr<Clue> CreateClue(int32_t kind, uint32_t resourceId, bool hidden, MClueBoard *board,
                                 XAnimationLayer *layer);
