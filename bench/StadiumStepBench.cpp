// One step of the Stadium automaton: ours beside a plain stepper written here the obvious way (a
// fresh neighbourhood for every cell, each machine's rules scanned in order, new lists every
// step, collisions found by comparing every pair of actions). Both step their own grid from the
// same start, and the grids are compared before and after the timing: a benchmark whose two
// sides disagree stops with an error.
//
// The full case fills the 7 x 7 grid with 49 machines of twenty rules each; the grid stays full
// (moves and spawns are blocked, machines turn into others), so every step tests every cell's
// rules. The empty case steps a grid with nothing on it.

#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "bench/SideBySide.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kSide = 7;
constexpr int32_t kCells = kSide * kSide;
// Start states and next states are both reduced to this range by a remainder, so the rules cover
// ten states for each machine.
constexpr int32_t kStatesUsed = 10;

// First state of a machine's own block of fifty: machine 1 starts at 100, machine 2 at 150,
// machine 18 at 950. Ten states in use never reach the next block.
int32_t Initial(int32_t machine) {
    return 100 + 50 * (machine - 1);
}

// Twenty rules for each machine: for each of its first ten states, one rule that needs an empty
// neighbour (never there on a full grid, so its conditions are tested and fail) and one that
// fires unless the cell is on the top row, with an action that depends on the state.
std::vector<FSMRule> MachineRules(int32_t machine) {
    std::vector<FSMRule> rules;
    for (int32_t k = 0; k < kStatesUsed; ++k) {
        // States 8 and 9 wrap round to directions 0 and 1.
        const int32_t direction = k % 8;
        FSMRule waits;
        waits.fromState = Initial(machine) + k;
        for (FSMRule::Condition &condition : waits.conditions) {
            // Code -5 accepts an empty cell, a machine and the grid's edge alike, so only the
            // condition replaced below can fail.
            condition = {-5, 0};
        }
        waits.conditions[static_cast<size_t>(direction)] = {-6, 0};
        waits.nextState = Initial(machine);
        waits.action = 8;
        waits.transition = 1001;
        waits.spawnState = 90;
        // Pushed ahead of the rule that fires, because the scan takes the first rule that holds.
        // This one has to be tested and fail before the other is reached.
        rules.push_back(waits);

        // A copy of the waiting rule, so its -6 is put back to -5 before conditions 0 and 7 are
        // set. When the direction is 0 or 7 the later assignment wins.
        FSMRule fires = waits;
        fires.conditions[static_cast<size_t>(direction)] = {-5, 0};
        // Code -2 wants a machine directly above, which a cell on the top row cannot have.
        fires.conditions[0] = {-2, 0};
        // Code -8 refuses the grid's edge, so an even machine also needs a cell to its lower right
        // and does not fire in the last column or on the bottom row.
        fires.conditions[7] = {machine % 2 == 0 ? -8 : -5, 0};
        fires.nextState = Initial(machine) + (k + 1) % kStatesUsed;
        fires.transition = 1002 + k;
        const int32_t other = machine % 18 + 1;
        switch (k % 5) {
        case 1:
            fires.action = direction; // a move, blocked
            break;
        case 2:
            // A spawn code packs machine and direction. Machine 4 with k = 2 gives 9 + 4 * 8 + 2 =
            // 43, which Step takes apart as direction 34 % 8 = 2 and machine 34 / 8 + 1 = 5; the
            // spawn state is then Initial(5) = 300.
            fires.action = 9 + (machine % 9) * 8 + direction; // a spawn, blocked
            fires.spawnState = Initial(machine % 9 + 1);
            break;
        case 3:
            fires.action = 152 + other; // a become
            // A become takes its new state from spawnState and not from nextState, so the step to
            // the following state is repeated here in the other machine's block.
            fires.spawnState = Initial(other) + (k + 1) % kStatesUsed;
            break;
        default:
            // The copied action is 8, which would remove the machine; -1 does nothing and enters
            // no list.
            fires.action = -1;
            break;
        }
        rules.push_back(fires);
    }
    return rules;
}

void LoadRules() {
    for (int32_t machine = 1; machine <= stadium::kMachineCount; ++machine) {
        FSMRuleList(machine) = MachineRules(machine);
    }
}

// The plain stepper.
struct RefCell {
    // The defaults describe an empty cell. The brace lists further down fill the fields by
    // position, so their order matters.
    int32_t machine = -1;
    int32_t state = -1;
    int32_t transition = -1;
    int32_t action = -2;
    int32_t spawnState = -1;
    bool empty = true;
};

struct RefNeighbourhood {
    // 0 is an empty cell, 1 a place outside the grid, 2 a machine. The machine and state entries
    // are -1 unless the kind is 2.
    std::array<int32_t, 8> kind{};
    std::array<int32_t, 8> machine{};
    std::array<int32_t, 8> state{};
};

