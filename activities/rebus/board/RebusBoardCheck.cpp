#include "activities/rebus/board/RebusBoardCheck.h"

#include "activities/rebus/board/RebusBoard.h"
#include "activities/rebus/media/MediaBlock.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/rebus/words/WordBox.h"
#include "framework/core/Random.h"
#include "game/FarwindPane.h"
#include "game/TSequenceAnimation.h"

#include <vector>

RebusBoardCheck::RebusBoardCheck(RebusBoard &board, XAnimationLayer *layer, MRebusPane *pane)
    : board_(board), layer_(layer), pane_(pane) {}

RebusBoardCheck::~RebusBoardCheck() = default;

std::vector<WordBox *> RebusBoardCheck::Boxes() const {
    std::vector<WordBox *> boxes;
    for (int32_t i = 0; i < board_.GetBoxCount(); ++i) {
        boxes.push_back(board_.GetBoxAt(i));
    }
    return boxes;
}

void RebusBoardCheck::Play(int32_t sequenceId) {
    Play(sequenceId, kNoDoneCommand, nullptr);
}

void RebusBoardCheck::Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation) {
    if (pane_ != nullptr) {
        pane_->PlayBoardSequence(sequenceId, doneCommand, animation);
    }
}

bool RebusBoardCheck::AllCorrect() const {
    for (int32_t i = 0; i < board_.GetBoxCount(); ++i) {
        if (!board_.GetBoxAt(i)->MatchesAnswer()) {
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
    const int32_t count = board_.GetBoxCount();
    if (pane_ != nullptr) {
        pane_->SetInputEnabled(false);
    }
    const int32_t quarter = count / 4;
    int32_t wrong = 0;
    for (WordBox *box : Boxes()) {
        box->Solve(false);
        box->ShowAnswer();
        if (box->IsCheckedWrong()) {
            ++wrong;
        }
    }
    board_.score_ = wrong <= quarter ? 1 : 0;
    ++repeatCount_;
    bool bonus = false;
    if (board_.score_ == 1) {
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
    const int32_t count = board_.GetBoxCount();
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
    if (right == 0) {
        Play(kNoneRightSequence);
        return;
    }
    Play((solved == 0 ? kFirstRightBase : kMoreRightBase) + right);
    Play(kSomeRightSequence);
    pointerAnimation_ = std::make_unique<TSequenceAnimation>(layer_, kPointerTracks, 0, nullptr);
    Play(kPointerStartSequence, kNoDoneCommand, pointerAnimation_.get());
    nextBox_ = nullptr;
    if (WordBox *current = board_.GetCurrentBox(); current != nullptr && current->MatchesAnswer()) {
        for (WordBox *box : Boxes()) {
            if (!box->MatchesAnswer()) {
                nextBox_ = box;
                break;
            }
        }
    }
    for (size_t n = 0; n < boxes.size(); ++n) {
        if (marked[n]) {
            const int32_t id = kPointerBoxBase + static_cast<int32_t>(n);
            Play(id, id, pointerAnimation_.get());
        }
    }
    Play(kPointerEndSequence, kNoDoneCommand, pointerAnimation_.get());
    if (nextBox_ != nullptr) {
        Play(kMoveOnSequence, kFinishCheckDone, nullptr);
    } else {
        Play(kWrongLeftBase + (count - right - solved), kFinishCheckDone, nullptr);
    }
}

void RebusBoardCheck::SolveBoxForCommand(int32_t command) {
    const int32_t n = command - kPointerBoxBase;
    if (WordBox *box = board_.GetBoxAt(n); box != nullptr && !box->IsSolved()) {
        box->Solve(false);
    }
}

void RebusBoardCheck::FinishCheck() {
    pointerAnimation_.reset();
    if (nextBox_ != nullptr && board_.FindBox(nextBox_) >= 0) {
        board_.SetBlockFades(true);
        board_.FocusBox(nextBox_);
        board_.SetBlockFades(false);
    }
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
    WordBox *current = board_.GetCurrentBox();
    if (current != nullptr && !current->MatchesAnswer()) {
        current->CheckWord(board_.GetMode());
    } else {
        Play(kCurrentRightHint);
    }
}

void RebusBoardCheck::ShowAnswer() {
    for (WordBox *box : Boxes()) {
        box->ShowAnswer();
    }
    Play(kShowAnswerSequence, kSolvedDone, nullptr);
}

void RebusBoardCheck::IdlePrompt() {
    bool typed = false;
    for (int32_t i = 0; i < board_.GetBoxCount(); ++i) {
        typed = typed || !board_.GetBoxAt(i)->IsTextEmpty();
    }
    Play(typed ? kIdleTypedPrompt : kIdleEmptyPrompt);
}

void RebusBoardCheck::OnMediaMarker(int32_t marker) {
    WordBox *current = board_.GetCurrentBox();
    MediaBlock *block = current != nullptr ? current->GetMediaBlock() : nullptr;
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
