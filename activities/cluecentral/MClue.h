#pragma once
// MClue: what a mystery needs of one of its found clues (the clue and its button on the board).
// The mystery makes them through Make: CreateClue (Clue.h), unless a test installed a maker of
// its own.

#include <cstdint>
#include <functional>
#include <memory>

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

    // kind: 0 picture, 1 text, 2 sound.
    using Maker =
        std::function<std::unique_ptr<MClue>(int32_t kind, uint32_t resourceId, bool hidden)>;
    // Installs the maker (empty for CreateClue) and returns the previous one.
    static Maker SetMaker(Maker maker);
    static std::unique_ptr<MClue> Make(int32_t kind, uint32_t resourceId, bool hidden);

    // Whether the clue is playing its sound (only sound clues ever are).
    virtual bool IsPlaying() const { return false; }
};
