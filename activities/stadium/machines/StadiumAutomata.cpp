/*
 * Runs a square grid of cells as an automaton in two phases. ComputeActions lets each occupied
 * cell step in a copy against its neighbourhood and sorts the outcomes into actions, blocked
 * entries and collisions; ApplyActions swaps the copies in and carries the outcomes out. Each
 * ApplyActions needs its own ComputeActions before it, because the swaps leave the former step's
 * data in the work buffers. Placing, moving, clearing and rewinding edit the cells directly and
 * leave the action lists alone.
 */
#include "activities/stadium/machines/StadiumAutomata.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "framework/core/XException.h"
#include "platform/Exceptions.h"

#include <array>
#include <utility>

namespace {

// Rows grow downwards, so the cell above has row offset -1.
struct Offset {
    int32_t column;
    int32_t row;
};

// By direction: above, below, left, right, above left, below left, above right, below right.
constexpr std::array<Offset, Neighborhood::kDirections> kOffsets{{
    {0, -1},
    {0, 1},
    {-1, 0},
    {1, 0},
    {-1, -1},
    {-1, 1},
    {1, -1},
    {1, 1},
}};

constexpr int32_t kMoveLast = 7;
constexpr int32_t kVanish = CellAction::kVanish;
// The 72 spawn codes are 9 machines by 8 directions; the 18 become codes are one for each machine.
constexpr int32_t kSpawnFirst = 9;
constexpr int32_t kSpawnLast = 80;
constexpr int32_t kBecomeFirst = 153;
constexpr int32_t kBecomeLast = 170;

// The sixth machine's states that do not survive a rewind.
constexpr int32_t kSixthSeventh = 356;
constexpr int32_t kSixthEighth = 357;

bool IsBecome(int32_t action) {
    return action >= kBecomeFirst && action <= kBecomeLast;
}

} // namespace

StadiumAutomata::StadiumAutomata(int32_t side) : side_(side), count_(0) {
    // A side whose square does not fit the cell numbering cannot be made.
    if (side < 1 || side > 46340) {
        throw CException("A Stadium grid's side must be 1 to 46340 cells.");
    }
    // 46340 squared is 2147395600, which fits in a signed 32-bit integer; 46341 squared does not.
    count_ = side * side;
    neighborhoods_.resize(static_cast<size_t>(count_));
    cells_.resize(static_cast<size_t>(count_));
    // Every cell acts at most once a step, so no list ever grows past count.
    for (std::vector<CellAction> *list :
         {&actions_, &blocked_, &collisions_, &nextActions_, &nextBlocked_, &nextCollisions_}) {
        list->reserve(static_cast<size_t>(count_));
    }
    stepped_.resize(static_cast<size_t>(count_));
    filled_.reserve(static_cast<size_t>(count_));
}

void StadiumAutomata::CopyFrom(const StadiumAutomata &other) {
    if (this != &other) {
        *this = other;
    }
}

// The cast only takes off the const that as_const put on for the shared lookup.
FSM *StadiumAutomata::CellMachine(int32_t cell) {
    return const_cast<FSM *>(std::as_const(*this).CellMachine(cell));
}

// An index off the grid reads cell 0, whereas the methods that write by index throw through
// Checked. Don't keep the pointer across a step: ApplyActions swaps the buffers, and it would then
// point into stepped_.
const FSM *StadiumAutomata::CellMachine(int32_t cell) const {
    if (cell < 0 || cell >= count_) {
        cell = 0;
    }
    const FSM &machine = cells_[static_cast<size_t>(cell)];
    return machine.IsEmpty() ? nullptr : &machine;
}

// A column or row off the grid counts as 0, each on its own: with a side of 10, column 12 and row
// 3 give cell 30.
int32_t StadiumAutomata::CellIndex(int32_t column, int32_t row) const {
    if (column < 0 || column >= side_) {
        column = 0;
    }
    if (row < 0 || row >= side_) {
        row = 0;
    }
    return column + row * side_;
}

int32_t StadiumAutomata::Checked(int32_t cell) const {
    if (cell < 0 || cell >= count_) {
        throw XRangeException("A Stadium cell index is outside the grid.");
    }
    return cell;
}

void StadiumAutomata::PlaceMachine(int32_t machine, int32_t cell) {
    cells_[static_cast<size_t>(Checked(cell))].Start(machine);
}

void StadiumAutomata::PlaceMachine(int32_t machine, int32_t column, int32_t row) {
    PlaceMachine(machine, CellIndex(column, row));
}

void StadiumAutomata::SetCell(int32_t machine, int32_t state, int32_t cell, int32_t transition) {
    cells_[static_cast<size_t>(Checked(cell))].Set(machine, state, transition);
}

// Both indices are checked before anything is written, and whatever stood in the target is
// overwritten. When both are the same cell the clearing is skipped, as it would lose the machine.
void StadiumAutomata::MoveCell(int32_t from, int32_t to) {
    FSM &source = cells_[static_cast<size_t>(Checked(from))];
    cells_[static_cast<size_t>(Checked(to))].CopyFrom(source);
    if (from != to) {
        source.Clear();
    }
}