// Column and row step of each direction, the four sides first and then the diagonals. Conditions,
// moves and spawns all use this index.
constexpr std::array<std::array<int32_t, 2>, 8> kOffsets{
    {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// Tells whether the neighbour in direction d meets one condition. A code that the neighbour's
// branch does not list fails.
bool RefMatch(int32_t code, int32_t state, const RefNeighbourhood &n, int32_t d) {
    // These codes accept anything but one machine, whose number is -8 - code: -9 rules out machine
    // 1 and -26 machine 18. An empty cell or the edge satisfies them.
    const bool excludes = code <= -9 && code >= -26;
    switch (n.kind[d]) {
    case 0:
        return code == -4 || code == -5 || code == -6 || code == -8 || excludes;
    case 1:
        return code == -3 || code == -4 || code == -5 || code == -7 || excludes;
    default:
        if (code >= 1 && code <= 18) {
            // State 91 matches any state, whether the neighbour or the rule carries it.
            return n.machine[d] == code && (n.state[d] == 91 || state == 91 || n.state[d] == state);
        }
        if (excludes) {
            return n.machine[d] != -8 - code;
        }
        return code == -2 || code == -3 || code == -5 || code == -8;
    }
}

class RefGrid {
public:
    std::array<RefCell, kCells> cells{};
    std::vector<CellAction> actions;
    std::vector<CellAction> blocked;
    std::vector<CellAction> collisions;

    // The cell an action changes: the neighbour for a move or spawn, its own cell for a removal or
    // become. There is no bounds check; Step asks only about entries it did not block, whose
    // neighbour is on the grid.
    static int32_t Target(const CellAction &a) {
        if (a.action >= 0 && a.action <= 7) {
            const int32_t column = a.column + kOffsets[static_cast<size_t>(a.action)][0];
            const int32_t row = a.row + kOffsets[static_cast<size_t>(a.action)][1];
            return column + row * kSide;
        }
        return a.cell;
    }

    // Cells choose their rules from the old grid while the results go into a copy, so the order of
    // the scan cannot influence a choice. The actions are then split into blocked, colliding and
    // carried ones before the grid is replaced.
    void Step() {
        std::vector<CellAction> newActions;
        std::vector<CellAction> newBlocked;
        std::vector<CellAction> newCollisions;
        std::array<RefCell, kCells> next = cells;
        for (int32_t i = 0; i < kCells; ++i) {
            if (cells[static_cast<size_t>(i)].empty) {
                continue;
            }
            RefNeighbourhood n;
            const int32_t column = i % kSide;
            const int32_t row = i / kSide;
            for (int32_t d = 0; d < 8; ++d) {
                const int32_t c = column + kOffsets[static_cast<size_t>(d)][0];
                const int32_t r = row + kOffsets[static_cast<size_t>(d)][1];
                if (c < 0 || c >= kSide || r < 0 || r >= kSide) {
                    n.kind[d] = 1;
                    n.machine[d] = -1;
                    n.state[d] = -1;
                } else if (cells[static_cast<size_t>(c + r * kSide)].empty) {
                    n.kind[d] = 0;
                    n.machine[d] = -1;
                    n.state[d] = -1;
                } else {
                    n.kind[d] = 2;
                    n.machine[d] = cells[static_cast<size_t>(c + r * kSide)].machine;
                    n.state[d] = cells[static_cast<size_t>(c + r * kSide)].state;
                }
            }
            RefCell &cell = next[static_cast<size_t>(i)];
            // Without a matching rule the cell keeps its state and spawnState and shows transition
            // 1000 with no action.
            cell.transition = 1000;
            cell.action = -1;
            for (const FSMRule &rule : FSMRuleList(cell.machine)) {
                if (rule.fromState != cell.state) {
                    continue;
                }
                bool holds = true;
                for (int32_t d = 0; d < 8 && holds; ++d) {
                    holds = RefMatch(rule.conditions[static_cast<size_t>(d)].code,
                                     rule.conditions[static_cast<size_t>(d)].state, n, d);
                }
                if (holds) {
                    cell.state = rule.nextState;
                    cell.transition = rule.transition;
                    cell.action = rule.action;
                    cell.spawnState = rule.spawnState;
                    break;
                }
            }
            const int32_t a = cell.action;
            CellAction entry{column, row, i, -1, -1, -1, -1, -1, -1};
            if (a == -1) {
                continue;
            } else if (a >= 0 && a <= 7) {
                entry.action = a;
                entry.state = cell.state;
                entry.targetKind = n.kind[a];
            } else if (a == 8) {
                // A removal leaves targetKind at -1, as a become does, so neither counts as
                // blocked.
                entry.action = 8;
            } else if (a >= 9 && a <= 80) {
                entry.action = (a - 9) % 8;
                entry.machine = (a - 9) / 8 + 1;
                entry.spawnState = cell.spawnState;
                entry.targetKind = n.kind[entry.action];
            } else {
                entry.action = a;
                entry.machine = a - 152;
                entry.spawnState = cell.spawnState;
            }
            (entry.targetKind <= 0 ? newActions : newBlocked).push_back(entry);
        }
        for (size_t i = 0; i < newActions.size(); ++i) {
            for (size_t j = i + 1; j < newActions.size(); ++j) {
                // A marked entry stays in the comparison, so three actions on one empty cell are
                // all marked.
                if (Target(newActions[i]) == Target(newActions[j])) {
                    newActions[i].targetKind = 2;
                    newActions[j].targetKind = 2;
                }
            }
        }
        std::vector<CellAction> carried;
        for (const CellAction &entry : newActions) {
            (entry.targetKind == 2 ? newCollisions : carried).push_back(entry);
        }
        for (CellAction &entry : carried) {
            RefCell &acting = next[static_cast<size_t>(entry.cell)];
            if (entry.machine == -1 && entry.action == 8) {
                // Taken before the cell is reset, which would wipe it.
                entry.transition = acting.transition;
                acting = RefCell();
            } else if (entry.machine == -1) {
                // The reference points into the new grid, so the machine arrives with its new
                // state. The copy has to come before the reset.
                next[static_cast<size_t>(Target(entry))] = acting;
                acting = RefCell();
            } else if (entry.action >= 153) {
                // A become keeps the transition of the rule that fired, while a spawned machine
                // starts at 1000.
                acting = {entry.machine, entry.spawnState, acting.transition, -1, 90, false};
            } else {
                next[static_cast<size_t>(Target(entry))] = {
                    entry.machine, entry.spawnState, 1000, -1, 90, false};
            }
        }
        std::array<bool, kCells> filled{};
        for (const CellAction &entry : newCollisions) {
            const int32_t target = Target(entry);
            // Moves that collide stay where they are. Among colliding spawns the first in cell
            // order takes the target.
            if (entry.machine != -1 && !filled[static_cast<size_t>(target)]) {
                next[static_cast<size_t>(target)] = {entry.machine, entry.spawnState, 1000, -1, 90,
                                                     false};
                filled[static_cast<size_t>(target)] = true;
            }
        }
        cells = next;
        actions = std::move(carried);
        blocked = std::move(newBlocked);
        collisions = std::move(newCollisions);
    }
};

bool Same(const StadiumAutomata &ours, const RefGrid &reference) {
    for (int32_t i = 0; i < kCells; ++i) {
        const FSM *machine = ours.CellMachine(i);
        const RefCell &cell = reference.cells[static_cast<size_t>(i)];
        // Occupancy has to agree first; the fields are compared only where both grids hold a
        // machine.
        if ((machine == nullptr) != cell.empty) {
            return false;
        }
        if (machine != nullptr &&
            (machine->GetMachine() != cell.machine || machine->GetState() != cell.state ||
             machine->GetTransition() != cell.transition || machine->GetAction() != cell.action ||
             machine->GetSpawnState() != cell.spawnState)) {
            return false;
        }
    }
    return ours.GetActions() == reference.actions && ours.GetBlocked() == reference.blocked &&
           ours.GetCollisions() == reference.collisions;
}

// Seeds both grids alike, steps them together as a check, then times them from the state that
// check left.
void StepSideBySide(benchmark::State &state, bool full) {
    LoadRules();
    StadiumAutomata ours(kSide);
    RefGrid reference;
    if (full) {
        for (int32_t i = 0; i < kCells; ++i) {
            const int32_t machine = i % stadium::kMachineCount + 1;
            const int32_t start = Initial(machine) + i % kStatesUsed;
            ours.SetCell(machine, start, i, 1000);
            reference.cells[static_cast<size_t>(i)] = {machine, start, 1000, -1, 90, false};
        }
    }
    // Fifty steps take a cell that keeps firing through its ten states five times, so moves,
    // spawns and becomes are all compared before any timing.
    for (int step = 0; step < 50; ++step) {
        ours.Step();
        reference.Step();
        if (!Same(ours, reference)) {
            state.SkipWithError("the two steppers disagree");
            return;
        }
    }
    bench::SideBySide(state, [&] { ours.Step(); }, {{"reference", [&] { reference.Step(); }}});
    // On a full grid this also depends on both sides having taken equally many steps during the
    // timing.
    if (!Same(ours, reference)) {
        state.SkipWithError("the two steppers disagree after the timing");
    }
    // The rule lists outlive this call, so they are emptied for whatever runs next.
    ClearFSMRules();
}

void BM_StepFullGrid(benchmark::State &state) {
    StepSideBySide(state, true);
}

// Every cell is skipped at once, which leaves the fixed cost of a step: the scan, the grid copy
// and the lists.
void BM_StepEmptyGrid(benchmark::State &state) {
    StepSideBySide(state, false);
}

} // namespace

// Manual time makes the library use the durations handed to it for each iteration instead of its
// own clock.
BENCHMARK(BM_StepFullGrid)->UseManualTime();
BENCHMARK(BM_StepEmptyGrid)->UseManualTime();
