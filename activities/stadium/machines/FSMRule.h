#pragma once
// One rule of a Stadium machine, as the rules resource stores it: the state it fires in, a
// condition for each of the eight neighbours, and what it does when it fires.

#include <array>
#include <cstdint>

struct FSMRule {
    // A test of one neighbour: a code (a machine number, or one of the kind codes of
    // FSM::MatchCondition) and, for a machine number, the state that machine must be in.
    struct Condition {
        int32_t code = 0;
        int32_t state = 0;
        bool operator==(const Condition &) const = default;
    };

    int32_t fromState = 0;
    // Indexed by neighbour direction 0 to 7 (see Neighborhood).
    std::array<Condition, 8> conditions{};
    int32_t nextState = 0;
    int32_t action = 0;
    int32_t transition = 0;
    // The state of a machine the action creates (a spawn or a become).
    int32_t spawnState = 0;

    bool operator==(const FSMRule &) const = default;
};
