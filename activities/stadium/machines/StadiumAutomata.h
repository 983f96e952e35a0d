#pragma once
// The Stadium's grid: a square of cells, each empty or holding one rule machine, and the
// synchronous step that lets every machine look at its neighbours, fire at most one rule, and
// then carries out what the fired rules asked for.
//
// Cells are numbered column + row x side, row 0 at the top. A step reports what happened in
// three lists that stay until the next step: the actions carried out, the moves and spawns that
// were blocked (their target was off the grid or occupied when the step began), and the moves
// and spawns that aimed at the same empty cell (of those, only the first spawn into each cell
// is carried out).
//
// A step works on copies and changes the cells and the lists only once every machine has
// stepped: a step that throws (a bad rule action, a condition that cannot be tested, a machine
// number outside 1 to 18) leaves the grid and the last step's lists as they were.

#include "activities/stadium/machines/CellAction.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/Neighborhood.h"

#include <cstdint>
#include <vector>

class StadiumAutomata {
public:
    // side x side empty cells; a side below 1 (or too large to count) throws CException.
    explicit StadiumAutomata(int32_t side);
    StadiumAutomata(const StadiumAutomata &) = default;
    StadiumAutomata &operator=(const StadiumAutomata &) = default;
    virtual ~StadiumAutomata() = default;

    // Copies the cells, the lists and the neighbourhoods (and the side).
    void CopyFrom(const StadiumAutomata &other);

    int32_t GetSide() const { return side_; }
    int32_t GetCellCount() const { return count_; }

    // The cell's machine, or null when the cell is empty. An index or coordinate outside the
    // grid reads cell 0.
    FSM *CellMachine(int32_t cell);
    const FSM *CellMachine(int32_t cell) const;
    FSM *CellMachine(int32_t column, int32_t row) { return CellMachine(CellIndex(column, row)); }
    const FSM *CellMachine(int32_t column, int32_t row) const {
        return CellMachine(CellIndex(column, row));
    }
    // column + row x side, a coordinate outside 0 to side - 1 read as 0.
    int32_t CellIndex(int32_t column, int32_t row) const;

    // The operations below change one cell; an index outside the grid throws XRangeException.
    // The machine in its initial state, whatever the cell held; a machine outside 1 to 18
    // throws CException.
    void PlaceMachine(int32_t machine, int32_t cell);
    void PlaceMachine(int32_t machine, int32_t column, int32_t row);
    void SetCell(int32_t machine, int32_t state, int32_t cell, int32_t transition);
    // The `to` cell takes the `from` cell's machine as it is; `from` is left empty.
    void MoveCell(int32_t from, int32_t to);
    void ClearCell(int32_t cell);
    void ClearCell(int32_t column, int32_t row);
    void ClearAll();

    void Step();
    // Back to the start of a run: the sixth machine's last two states (what it leaves behind)
    // go, every other machine returns to its initial state.
    void Rewind();

    const std::vector<CellAction> &GetActions() const { return actions_; }
    const std::vector<CellAction> &GetBlocked() const { return blocked_; }
    const std::vector<CellAction> &GetCollisions() const { return collisions_; }

    // The cell the action aims at: the neighbour in its direction for a move or a spawn (-1 off
    // the grid), the acting cell for a vanish or a become. Any other action throws CException.
    int32_t TargetCell(const CellAction &action) const;

    // The same side, cells and lists (the neighbourhoods are scratch and not compared).
    bool operator==(const StadiumAutomata &other) const;

private:
    int32_t Checked(int32_t cell) const;
    void FillNeighborhood(int32_t cell, int32_t column, int32_t row);
    void FillNeighbour(Neighborhood &neighborhood, int32_t column, int32_t row, int32_t direction);
    CellAction MakeCellAction(int32_t cell, int32_t column, int32_t row, const FSM &machine,
                              int32_t action) const;
    // Puts the entry in the list its target kind calls for (an action of none in none).
    void File(const CellAction &entry);
    // Steps every machine into the pending copies; throws before anything shows.
    void ComputeActions();
    // Makes the pending copies the grid and carries out the actions.
    void ApplyActions();

    int32_t side_;
    int32_t count_;
    std::vector<Neighborhood> neighborhoods_;
    std::vector<FSM> cells_;
    std::vector<CellAction> actions_;
    std::vector<CellAction> blocked_;
    std::vector<CellAction> collisions_;

    // A step's work, kept from step to step so that a step allocates nothing.
    std::vector<FSM> stepped_;
    std::vector<CellAction> nextActions_;
    std::vector<CellAction> nextBlocked_;
    std::vector<CellAction> nextCollisions_;
    std::vector<uint8_t> filled_;
};
