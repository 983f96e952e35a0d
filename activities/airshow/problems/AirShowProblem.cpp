/*
 * Turns a challenge's text into set-up values and a task list, then serves them through
 * range-checked getters and a task cursor. Parse clears the old problem, splits the text into
 * lines and passes each row to a field reader that works strictly by position. The order of the
 * reads in ReadSetup and ReadTask is therefore the file format: adding, removing or swapping one
 * shifts the meaning of the fields after it. FirstTask and NextTask share one cursor, so two walks
 * over the tasks cannot be interleaved.
 */
#include "activities/airshow/problems/AirShowProblem.h"

#include "activities/airshow/schedule/ATaskList.h"
#include "platform/DebugLog.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

#include <string>

namespace {

// The tab-separated fields of one row, read in order; a field the row lacks reads as 0.
class RowFields {
public:
    // The scanner is given the address of this object's own copy of the row, so row_ must stay
    // declared before scanner_ to be constructed first.
    explicit RowFields(const CTextBuffer &row) : row_(row), scanner_(&row_, nullptr, 0) {}

    int16_t Short() {
        // The value starts at 0 and the scanner's result is not checked; this is what gives a
        // missing field its 0.
        int16_t value = 0;
        scanner_.ReadShort(position_, value, '\t', 1, 1);
        return value;
    }
    uint16_t UShort() {
        uint16_t value = 0;
        scanner_.ReadUShort(position_, value, '\t', 1, 1);
        return value;
    }
    int32_t Long() {
        int32_t value = 0;
        scanner_.ReadLong(position_, value, '\t', 1, 1);
        return value;
    }
    bool Flag() { return Short() != 0; }
    XString String() {
        XString value;
        scanner_.ReadString(position_, value, '\t', 1, 1);
        return value;
    }

private:
    CTextBuffer row_;
    CTextScanner scanner_;
    int32_t position_ = 0;
};

// An empty row counts as blank, and so does one holding only tabs, which would otherwise become a
// task with every field 0.
bool IsBlank(const CTextBuffer &row) {
    for (int32_t i = 0; i < row.GetLength(); ++i) {
        const char c = row.GetAt(i);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

ProblemTask ReadTask(const CTextBuffer &row) {
    RowFields fields(row);
    ProblemTask task;
    task.number = fields.Short();
    task.text = fields.String();
    // Each plane has its own flag column, and any nonzero number is stored as 1.
    for (int32_t &plane : task.planes) {
        plane = fields.Flag() ? 1 : 0;
    }
    task.repeats = fields.Short();
    task.level = fields.Short();
    task.trick = fields.Short();
    task.points = fields.Short();
    task.hintGroup = fields.Short();
    task.secondValue = fields.Short();
    task.lastValue = fields.Short();
    return task;
}

} // namespace

void AirShowProblem::Reset() {
    leadingFlag_ = scored_ = usesFuel_ = closingFlag_ = false;
    spareFlags_.fill(false);
    showLength_ = goalCount_ = 0;
    spareValue_ = 0;
    listedPlanes_.fill(false);
    fuel_.fill(0);
    level_.fill(0);
    hints_.fill(0);
    problemValue_ = 0;
    tasks_.clear();
    taskPosition_ = 0;
}

void AirShowProblem::Parse(const CTextBuffer &text) {
    // Clearing comes first, so a text too short to parse leaves an empty problem instead of the
    // previous one.
    Reset();
    CTextBuffer source(text);
    CTextScanner lines(&source, nullptr, 0);
    int32_t position = 0;
    CTextBuffer row;
    // The first row is the header of the problem texts' spreadsheet.
    if (lines.ReadLine(position, row, 1, 1) == 0 || lines.ReadLine(position, row, 1, 1) == 0) {
        return;
    }
    // The second read has overwritten the header, so row now holds the set-up fields.
    ReadSetup(row);
    int32_t dropped = 0;
    while (lines.ReadLine(position, row, 1, 1) != 0) {
        if (IsBlank(row)) {
            continue;
        }
        // Reading goes on past the limit only to count what is lost: with 18 tasks kept, 20 filled
        // rows give 2 dropped. Blank rows are skipped before this test and count as neither.
        if (tasks_.size() >= static_cast<size_t>(ATaskList::kMaxTasks)) {
            ++dropped;
            continue;
        }
        tasks_.push_back(ReadTask(row));
    }
    if (dropped > 0) {
        platform::DebugLog("Air Show problem: " + std::to_string(dropped) +
                           " tasks past the task list's " + std::to_string(ATaskList::kMaxTasks) +
                           " dropped\n");
    }
}

void AirShowProblem::ReadSetup(const CTextBuffer &row) {
    RowFields fields(row);
    leadingFlag_ = fields.Flag();
    scored_ = fields.Flag();
    usesFuel_ = fields.Flag();
    // Fields without a use in the engine must still be read here, because each read moves the
    // position on to the next field.
    for (bool &flag : spareFlags_) {
        flag = fields.Flag();
    }
    showLength_ = fields.UShort();
    spareValue_ = fields.Short();
    goalCount_ = fields.UShort();
    for (bool &plane : listedPlanes_) {
        plane = fields.Flag();
    }
    for (uint16_t &fuel : fuel_) {
        fuel = fields.UShort();
    }
    for (uint16_t &level : level_) {
        level = fields.UShort();
        // The engine knows no level above the third: such a plane starts on the ground.
        if (level >= kLevelCount) {
            level = 0;
        }
    }
    for (int32_t &hint : hints_) {
        hint = fields.Long();
    }
    problemValue_ = fields.Long();
    closingFlag_ = fields.Flag();
}

uint16_t AirShowProblem::GetFuel(int32_t plane) const {
    // The range test comes before the cast, since a negative plane would turn into a huge index.
    return plane >= 0 && plane < kPlaneCount ? fuel_[static_cast<size_t>(plane)] : 0;
}

uint16_t AirShowProblem::GetLevel(int32_t plane) const {
    return plane >= 0 && plane < kPlaneCount ? level_[static_cast<size_t>(plane)] : 0;
}

int32_t AirShowProblem::GetHint(int32_t slot) const {
    return slot >= 0 && slot < kHintCount ? hints_[static_cast<size_t>(slot)] : 0;
}

bool AirShowProblem::IsListedPlane(int32_t plane) const {
    return plane >= 0 && plane < kPlaneCount && listedPlanes_[static_cast<size_t>(plane)];
}

bool AirShowProblem::GetSpareFlag(int32_t which) const {
    return which >= 0 && which < static_cast<int32_t>(spareFlags_.size()) &&
           spareFlags_[static_cast<size_t>(which)];
}

const ProblemTask *AirShowProblem::FirstTask() {
    // Rewinding here lets the list be walked again from the start; an empty list gives null at
    // once.
    taskPosition_ = 0;
    return NextTask();
}

const ProblemTask *AirShowProblem::NextTask() {
    if (taskPosition_ >= tasks_.size()) {
        return nullptr;
    }
    // The pointer leads into the task vector itself, so it must not be used after another Parse,
    // which clears and refills that vector.
    return &tasks_[taskPosition_++];
}
