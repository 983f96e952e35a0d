#pragma once
// MClue: what a mystery needs of one of its found clues (the clue and its button on the board).
// The mystery makes them through ClueFactory.

#include <cstdint>

class MClue {
public:
    virtual ~MClue() = default;
    virtual uint32_t GetResourceId() const = 0;
    // Shows the clue's content; Close hides it again.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void ShowButton() = 0;
    // The button between its alternate frame and its previous state.
    virtual void ToggleHighlight() = 0;
    virtual void DimButton() = 0;

    // Whether the clue is playing its sound (only sound clues ever are).
    virtual bool IsPlaying() const { return false; }
};
