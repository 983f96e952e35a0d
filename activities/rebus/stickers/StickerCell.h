#pragma once
// StickerCell: one cell of the sticker picker: a media player the child plays or drags onto the
// board; dropped on the trash, it asks the picker (its shelf) to delete its sticker.

#include "activities/rebus/media/MediaPlayer.h"

#include <cstdint>

class MRebusPane;
class MStickerShelf;

class StickerCell : public MediaPlayer {
public:
    // The home of page cell i (0-3); index 4 is off the screen.
    static XPoint CellHome(int32_t index);

    StickerCell(XAnimationLayer *layer, MStickerShelf *picker, int32_t index, MRebusPane *pane);

    void ClickAction(const XEvent &event) override;
    void Clear() override;

private:
    MStickerShelf *picker_;
};
