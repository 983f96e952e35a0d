/*
 * Judges a named suspect and starts the sequences that follow. A right answer closes the mystery
 * down and returns at once; a wrong one reads the stored guess count, plays hints chosen by it and
 * stores the count raised by one. A null pane silences the sequences, but the guess is still
 * counted.
 */
#include "activities/cluecentral/search/CCAnswer.h"

#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/CCSoundClue.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "game/FarwindPane.h"

#include <climits>
#include <span>

using namespace cluecentral;

namespace {

// The results panel's media order.
constexpr int32_t kMediaOrder = 10000;

void Play(MCluePane *pane, int32_t id, int32_t done) {
    if (pane != nullptr) {
        pane->Play(id, done, nullptr, kMediaOrder);
    }
}

} // namespace

bool CCAnswer::Name(CCMystery &mystery, const uint8_t *record, MCluePane *pane) {
    // The record must point to at least kFixedBytes readable bytes, as the span takes that length
    // on faith.
    if (mystery.TestAnswer(std::span<const uint8_t>(record, CCDatabase::kFixedBytes))) {
        if (pane != nullptr) {
            pane->DimExitButton();
        }
        CloseOpenSoundClue(&mystery);
        mystery.DimClueButtons();
        Play(pane, kCorrect, kCorrectDone);
        mystery.SetState(2);
        return true;
    }
    XPrefs &store = GetUserPrefs();
    const int16_t stored =
        store.GetShortPref(kSelectionSection, kWrongGuessesKey, 0, INT16_MIN, INT16_MAX);
    const auto guesses = static_cast<int16_t>(stored + 1);
    // With 5 stored, this guess is the sixth and the first to count matching values; two matches
    // play kHintSomeRight. Guesses one to five skip the count.
    if (guesses > 5) {
        const int32_t right = pane != nullptr ? pane->CountAnswerValues() : 0;
        Play(pane,
             right == 0   ? kHintNoneRight
             : right == 1 ? kHintOneRight
                          : kHintSomeRight,
             kNoDoneCommand);
    } else if (guesses >= 1) {
        Play(pane, kHintNoneRight, kNoDoneCommand);
    }
    // Only this last sequence carries kHintDone, so the command is given for one sequence per
    // wrong guess.
    Play(pane, mystery.AllCluesFound() ? kHintAllClues : kHintMoreClues, kHintDone);
    store.SetShortPref(kSelectionSection, kWrongGuessesKey, guesses);
    return false;
}
