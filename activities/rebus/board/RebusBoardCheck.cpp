/*
 * Judges the words on the board and answers with media sequences played through the pane. A check
 * with some new right words is spread over time: PointOutRightWords starts the sequences, their
 * done commands mark the boxes solved one at a time, and FinishCheck cleans up and moves the
 * focus. Between those calls the pointer animation is kept here and the next box in BoardBoxes.
 */
#include "activities/rebus/board/RebusBoardCheck.h"

#include "activities/rebus/board/BoardBoxes.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/core/Random.h"
#include "game/FarwindPane.h"
#include "game/TSequenceAnimation.h"

#include <vector>

RebusBoardCheck::RebusBoardCheck(BoardBoxes &boxes) : boxes_(boxes) {}

// Defined here because the header only forward-declares TSequenceAnimation, and deleting it needs
// the full type.
RebusBoardCheck::~RebusBoardCheck() = default;

WordBox *RebusBoardCheck::GetNextBox() const {
    return boxes_.GetNextBox();
}

void RebusBoardCheck::ForgetNextBox() {
    boxes_.SetNextBox(nullptr);
}

std::vector<WordBox *> RebusBoardCheck::Boxes() const {
    std::vector<WordBox *> boxes;
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        boxes.push_back(boxes_.GetBoxAt(i));
    }
    return boxes;
}

void RebusBoardCheck::Play(int32_t sequenceId) {
    Play(sequenceId, kNoDoneCommand, nullptr);
}

void RebusBoardCheck::Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    // Without a pane the done command is dropped too, so the steps that wait for it are not
    // started from here.
    if (MRebusPane *pane = boxes_.GetPane()) {
        pane->PlayBoardSequence(sequenceId, doneCommand, animation);
    }
}

bool RebusBoardCheck::AllCorrect() const {
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        if (!boxes_.GetBoxAt(i)->MatchesAnswer()) {
            return false;
        }
    }
    return true;
}

void RebusBoardCheck::CheckAnswer() {
    if (AllCorrect()) {
        CheckSolvedBoard();
    } else {
        PointOutRightWords();
    }
}

void RebusBoardCheck::CheckSolvedBoard() {
    const int32_t count = boxes_.GetBoxCount();
    if (MRebusPane *pane = boxes_.GetPane()) {
        // Nothing in this class turns input on again.
        pane->SetInputEnabled(false);
    }
    // Whole-number division: eight boxes allow two wrong ones, seven allow one, and three allow
    // none.
    const int32_t quarter = count / 4;
    int32_t wrong = 0;
    for (WordBox *box : Boxes()) {
        box->Solve(false);
        box->ShowAnswer();
        // Every word matches by now, so the score depends on this flag and not on the present
        // text.
        if (box->IsCheckedWrong()) {
            ++wrong;
        }
    }
    boxes_.SetScore(wrong <= quarter ? 1 : 0);
    // Counts each solved board, even one scored 0, but only a score of 1 can earn the bonus. The
    // first count is a coin toss and the second is certain; playing the bonus starts the count
    // over.
    ++repeatCount_;
    bool bonus = false;
    if (boxes_.GetScore() == 1) {
        if (repeatCount_ >= 2) {
            bonus = true;
        } else if (repeatCount_ == 1) {
            bonus = RandomBit() != 0;
        }
    }
    Play(kAllRightSequence);
    if (bonus) {
        Play(kBonusSequence);
        repeatCount_ = 0;
    }
    Play(kSolvedSequence, kSolvedDone, nullptr);
}

