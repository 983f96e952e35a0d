#pragma once
// One cell's action in a step of the Stadium automaton, as the pane animates it and the
// judging scores it.

#include <cstdint>

struct CellAction {
    // The action of a vanish.
    static constexpr int32_t kVanish = 8;

    // The acting cell.
    int32_t column = -1;
    int32_t row = -1;
    int32_t cell = -1;
    // A mover's state after the step; -1 for every other action.
    int32_t state = -1;
    // 0 to 7 the direction of a move or a spawn, 8 a vanish, 153 to 170 a become, -1 none.
    int32_t action = -1;
    // The machine a spawn or a become creates; -1 for a move or a vanish.
    int32_t machine = -1;
    // The state the created machine gets; -1 for a move or a vanish.
    int32_t spawnState = -1;
    // A vanish that was carried out: the vanished machine's transition of the step; else -1.
    int32_t transition = -1;
    // For a move or a spawn, what lay in its direction when the step began (0 empty, 1 off the
    // grid, 2 occupied), and 2 once it collided; -1 for a vanish or a become.
    int32_t targetKind = -1;

    bool operator==(const CellAction &) const = default;
};
