/*
 * Opens and closes a text clue by handing its own picture_ to the shared code in Clue, which fills
 * or empties it.
 */
#include "activities/cluecentral/clues/CCTextClue.h"

#include "game/TPixMapFaderAnim.h"

CCTextClue::CCTextClue(uint32_t resourceId, XAnimationLayer *layer, const XPoint &position,
                       bool hidden, MClueBoard *board)
    : Clue(kText, resourceId, layer, position, hidden, board) {}

CCTextClue::~CCTextClue() = default;

void CCTextClue::Open() {
    OpenPicture(picture_);
}

void CCTextClue::Close() {
    ClosePicture(picture_);
}
