#pragma once
// AirShowProblem: an Air Show challenge: the six planes' starting levels and fuel, whether fuel
// counts, the sizes of the flight log and the schedule, the goal and the tasks the child's show
// must fly. It is read from one text resource: a header row the parse skips, a row of 35
// tab-separated set-up fields, then one row per task.
//
// What the pane calls the problem's kind flag is `scored` (challenge kind 2 when set, else 1),
// and its show id is the problem value: the one 32-bit field the engine does not read, wide
// enough for the six-digit ids of the 'ASS ' shows.

#include "activities/airshow/problems/ProblemTask.h"
#include "activities/services/problems/CProblem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class AirShowProblem : public CProblem {
public:
    static constexpr int32_t kPlaneCount = 6;
    static constexpr int32_t kHintCount = 6;
    // Levels 0 (the ground) to 3.
    static constexpr uint16_t kLevelCount = 4;

    AirShowProblem() = default;
    ~AirShowProblem() override = default;

    // Reads the problem afresh. A text of fewer than two rows leaves it empty; a short row
    // leaves its missing fields 0; a starting level outside 0-3 reads as the ground; tasks past
    // the task list's 18 are dropped.
    void Parse(const CTextBuffer &text) override;

    bool UsesFuel() const { return usesFuel_; }
    bool IsScored() const { return scored_; }
    uint16_t GetShowLength() const { return showLength_; }
    uint16_t GetGoalCount() const { return goalCount_; }
    // Planes and slots outside 0-5 answer 0.
    uint16_t GetFuel(int32_t plane) const;
    uint16_t GetLevel(int32_t plane) const;
    int32_t GetHint(int32_t slot) const;
    int32_t GetProblemValue() const { return problemValue_; }
    int32_t GetShowId() const { return problemValue_; }

    // The tasks in order, then null.
    const ProblemTask *FirstTask();
    const ProblemTask *NextTask();
    int32_t GetTaskCount() const { return static_cast<int32_t>(tasks_.size()); }

    // The set-up row's fields that the engine does not read, kept as read.
    bool GetLeadingFlag() const { return leadingFlag_; }
    // The three flags after `uses fuel`, 0-2; others answer false.
    bool GetSpareFlag(int32_t which) const;
    int16_t GetSpareValue() const { return spareValue_; }
    bool IsListedPlane(int32_t plane) const;
    bool GetClosingFlag() const { return closingFlag_; }

private:
    void Reset();
    void ReadSetup(const CTextBuffer &row);

    // The set-up row's first field, before `scored`.
    bool leadingFlag_ = false;
    bool scored_ = false;
    bool usesFuel_ = false;
    // The fourth to sixth fields, after `uses fuel`.
    std::array<bool, 3> spareFlags_{};
    uint16_t showLength_ = 0;
    // The number between the show length and the goal count.
    int16_t spareValue_ = 0;
    uint16_t goalCount_ = 0;
    // The six plane flags before the fuels.
    std::array<bool, kPlaneCount> listedPlanes_{};
    std::array<uint16_t, kPlaneCount> fuel_{};
    std::array<uint16_t, kPlaneCount> level_{};
    std::array<int32_t, kHintCount> hints_{};
    int32_t problemValue_ = 0;
    // The set-up row's last field, after the problem value.
    bool closingFlag_ = false;
    std::vector<ProblemTask> tasks_;
    size_t taskPosition_ = 0;
};
