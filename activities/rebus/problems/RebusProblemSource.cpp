/*
 * Picks the next puzzle and puts it on the board, from one of two sources fixed at construction.
 * Without a manager it steps through numbered board resources; with one, FindProblem draws
 * problems until a readable one turns up. NextRebus advances and then calls ShowCurrent, while the
 * constructor only prepares the first puzzle and leaves showing it to the caller.
 */
#include "activities/rebus/problems/RebusProblemSource.h"

#include "activities/rebus/board/MRebusBoard.h"
#include "activities/rebus/problems/RebusProblemActivity.h"
#include "activities/rebus/problems/RebusProblemGenerator.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XCursorSaver.h"
#include "framework/media/ResourceChain.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "platform/DebugLog.h"
#include "text/LookupTable.h"

#include <string>

namespace {

constexpr uint32_t kBoardType = MakeFourCharCode("REB ");

} // namespace

RebusProblemSource::RebusProblemSource(MRebusBoard *board) : board_(board) {
    if (gNonAmericanText != 0) {
        boardId_ = GetUserPrefs().GetIntPref(kStoreSection, kStoreKey, kFirstBoardId, kFirstBoardId,
                                             kLastBoardId);
        // Leaving manager_ null is what makes IsFixedBoards true from here on.
        return;
    }
    elementTable_ = std::make_unique<LookupTable>(kElementTableId, '\t');
    manager_ = std::make_unique<CProblemManager>(
        kRebusProblems, std::make_unique<RebusProblemGenerator>(elementTable_.get()));
    // No puzzle has been played yet, so the first request passes a score of 1.
    FindProblem(1);
}

RebusProblemSource::~RebusProblemSource() {
    // This has to be asked before manager_ is reset, because IsFixedBoards tests that pointer and
    // would be true afterwards in either case.
    if (IsFixedBoards()) {
        GetUserPrefs().SetLongPref(kStoreSection, kStoreKey, boardId_);
    }
    board_ = nullptr;
    current_ = nullptr;
    // The manager stores the child's progress as it goes, before the table its problems use.
    manager_.reset();
    // elementTable_ is declared after manager_, so default destruction would free the table first;
    // the explicit resets reverse that order.
    elementTable_.reset();
}

// The problem shown before belongs to the manager and may be gone once it is asked again, so it
// is forgotten whatever the search finds; the board keeps showing it.
void RebusProblemSource::FindProblem(int32_t score) {
    current_ = nullptr;
    for (int32_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
        CProblem *next = manager_->NextProblem(score);
        if (next == nullptr) {
            platform::DebugLog("Rebus: the problem list " + std::to_string(manager_->GetListId()) +
                               " has no further problem");
            return;
        }
        // A problem of another type fails the cast and is skipped like a broken one, logged with
        // number 0.
        auto *problem = dynamic_cast<RebusProblem *>(next);
        if (problem != nullptr && !problem->HasError()) {
            current_ = problem;
            // The manager counts levels from 0 and the shown level from 1, so level 0 is shown as
            // 1.
            shownLevel_ = static_cast<int16_t>(manager_->GetLevel() + 1);
            return;
        }
        platform::DebugLog("Rebus: skipped the broken problem " +
                           std::to_string(problem != nullptr ? problem->GetNumber() : 0) +
                           " of list " + std::to_string(manager_->GetListId()));
    }
    platform::DebugLog("Rebus: no readable problem in " + std::to_string(kMaxAttempts) +
                       " tries; list " + std::to_string(manager_->GetListId()));
}

void RebusProblemSource::ShowCurrent() {
    if (board_ == nullptr) {
        return;
    }
    XBusyCursor busy(fw::kWaitCursor);
    if (IsFixedBoards()) {
        // In the other branch a failed search has left current_ null, so neither load runs and the
        // board is untouched.
        board_->LoadPuzzle(boardId_);
    } else if (current_ != nullptr) {
        board_->LoadProblem(*current_);
    }
}

void RebusProblemSource::NextRebus() {
    if (IsFixedBoards()) {
        ++boardId_;
        // The first id without a board resource ends the run: if 500004 is the last board, 500005
        // is not found and the next one is 500000.
        if (FindResourceInChain(kBoardType, boardId_) == 0) {
            boardId_ = kFirstBoardId;
        }
    } else {
        FindProblem(board_ != nullptr ? board_->GetResultFlag() : 0);
    }
    ShowCurrent();
}

char RebusProblemSource::GetMode() const {
    if (IsFixedBoards()) {
        return 'r';
    }
    return current_ != nullptr ? current_->GetMode() : '\0';
}
