#pragma once
// FWClueCounter: the small picture of a mystery's eight clues in the problem activities and Clue
// Central: a background with a found mark for each clue found and an open mark for each other
// clue of the mystery, drawn into a 66 x 32 pixel map shown at the module's place (drawing order
// 3). ClueCounterAnim is the mark that flashes four times over it when a clue is awarded.
//
// Each activity's module says how its counter looks (FWClueCounterLook): the sprites, the places
// and the sequences that announce an award in it.

#include "framework/core/XPoint.h"
#include "framework/display/XClassicAnim.h"

#include <cstdint>
#include <memory>

class XAnimationLayer;
class XPixelMap;
class XPixMapAnimation;

struct FWClueCounterLook {
    int32_t background;
    int32_t foundMark;
    int32_t openMark;
    XPoint place;
    int32_t flashSprite;
    XPoint flashPlace;
    // The award's own sequences are this plus 14 (the first clue), 15 (a later one) or 33 (the
    // last); 0 for none.
    int32_t awardSequences;
};

// A new 66 x 32 picture: index 0, the background at (0, 0), then clue i at
// (12 + 10 (i mod 4), 9 + 8 (i div 4)): found for i < found, open for found <= i < total.
std::unique_ptr<XPixelMap> DrawClueCounter(const FWClueCounterLook &look, int32_t total,
                                           int32_t found);

class FWClueCounter {
public:
    static constexpr int32_t kWidth = 66;
    static constexpr int32_t kHeight = 32;
    static constexpr int32_t kOrder = 3;

    FWClueCounter(XAnimationLayer *layer, const FWClueCounterLook &look, int32_t found,
                  int32_t total);
    virtual ~FWClueCounter();
    FWClueCounter(const FWClueCounter &) = delete;
    FWClueCounter &operator=(const FWClueCounter &) = delete;

    // One more found; redrawn with the total the counter was made with.
    void AddClue();
    // Clue Central's counts for its mystery; the stored total stays the constructor's.
    void SetCounts(int32_t total, int32_t found);

    int32_t GetFound() const { return found_; }
    int32_t GetTotal() const { return total_; }
    XPixMapAnimation *GetAnimation() const { return picture_.get(); }

private:
    void Redraw(int32_t total);

    std::unique_ptr<XPixMapAnimation> picture_;
    FWClueCounterLook look_;
    int32_t found_;
    int32_t total_;
};

class ClueCounterAnim : public XClassicAnim {
public:
    explicit ClueCounterAnim(XAnimationLayer *layer);
    // Appends the flash of the look's mark: shown four times for 300 ms, then hidden.
    void Flash(const FWClueCounterLook &look);
};
