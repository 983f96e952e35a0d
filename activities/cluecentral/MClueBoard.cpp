#include "activities/cluecentral/MClueBoard.h"

namespace {

MClueBoard *currentBoard = nullptr;
MClue *openClue = nullptr;

} // namespace

MClueBoard *MClueBoard::GetCurrentBoard() {
    return currentBoard;
}

void MClueBoard::SetCurrentBoard(MClueBoard *board) {
    currentBoard = board;
}

MClue *MClueBoard::GetOpenClue() {
    return openClue;
}

void MClueBoard::SetOpenClue(MClue *clue) {
    openClue = clue;
}
