#pragma once
// What one Stadium cell sees of the eight cells around it when a step begins. The automaton
// fills it and validates it; the cell's machine matches its rules against it.
//
// A plain value, copied field by field.
//
// Directions, the same numbering as the rules' conditions: 0 above, 1 below, 2 left, 3 right,
// 4 above left, 5 below left, 6 above right, 7 below right. A direction outside 0 to 7 given to
// a setter or getter throws CException.

#include <array>
#include <cstddef>
#include <cstdint>

class Neighborhood {
public:
    static constexpr int32_t kDirections = 8;

    // What lies in one direction.
    enum Kind : int32_t {
        kEmpty = 0,
        kOffGrid = 1,
        kOccupied = 2,
    };

    void SetColumn(int32_t column) { column_ = column; }
    void SetRow(int32_t row) { row_ = row; }
    void SetKind(int32_t direction, int32_t kind) { kinds_[Checked(direction)] = kind; }
    void SetMachine(int32_t direction, int32_t machine) { machines_[Checked(direction)] = machine; }
    void SetNeighbourColumn(int32_t direction, int32_t column) {
        columns_[Checked(direction)] = column;
    }
    void SetNeighbourRow(int32_t direction, int32_t row) { rows_[Checked(direction)] = row; }
    void SetState(int32_t direction, int32_t state) { states_[Checked(direction)] = state; }
    // Everything about one direction at once.
    void SetNeighbour(int32_t direction, int32_t kind, int32_t machine, int32_t column, int32_t row,
                      int32_t state) {
        const int32_t d = Checked(direction);
        kinds_[d] = kind;
        machines_[d] = machine;
        columns_[d] = column;
        rows_[d] = row;
        states_[d] = state;
    }

    int32_t GetColumn() const { return column_; }
    int32_t GetRow() const { return row_; }
    int32_t GetKind(int32_t direction) const { return kinds_[Checked(direction)]; }
    int32_t GetMachine(int32_t direction) const { return machines_[Checked(direction)]; }
    int32_t GetNeighbourColumn(int32_t direction) const { return columns_[Checked(direction)]; }
    int32_t GetNeighbourRow(int32_t direction) const { return rows_[Checked(direction)]; }
    int32_t GetState(int32_t direction) const { return states_[Checked(direction)]; }

    // True when every entry a rule can read is filled in (the neighbours' states aside), and
    // then marks the neighbourhood complete.
    // (Inline: the automaton validates every neighbourhood it has just filled, and the
    // compiler can then drop the tests its own stores already answer.)
    bool IsComplete() {
        if (column_ == -1 || row_ == -1) {
            return false;
        }
        for (size_t d = 0; d < kDirections; ++d) {
            if (kinds_[d] == -1 || (kinds_[d] == kOccupied && machines_[d] == -1) ||
                (kinds_[d] != kOffGrid && (columns_[d] == -1 || rows_[d] == -1))) {
                return false;
            }
        }
        complete_ = 1;
        return true;
    }
    // Throws CException when the neighbourhood is not complete.
    void Validate() {
        if (!IsComplete()) {
            ThrowIncomplete();
        }
    }
    bool GetCompleteFlag() const { return complete_ != 0; }

private:
    static int32_t Checked(int32_t direction) {
        if (direction < 0 || direction >= kDirections) {
            ThrowBadDirection();
        }
        return direction;
    }
    [[noreturn]] static void ThrowBadDirection();
    [[noreturn]] static void ThrowIncomplete();

    int32_t complete_ = 0;
    int32_t column_ = -1;
    int32_t row_ = -1;
    std::array<int32_t, kDirections> kinds_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, kDirections> machines_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, kDirections> columns_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, kDirections> rows_{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, kDirections> states_{-1, -1, -1, -1, -1, -1, -1, -1};
};