void StadiumAutomata::ClearCell(int32_t cell) {
    cells_[static_cast<size_t>(Checked(cell))].Clear();
}

void StadiumAutomata::ClearCell(int32_t column, int32_t row) {
    ClearCell(CellIndex(column, row));
}

void StadiumAutomata::ClearAll() {
    for (FSM &cell : cells_) {
        cell.Clear();
    }
}

// Machines return to their initial states where they stand now; their positions are not taken
// back.
void StadiumAutomata::Rewind() {
    for (FSM &cell : cells_) {
        if (cell.IsEmpty()) {
            continue;
        }
        if (cell.GetState() == kSixthSeventh || cell.GetState() == kSixthEighth) {
            cell.Clear();
        } else {
            cell.Restart();
        }
    }
}

// All eight directions are overwritten, so nothing lingers from the neighbourhood of an earlier
// step.
inline void StadiumAutomata::FillNeighborhood(int32_t cell, int32_t column, int32_t row) {
    Neighborhood &neighborhood = neighborhoods_[static_cast<size_t>(cell)];
    neighborhood.SetColumn(column);
    neighborhood.SetRow(row);
    for (int32_t d = 0; d < Neighborhood::kDirections; ++d) {
        FillNeighbour(neighborhood, column, row, d);
    }
    neighborhood.Validate();
}

// Validation wants a position for each neighbour on the grid and a machine for each occupied one,
// so an empty neighbour still gets its column and row.
inline void StadiumAutomata::FillNeighbour(Neighborhood &neighborhood, int32_t ownColumn,
                                           int32_t ownRow, int32_t direction) {
    const Offset offset = kOffsets[static_cast<size_t>(direction)];
    const int32_t column = ownColumn + offset.column;
    const int32_t row = ownRow + offset.row;
    if (column < 0 || column >= side_ || row < 0 || row >= side_) {
        neighborhood.SetNeighbour(direction, Neighborhood::kOffGrid, -1, -1, -1, -1);
        return;
    }
    const FSM &neighbour = cells_[static_cast<size_t>(column + row * side_)];
    if (neighbour.IsEmpty()) {
        neighborhood.SetNeighbour(direction, Neighborhood::kEmpty, -1, column, row, -1);
    } else {
        neighborhood.SetNeighbour(direction, Neighborhood::kOccupied, neighbour.GetMachine(),
                                  column, row, neighbour.GetState());
    }
}

inline CellAction StadiumAutomata::MakeCellAction(int32_t cell, int32_t column, int32_t row,
                                                  const FSM &machine, int32_t action) const {
    // Must already be filled for this step, since the target kinds below come from it.
    const Neighborhood &neighborhood = neighborhoods_[static_cast<size_t>(cell)];
    CellAction entry;
    entry.column = column;
    entry.row = row;
    entry.cell = cell;
    // No rule fired: action and target kind both stay -1, and File drops the entry.
    if (action == -1) {
        return entry;
    }
    if (action >= 0 && action <= kMoveLast) {
        entry.action = action;
        entry.state = machine.GetState();
        entry.targetKind = neighborhood.GetKind(action);
    } else if (action == kVanish) {
        entry.action = kVanish;
    } else if (action >= kSpawnFirst && action <= kSpawnLast) {
        // Code 30 is 21 past the first spawn code: direction 21 % 8 = 5, below left, and machine
        // 21 / 8 + 1 = 3.
        entry.action = (action - kSpawnFirst) % Neighborhood::kDirections;
        entry.machine = (action - kSpawnFirst) / Neighborhood::kDirections + 1;
        entry.spawnState = machine.GetSpawnState();
        entry.targetKind = neighborhood.GetKind(entry.action);
    } else if (IsBecome(action)) {
        entry.action = action;
        // 153 gives machine 1 and 170 gives machine 18.
        entry.machine = action - (kBecomeFirst - 1);
        entry.spawnState = machine.GetSpawnState();
    } else {
        throw CException("A Stadium rule has an action outside the action table.");
    }
    return entry;
}

// A spawn's code has already been reduced to its direction, so moves and spawns share the first
// branch. With a side of 10, column 3, row 2 and direction 7 lead to column 4, row 3, which is
// cell 34. A target off the grid gives -1; File keeps such entries out of the actions and
// collisions.
int32_t StadiumAutomata::TargetCell(const CellAction &action) const {
    if (action.action >= 0 && action.action <= kMoveLast) {
        const Offset offset = kOffsets[static_cast<size_t>(action.action)];
        const int32_t column = action.column + offset.column;
        const int32_t row = action.row + offset.row;
        if (column < 0 || column >= side_ || row < 0 || row >= side_) {
            return -1;
        }
        return column + row * side_;
    }
    if (action.action == kVanish || IsBecome(action.action)) {
        return action.cell;
    }
    throw CException("A Stadium cell action has no target.");
}

