#pragma once
// CCImageClue: a clue that is a picture: its 'IMG ' or 'PCX ' image of the clue's id, faded in over
// the board's picture place while the clue is open. A missing image leaves the clue open with
// nothing shown.

#include "activities/cluecentral/clues/Clue.h"

#include <memory>

class TPixMapFaderAnim;

class CCImageClue : public Clue {
public:
    CCImageClue(uint32_t resourceId, XAnimationLayer *layer, const XPoint &position, bool hidden,
                MClueBoard *board);
    ~CCImageClue() override;

    void Open() override;
    void Close() override;

    TPixMapFaderAnim *GetPicture() const { return picture_.get(); }

private:
    std::unique_ptr<TPixMapFaderAnim> picture_;
};
