/*
 * Shows and hides a picture clue by lending its picture pointer to helpers of the base class.
 */
#include "activities/cluecentral/clues/CCImageClue.h"

#include "game/TPixMapFaderAnim.h"

CCImageClue::CCImageClue(uint32_t resourceId, XAnimationLayer *layer, const XPoint &position,
                         bool hidden, MClueBoard *board)
    : Clue(kPicture, resourceId, layer, position, hidden, board) {}

// Defined here because unique_ptr needs the complete TPixMapFaderAnim to delete it.
CCImageClue::~CCImageClue() = default;

void CCImageClue::Open() {
    OpenPicture(picture_);
}

void CCImageClue::Close() {
    ClosePicture(picture_);
}
