/*
 * Scores the automata grid and the step's lists, and decides from a kind letter whether the
 * problem is solved. `Set` turns the problem's names into flags and values in `template_`; `Reset`
 * copies them into the working `spec_`, which scoring reads and letter 'T' narrows to one
 * criterion at a time. `Judge` keeps the running total, the phase and the layout flag between
 * calls, so a new run on the same problem needs `Reset` first and then one call per step in order,
 * with step 0 included for letter 'U'.
 */
#include "activities/stadium/problems/SJudging.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The position gives the machine number: index 0 stands for machine 1, index 11 for machine 12.
constexpr std::array<std::string_view, 12> kOrdinals = {"first", "second", "third",    "fourth",
                                                        "fifth", "sixth",  "seventh",  "eighth",
                                                        "ninth", "tenth",  "eleventh", "twelveth"};

// Turns on one of the three criteria from `byId` on (by id, by machine, any) for a name of the
// prefix's family; an empty or blank name turns on none.
void UseName(JudgingSpec &wanted, const XString &name, int32_t byId, std::string_view prefix,
             int32_t (*lookup)(std::string_view)) {
    if (name.CompareRepeated(' ', 0, name.GetLength()) == 0) {
        return;
    }
    const std::string_view text(name.CStr(), name.GetLength());
    const auto on = [&wanted](int32_t criterion, int32_t value) {
        wanted.flags[static_cast<size_t>(criterion)] = 1;
        wanted.values[static_cast<size_t>(criterion)] = value;
    };
    if (text.starts_with(prefix)) {
        const std::string_view rest = text.substr(prefix.size());
        if (rest == "any_any") {
            on(byId + 2, -1);
            return;
        }
        for (size_t i = 0; i < kOrdinals.size(); ++i) {
            // The 4 is the length of "_any", so the ordinal must fill the rest exactly:
            // "FS_second_any" leaves "second_any", 6 + 4 = 10 characters, and turns on the
            // by-machine criterion with value 2.
            if (rest.size() == kOrdinals[i].size() + 4 && rest.starts_with(kOrdinals[i]) &&
                rest.ends_with("_any")) {
                on(byId + 1, static_cast<int32_t>(i) + 1);
                return;
            }
        }
    }
    // Names outside the two patterns, with or without the prefix, go to the lookup whole.
    on(byId, lookup(text));
}

// What the three criteria from `byId` on count for one id.
int32_t CountId(const JudgingSpec &wanted, int32_t byId, int32_t id,
                int32_t (*machineOf)(int32_t)) {
    // `UseName` turns on at most one of the three flags, so an id normally counts 0 or 1 here.
    const auto at = static_cast<size_t>(byId);
    int32_t count = 0;
    if (wanted.flags[at] == 1 && id == wanted.values[at]) {
        ++count;
    }
    if (wanted.flags[at + 1] == 1 && machineOf(id) == wanted.values[at + 1]) {
        ++count;
    }
    if (wanted.flags[at + 2] == 1) {
        ++count;
    }
    return count;
}

} // namespace

void SJudging::Set(int32_t target, int32_t kindLetter, int32_t step, int32_t collisions,
                   const XString &firstState, const XString &secondState,
                   const XString &firstTransition, const XString &secondTransition,
                   const std::vector<int32_t> &expectedMachines,
                   const std::vector<char> &cellMask) {
    // Judging reads both lists by cell index: a short one would be read past its end.
    if (expectedMachines.size() != kCells || cellMask.size() != kCells) {
        throw CException("A Stadium judging needs one expected machine and one mask entry per "
                         "cell.");
    }
    // Built aside and moved in at the end, so an exception on the way leaves the old template
    // whole.
    JudgingSpec wanted;
    wanted.target = target;
    wanted.kindLetter = kindLetter;
    wanted.step = step;
    wanted.expectedMachines = expectedMachines;
    wanted.cellMask = cellMask;
    wanted.values.fill(-1);
    wanted.flags[JudgingSpec::kCollisions] = collisions;
    UseName(wanted, firstState, JudgingSpec::kFirstStateById, "FS_", LookupStateName);
    UseName(wanted, secondState, JudgingSpec::kSecondStateById, "FS_", LookupStateName);
    UseName(wanted, firstTransition, JudgingSpec::kFirstTransitionById, "FTRANS_",
            LookupTransitionName);
    UseName(wanted, secondTransition, JudgingSpec::kSecondTransitionById, "FTRANS_",
            LookupTransitionName);
    template_ = std::move(wanted);
    Reset();
}

void SJudging::Reset() {
    total_ = 0;
    spec_.CopyFrom(template_);
    phase_ = 0;
    criterionIndex_ = 0;
}

bool SJudging::InMask(int32_t cell) const {
    // Before the first `Set` the mask is empty, and the size check then puts every cell outside
    // it.
    return cell >= 0 && static_cast<size_t>(cell) < spec_.cellMask.size() &&
           spec_.cellMask[static_cast<size_t>(cell)] != ' ';
}