void RebusBoardCheck::PointOutRightWords() {
    const int32_t count = boxes_.GetBoxCount();
    int32_t solved = 0;
    int32_t right = 0;
    const std::vector<WordBox *> boxes = Boxes();
    std::vector<bool> marked(boxes.size(), false);
    for (size_t n = 0; n < boxes.size(); ++n) {
        if (boxes[n]->IsSolved()) {
            ++solved;
        } else if (boxes[n]->MatchesAnswer()) {
            ++right;
            marked[n] = true;
        }
    }
    // This path sends no done command, so FinishCheck does not follow it.
    if (right == 0) {
        Play(kNoneRightSequence);
        return;
    }
    // Picks the phrase by the number of newly right words: three give 520076 on a first success,
    // or 520090 when some boxes were solved before.
    Play((solved == 0 ? kFirstRightBase : kMoreRightBase) + right);
    Play(kSomeRightSequence);
    // One animation serves all the pointer sequences. The pane gets a raw pointer, so it is kept
    // in the member until FinishCheck.
    pointerAnimation_ =
        std::make_unique<TSequenceAnimation>(boxes_.GetLayer(), kPointerTracks, 0, nullptr);
    Play(kPointerStartSequence, kNoDoneCommand, pointerAnimation_.get());
    boxes_.SetNextBox(nullptr);
    // The focus moves on only if the current word is right. The search starts at the first box, so
    // with boxes 0 and 2 wrong and box 3 current, box 0 is next.
    if (WordBox *current = boxes_.GetCurrentBox(); current != nullptr && current->MatchesAnswer()) {
        for (WordBox *box : Boxes()) {
            if (!box->MatchesAnswer()) {
                boxes_.SetNextBox(box);
                break;
            }
        }
    }
    for (size_t n = 0; n < boxes.size(); ++n) {
        if (marked[n]) {
            // The same number is sequence and done command: box 2 gives 550003, which
            // SolveBoxForCommand turns back into 2. Eight boxes end at 550008, just below
            // kPointerEndSequence; a ninth would collide with it.
            const int32_t id = kPointerBoxBase + static_cast<int32_t>(n);
            Play(id, id, pointerAnimation_.get());
        }
    }
    Play(kPointerEndSequence, kNoDoneCommand, pointerAnimation_.get());
    if (boxes_.GetNextBox() != nullptr) {
        Play(kMoveOnSequence, kFinishCheckDone, nullptr);
    } else {
        // Counts the words still wrong: of eight boxes, three newly right and two solved earlier
        // leave three, so 520083 plays.
        Play(kWrongLeftBase + (count - right - solved), kFinishCheckDone, nullptr);
    }
}

void RebusBoardCheck::SolveBoxForCommand(int32_t command) {
    const int32_t n = command - kPointerBoxBase;
    // A command for a box that is no longer there, or is already solved, does nothing.
    if (WordBox *box = boxes_.GetBoxAt(n); box != nullptr && !box->IsSolved()) {
        box->Solve(false);
    }
}

void RebusBoardCheck::FinishCheck() {
    pointerAnimation_.reset();
    // Looked up again because the board may have changed while the sequences played.
    if (WordBox *next = boxes_.GetNextBox(); next != nullptr && boxes_.FindBox(next) >= 0) {
        boxes_.FocusBoxWithFade(next);
    }
    // Covers boxes solved in earlier checks as well as those just pointed out.
    for (WordBox *box : Boxes()) {
        if (box->IsSolved()) {
            box->Solve(true);
        }
    }
}

void RebusBoardCheck::Hint() {
    if (AllCorrect()) {
        Play(kAllRightHint);
        return;
    }
    WordBox *current = boxes_.GetCurrentBox();
    if (current != nullptr && !current->MatchesAnswer()) {
        current->CheckWord(boxes_.GetMode());
    } else {
        Play(kCurrentRightHint);
    }
}

void RebusBoardCheck::ShowAnswer() {
    for (WordBox *box : Boxes()) {
        box->ShowAnswer();
    }
    // Ends with the same done command as a solved board, but leaves the score and repeatCount_
    // alone.
    Play(kShowAnswerSequence, kSolvedDone, nullptr);
}

void RebusBoardCheck::IdlePrompt() {
    bool typed = false;
    for (int32_t i = 0; i < boxes_.GetBoxCount(); ++i) {
        // Text in a single box is enough to choose the typed prompt; a board without boxes gets
        // the empty one.
        typed = typed || !boxes_.GetBoxAt(i)->IsTextEmpty();
    }
    Play(typed ? kIdleTypedPrompt : kIdleEmptyPrompt);
}

void RebusBoardCheck::OnMediaMarker(int32_t marker) {
    WordBox *current = boxes_.GetCurrentBox();
    MediaBlock *block = current != nullptr ? current->GetMediaBlock() : nullptr;
    // Markers for all boxes are handled first because they work without a current box. The second
    // switch needs one, and unknown markers pass through both without effect.
    switch (marker) {
    case kAllHintSpritesOn:
        for (WordBox *box : Boxes()) {
            box->ShowHintSprite();
        }
        return;
    case kAllHintSpritesOff:
        for (WordBox *box : Boxes()) {
            box->RemoveHintSprite();
        }
        return;
    default:
        break;
    }
    if (current == nullptr) {
        return;
    }
    switch (marker) {
    case kCellHintsOn:
        block->ShowCellHints();
        break;
    case kCellHintsOff:
        block->RemoveCellHints();
        break;
    case kSignHintsOn:
        block->ShowSignHints();
        break;
    case kSignHintsOff:
        block->RemoveSignHints();
        break;
    case kHintSpriteOn:
        current->ShowHintSprite();
        break;
    case kHintSpriteOff:
        current->RemoveHintSprite();
        break;
    case kCellAndSignHintsOn:
        block->ShowCellHints();
        block->ShowSignHints();
        break;
    case kCellAndSignHintsOff:
        block->RemoveCellHints();
        block->RemoveSignHints();
        break;
    default:
        break;
    }
}
