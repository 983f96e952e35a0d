/*
 * Makes clues through one replaceable maker shared by the whole program, with CreateClue as the
 * fallback while that maker is empty.
 */
#include "activities/cluecentral/MClue.h"

#include "activities/cluecentral/Clue.h"

#include <utility>

namespace {

MClue::Maker &CurrentMaker() {
    // Built on first use, so static initialisation order does not matter.
    static MClue::Maker maker;
    return maker;
}

} // namespace

MClue::Maker MClue::SetMaker(Maker maker) {
    return std::exchange(CurrentMaker(), std::move(maker));
}

std::unique_ptr<MClue> MClue::Make(int32_t kind, uint32_t resourceId, bool hidden) {
    return CurrentMaker() ? CurrentMaker()(kind, resourceId, hidden)
                          : CreateClue(kind, resourceId, hidden);
}
