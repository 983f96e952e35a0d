/*
 * Holds the current board as a bare pointer, null until set and never owned.
 */
#include "activities/cluecentral/MClueBoard.h"

namespace {

MClueBoard *currentBoard = nullptr;

} // namespace

MClueBoard *MClueBoard::GetCurrentBoard() {
    return currentBoard;
}

void MClueBoard::SetCurrentBoard(MClueBoard *board) {
    currentBoard = board;
}