// Target kind -1 means that no rule fired, or a vanish or become, which act on their own cell and
// cannot be blocked. A blocked machine still keeps the new state its rule gave it, because
// ApplyActions takes over the stepped copies whole.
inline void StadiumAutomata::File(const CellAction &entry) {
    switch (entry.targetKind) {
    case -1:
        if (entry.action != -1) {
            nextActions_.push_back(entry);
        }
        break;
    case Neighborhood::kEmpty:
        nextActions_.push_back(entry);
        break;
    default:
        nextBlocked_.push_back(entry);
        break;
    }
}

void StadiumAutomata::Step() {
    ComputeActions();
    ApplyActions();
}

// Flattened: the per-cell helpers and the lists' appends are the whole of a step's cost.
[[gnu::flatten]] void StadiumAutomata::ComputeActions() {
    // This method writes only to work buffers, so an exception part way leaves cells_ and the
    // lists of the last step as they were.
    nextActions_.clear();
    nextBlocked_.clear();
    nextCollisions_.clear();
    // The neighbourhoods read the cells as the step began; the machines step in copies.
    for (int32_t row = 0, cell = 0; row < side_; ++row) {
        for (int32_t column = 0; column < side_; ++column, ++cell) {
            FSM &machine = stepped_[static_cast<size_t>(cell)];
            // Empty cells are copied too, because stepped_ later replaces the whole grid.
            machine = cells_[static_cast<size_t>(cell)];
            if (machine.IsEmpty()) {
                continue;
            }
            FillNeighborhood(cell, column, row);
            const int32_t action = machine.Step(neighborhoods_[static_cast<size_t>(cell)]);
            File(MakeCellAction(cell, column, row, machine, action));
        }
    }
    // Moves and spawns aiming at the same empty cell all collide.
    for (size_t i = 0; i < nextActions_.size(); ++i) {
        const int32_t target = TargetCell(nextActions_[i]);
        // Every pair is compared, so three rivals for one cell are all marked. A vanish or become
        // targets its own occupied cell, which no move or spawn in this list can share.
        for (size_t j = i + 1; j < nextActions_.size(); ++j) {
            if (TargetCell(nextActions_[j]) == target) {
                nextActions_[i].targetKind = Neighborhood::kOccupied;
                nextActions_[j].targetKind = Neighborhood::kOccupied;
            }
        }
    }
    size_t kept = 0;
    for (const CellAction &entry : nextActions_) {
        if (entry.targetKind == Neighborhood::kOccupied) {
            nextCollisions_.push_back(entry);
        } else {
            // Compacts the list while it is being read: kept never runs ahead of the entry in
            // hand, so no unread entry is overwritten, and both lists stay in cell order.
            nextActions_[kept++] = entry;
        }
    }
    nextActions_.resize(kept);
}

void StadiumAutomata::ApplyActions() {
    // From here cells_ holds the machines with their new states, still at their old positions.
    cells_.swap(stepped_);
    actions_.swap(nextActions_);
    blocked_.swap(nextBlocked_);
    collisions_.swap(nextCollisions_);
    // The order of the entries does not affect the result: each move or spawn target was empty
    // when the step began, no two entries share one, and a cell vacated in this step was occupied
    // then, so it blocked its neighbours.
    for (CellAction &entry : actions_) {
        FSM &acting = cells_[static_cast<size_t>(entry.cell)];
        if (entry.machine == -1) {
            if (entry.action == kVanish) {
                // Read before Clear, which sets the transition back to -1.
                entry.transition = acting.GetTransition();
                acting.Clear();
            } else {
                MoveCell(entry.cell, TargetCell(entry));
            }
        } else if (IsBecome(entry.action)) {
            // Carried over, so the new machine shows the transition that made it; a spawned
            // machine gets kTransitionNone instead.
            const int32_t transition = acting.GetTransition();
            acting.Clear();
            SetCell(entry.machine, entry.spawnState, entry.cell, transition);
        } else {
            SetCell(entry.machine, entry.spawnState, TargetCell(entry), stadium::kTransitionNone);
        }
    }
    if (collisions_.empty()) {
        return;
    }
    filled_.assign(static_cast<size_t>(count_), 0);
    // Collided movers stay where they are, but a collided spawn still fills its target. When
    // several spawns want the same cell, the spawner with the lowest cell index wins and the
    // others create nothing.
    for (const CellAction &entry : collisions_) {
        if (entry.machine == -1) {
            continue;
        }
        const int32_t target = TargetCell(entry);
        if (filled_[static_cast<size_t>(target)] == 0) {
            SetCell(entry.machine, entry.spawnState, target, stadium::kTransitionNone);
            filled_[static_cast<size_t>(target)] = 1;
        }
    }
}

// Compares the grid and the outcome of its last step; the neighbourhoods and work buffers do not
// count.
bool StadiumAutomata::operator==(const StadiumAutomata &other) const {
    return side_ == other.side_ && cells_ == other.cells_ && actions_ == other.actions_ &&
           blocked_ == other.blocked_ && collisions_ == other.collisions_;
}
