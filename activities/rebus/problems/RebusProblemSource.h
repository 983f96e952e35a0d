#pragma once
// RebusProblemSource: where the Rebus pane gets its next puzzle.
//
// Normally the puzzles are Rebus problems handed out by a problem manager of the Rebus kind,
// over the shared element table (text 503001). A problem marked broken is skipped, and each
// skip reports the score to the manager again, as the manager counts every problem it hands
// out. The search is bounded: after kMaxAttempts problems, or when the manager has none left,
// it stops with a log line naming the list, and the board keeps what it showed.
//
// In the non-American edition the puzzles are the fixed 'REB ' boards from 500000 on, stepped
// one by one and back to 500000 after the last; the child's store keeps the board shown last
// (section 3500, key 3501).

#include "activities/rebus/problems/RebusProblem.h"

#include <cstdint>
#include <memory>

class CProblemManager;
class LookupTable;
class MRebusBoard;

class RebusProblemSource {
public:
    static constexpr int32_t kFirstBoardId = 500000;
    static constexpr int32_t kLastBoardId = 500999;
    static constexpr int32_t kElementTableId = 503001;
    static constexpr uint32_t kStoreSection = 3500; // "Vell Section"
    static constexpr uint32_t kStoreKey = 3501;     // "Vell Rebus Problem Num"
    static constexpr int32_t kMaxAttempts = 1000;

    explicit RebusProblemSource(MRebusBoard *board);
    ~RebusProblemSource();
    RebusProblemSource(const RebusProblemSource &) = delete;
    RebusProblemSource &operator=(const RebusProblemSource &) = delete;

    // Shows the current puzzle on the board, with the wait cursor.
    void ShowCurrent();
    // Moves on after a finished puzzle or a new level, and shows it.
    void NextRebus();
    // 'r' in the non-American edition, else the current problem's mode, or 0 without one.
    char GetMode() const;
    void SetMode(int32_t) {}
    CProblemManager *GetManager() const { return manager_.get(); }
    void SetBoard(MRebusBoard *board) { board_ = board; }

    int32_t GetBoardId() const { return boardId_; }
    int16_t GetShownLevel() const { return shownLevel_; }
    RebusProblem *GetCurrentProblem() const { return current_; }

private:
    bool IsFixedBoards() const { return manager_ == nullptr; }
    // Asks the manager for problems with the score until one is not broken.
    void FindProblem(int32_t score);

    int32_t boardId_ = kFirstBoardId;
    std::unique_ptr<CProblemManager> manager_;
    int16_t shownLevel_ = 0;
    RebusProblem *current_ = nullptr;
    MRebusBoard *board_;
    std::unique_ptr<LookupTable> elementTable_;
};
