#pragma once
// MRebusBoard: what the problem source asks of the board that shows its puzzles.

#include <cstdint>

class RebusProblem;

class MRebusBoard {
public:
    virtual ~MRebusBoard() = default;

    // Shows the fixed 'REB ' board of the id (the non-American edition).
    virtual void LoadPuzzle(int32_t boardId) = 0;
    // Builds the board from the problem.
    virtual void LoadProblem(RebusProblem &problem) = 0;
    // 1 when the child solved the puzzle just finished well.
    virtual int32_t GetResultFlag() const = 0;
};
