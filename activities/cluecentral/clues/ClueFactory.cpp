/*
 * Turns a kind number into a clue object placed on the board with its tip. Make hands over to a
 * given maker, and otherwise to CreateClue, which takes the slot from the board's count of live
 * clues.
 */
#include "activities/cluecentral/clues/ClueFactory.h"

#include "activities/cluecentral/clues/CCImageClue.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/clues/CCTextClue.h"
#include "activities/cluecentral/clues/Clue.h"

std::unique_ptr<MClue> ClueFactory::Make(const Maker &maker, int32_t kind, uint32_t resourceId,
                                         bool hidden, MClueBoard *board, XAnimationLayer *layer) {
    return maker ? maker(kind, resourceId, hidden)
                 : CreateClue(kind, resourceId, hidden, board, layer);
}

std::unique_ptr<Clue> CreateClue(int32_t kind, uint32_t resourceId, bool hidden, MClueBoard *board,
                                 XAnimationLayer *layer) {
    // Rejected before anything is built, so the default case below can only mean a sound clue and
    // TipText gets a valid index.
    if (kind < Clue::kPicture || kind > Clue::kSound) {
        return nullptr;
    }
    // Read before the constructor adds the new clue to the count: with two live clues the new one
    // gets slot 2, at (16, 150).
    const XPoint position = Clue::SlotPosition(board != nullptr ? board->GetLiveClueCount() : 0);
    std::unique_ptr<Clue> clue;
    switch (kind) {
    case Clue::kPicture:
        clue = std::make_unique<CCImageClue>(resourceId, layer, position, hidden, board);
        break;
    case Clue::kText:
        clue = std::make_unique<CCTextClue>(resourceId, layer, position, hidden, board);
        break;
    default:
        clue = std::make_unique<CCSoundClue>(resourceId, layer, position, hidden, board);
        break;
    }
    clue->AddTip(Clue::TipText(kind));
    return clue;
}