int32_t SJudging::CountTransition(int32_t transition) const {
    // Without this a machine that made no transition would still be counted by "FTRANS_any_any",
    // which looks at no id.
    if (transition == stadium::kTransitionNone) {
        return 0;
    }
    return CountId(spec_, JudgingSpec::kFirstTransitionById, transition, MachineOfTransition) +
           CountId(spec_, JudgingSpec::kSecondTransitionById, transition, MachineOfTransition);
}

int32_t SJudging::Score(const StadiumAutomata &automata) const {
    int32_t score = 0;
    if (spec_.flags[JudgingSpec::kCollisions] == 1) {
        // Moves only: two spawns into one cell are settled without a collision to show.
        for (const CellAction &entry : automata.GetCollisions()) {
            if (entry.machine == -1 && InMask(entry.cell)) {
                ++score;
            }
        }
    }
    for (int32_t cell = 0; cell < automata.GetCellCount(); ++cell) {
        const FSM *machine = automata.CellMachine(cell);
        if (!InMask(cell) || machine == nullptr || machine->IsEmpty()) {
            continue;
        }
        const int32_t state = machine->GetState();
        // First and second criteria count independently: with "FS_any_any" and "FS_second_any" a
        // state of machine 2 adds 2.
        score += CountId(spec_, JudgingSpec::kFirstStateById, state, MachineOfState) +
                 CountId(spec_, JudgingSpec::kSecondStateById, state, MachineOfState) +
                 CountTransition(machine->GetTransition());
    }
    // A vanished machine has left its cell, so its transition is counted from the step's
    // actions, wherever it was.
    for (const CellAction &entry : automata.GetActions()) {
        if (entry.spawnState == -1 && entry.action == CellAction::kVanish) {
            score += CountTransition(entry.transition);
        }
    }
    return score;
}

bool SJudging::LayoutMatches(const StadiumAutomata &automata) const {
    for (int32_t cell = 0; cell < automata.GetCellCount(); ++cell) {
        if (static_cast<size_t>(cell) >= spec_.expectedMachines.size()) {
            return false;
        }
        const FSM *machine = automata.CellMachine(cell);
        // A missing machine and an empty one both become -1, the expected list's value for an
        // empty cell.
        const int32_t held = machine == nullptr || machine->IsEmpty() ? -1 : machine->GetMachine();
        if (held != spec_.expectedMachines[static_cast<size_t>(cell)]) {
            return false;
        }
    }
    return true;
}

bool SJudging::JudgeInTurn(const StadiumAutomata &automata) {
    if (phase_ == 0) {
        total_ = 0;
        phase_ = 1;
        criterionIndex_ = 0;
        SelectNextCriterion();
    }
    total_ += Score(automata);
    // With target 3 and step scores 2 and 2, the total of 4 ends the first phase; the surplus 1 is
    // dropped and the second criterion counts from the next step on.
    if (total_ < spec_.target) {
        return false;
    }
    if (phase_ == 1) {
        total_ = 0;
        phase_ = 2;
        // Moves past the criterion just met, or the search would select it again.
        ++criterionIndex_;
        SelectNextCriterion();
        return false;
    }
    return true;
}

bool SJudging::Judge(const StadiumAutomata &automata, int32_t n) {
    switch (spec_.kindLetter) {
    case 'S':
        return Score(automata) >= spec_.target;
    case 'A':
        // Adds on each call, so judging the same step twice would count it twice.
        total_ += Score(automata);
        return total_ >= spec_.target;
    case 'F':
        return n > spec_.step && Score(automata) >= spec_.target;
    case 'O':
        return n == spec_.step && Score(automata) >= spec_.target;
    case 'T':
        return JudgeInTurn(automata);
    case 'U':
        // Only step 0 compares the layout; the flag then holds the answer until the judged step,
        // however the grid changes meanwhile.
        if (n == 0) {
            spec_.layoutFlag = LayoutMatches(automata) ? 1 : 0;
        }
        return n == spec_.step && spec_.layoutFlag == 1;
    default:
        return false;
    }
}

void SJudging::SelectNextCriterion() {
    // An earlier selection cleared the other flags in `spec_`, so the search needs a fresh copy of
    // the template.
    spec_.CopyFrom(template_);
    for (int32_t i = std::max(criterionIndex_, 0); i < JudgingSpec::kCriterionCount; ++i) {
        if (spec_.flags[static_cast<size_t>(i)] == 1) {
            ClearCriteria();
            spec_.flags[static_cast<size_t>(i)] = 1;
            criterionIndex_ = i;
            return;
        }
    }
    // If the only enabled criterion is at index 4, the second search starts at 5 and ends here
    // with the whole template in `spec_`, so that same criterion must reach the target again.
    criterionIndex_ = JudgingSpec::kCriterionCount;
}

void SJudging::ClearCriteria() {
    // The values stay, so a flag turned back on still finds its id or machine.
    spec_.flags.fill(0);
}
