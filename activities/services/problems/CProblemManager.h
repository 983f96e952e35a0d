#pragma once
// CProblemManager: the problem activities' sequencer. It knows an activity's levels, reads the
// current level's problem list from text resources, orders it at random or as written, hands
// out one problem at a time, counts the child's passes, moves on to the level's alternate list
// or the next level, plays review lists when the child scored below 75 per cent, and keeps all
// of it in the current child's store (section "Grow Slides") so that a child who leaves an
// activity comes back to the same problem.
//
// Problem lists: rows end with a carriage return (a line feed may follow), columns are split by
// tabs, a problem is linesPerProblem rows; the first column of the first row is a keyword ("r"
// random, "s" in order, "Review" a review list, anything else the caller's choice) and the
// second column of a problem's first row its number. The number of problems is the number of
// carriage returns divided by linesPerProblem.
//
// The activity (ProblemActivity) tells the manager its levels, store keys, lists or level table.
// The manager owns its problems, its generator and the level table; deleting it stores the
// progress.

#include "activities/services/problems/CProblem.h"
#include "activities/services/problems/CProblemGenerator.h"
#include "activities/services/problems/MProblemLevelTable.h"
#include "activities/services/problems/ProblemActivity.h"
#include "framework/core/XHandleArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextBuffer;
class XRandomDraw;

class CProblemManager {
public:
    static constexpr int32_t kPassPercent = 75;
    static constexpr int32_t kMaxReviewNumbers = 50;

    // Reads the level and the alternate-list flag of the current child; the stored order is
    // applied to the first list built.
    CProblemManager(const ProblemActivity &activity, std::unique_ptr<CProblemGenerator> generator);
    virtual ~CProblemManager();
    CProblemManager(const CProblemManager &) = delete;
    CProblemManager &operator=(const CProblemManager &) = delete;

    // 1 when a list is ready, 0 when the row was a review row that is skipped.
    virtual int32_t ReadProblemIds(const int32_t *ids, int16_t count, int32_t random);
    // 1 when a list is ready, 0 when the list is a review list that is skipped.
    virtual int32_t ReadProblemList(int32_t listId, int16_t linesPerProblem, int32_t random);
    // A new problem parsed from the text resource, or null.
    virtual std::unique_ptr<CProblem> MakeProblem(int32_t textId);
    // A new problem parsed from the problem of the list whose number is `number`, or null.
    virtual std::unique_ptr<CProblem> FindProblem(int32_t listId, int32_t number,
                                                  int16_t linesPerProblem);
    // `score` 1 when the problem just finished was passed. The next problem, still the
    // manager's; null when there is none to hand out.
    virtual CProblem *NextProblem(int32_t score);
    // The level picked on the grow slide (kept within the activity's levels); another level
    // forgets the stored progress and stores the level at once.
    virtual void SetLevel(int16_t level);
    // Builds the current level's list.
    virtual void StartLevel();

    int16_t GetLevel() const { return level_; }
    int32_t GetLevelCount() const { return levelCount_; }

    // For the activities' checks and the tests.
    const ProblemActivity &GetActivity() const { return activity_; }
    int32_t GetProblemCount() const { return static_cast<int32_t>(problems_.size()); }
    int32_t GetListId() const { return listId_; }
    int32_t IsAlternate() const { return alternate_; }
    int16_t GetTotalPassed() const { return totalPassed_; }
    int16_t GetPercentPassed() const { return percentPassed_; }
    const XHandleArray<int32_t> &GetOrder() const { return order_; }
    // The list id of a level of an activity that reads lists; -1 for other levels, or when the
    // level table gives the problems.
    int32_t LevelListId(int32_t level) const;
    // Stores the level, the order, the position of the problem in play, the totals and the
    // alternate-list flag (the destructor calls it).
    void SaveProgress();

private:
    using ProblemList = std::vector<std::unique_ptr<CProblem>>;

    uint32_t ProgressKey(int32_t which) const;
    void DeleteProblems();
    void AdvanceLevel();
    // 1 when a review list is played now: a fresh level, a score below the pass mark or the
    // last level.
    int32_t PlaysReview() const;
    // Asks the generator for a problem and parses the text into it; null without one.
    std::unique_ptr<CProblem> ParseProblem(const CTextBuffer &text);
    // The restore-pending step shared by both readers: the stored order, else a fresh one.
    void RestoreOrOrder(ProblemList &list, int32_t count, int32_t random);
    void OrderProblems(ProblemList &list, int32_t count, int32_t random);
    int32_t RestoreOrder(ProblemList &list);
    // The problems list made of the list's elements at the draw's values, each taken once.
    void TakeInOrder(ProblemList &list, const XRandomDraw &draw);
    // Distinct values of the candidates, 3 of them (15 on the last level), or all when fewer.
    std::vector<int32_t> PickReviewNumbers(const std::vector<int32_t> &candidates) const;
    void ReviewFromList(const CTextBuffer &text, int16_t linesPerProblem);
    void ReviewFromIds(const int32_t *ids, int32_t count);

    ProblemActivity activity_;
    int32_t levelCount_;
    int16_t level_ = 0;
    ProblemList problems_;
    // Index of the next problem to hand out; the list's size when used up or empty.
    size_t cursor_ = 0;
    int32_t listId_ = -1;
    int32_t freshLevel_ = 1;
    int32_t restorePending_ = 1;
    std::unique_ptr<CProblemGenerator> generator_;
    std::unique_ptr<MProblemLevelTable> levelTable_;
    int32_t alternate_ = 0;
    int16_t totalPassed_ = 0;
    int16_t percentPassed_ = 100;
    XHandleArray<int32_t> order_;
};
