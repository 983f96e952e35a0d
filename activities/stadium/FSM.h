#pragma once
// The rule machine of one Stadium cell: which machine it is, its state, and what its last step
// produced. An empty cell holds an FSM whose empty flag is set.
//
// A step fires the first rule of the machine's list (FSMRules.h) whose from-state is the
// current state and whose eight conditions hold for the cell's neighbours; later rules are
// never looked at.

#include "activities/stadium/FSMRule.h"

#include <cstdint>
#include <vector>

class Neighborhood;

class FSM {
public:
    // An empty cell.
    FSM() = default;
    virtual ~FSM() = default;
    FSM(const FSM &) = default;
    FSM &operator=(const FSM &) = default;

    // Makes the cell empty.
    void Clear();
    // The machine in its initial state, as placed by the child; a machine outside 1 to 18
    // throws CException and changes nothing.
    void Start(int32_t machine);
    // The machine in the given state and transition, as a step or a saved set-up leaves it.
    void Set(int32_t machine, int32_t state, int32_t transition);
    void CopyFrom(const FSM &other) { *this = other; }
    // Back to the machine's initial state; the spawn state stays.
    void Restart();

    // Fires at most one rule and returns its action (-1 when none fired). A machine outside 1
    // to 18, or a condition that cannot be tested, throws CException.
    int32_t Step(const Neighborhood &neighborhood);

    // Whether the condition (code, state) holds for the neighbour in the direction.
    static bool MatchCondition(int32_t code, int32_t state, const Neighborhood &neighborhood,
                               int32_t direction);
    // Two states match when they are equal or either is the any-state.
    static bool StateMatches(int32_t a, int32_t b);

    int32_t GetMachine() const { return machine_; }
    int32_t GetState() const { return state_; }
    int32_t GetTransition() const { return transition_; }
    int32_t GetAction() const { return action_; }
    int32_t GetSpawnState() const { return spawnState_; }
    bool IsEmpty() const { return empty_ != 0; }

    bool operator==(const FSM &other) const;

private:
    void FindMatchingRule(const std::vector<FSMRule> &rules, const Neighborhood &neighborhood);

    int32_t machine_ = -1;
    int32_t state_ = -1;
    int32_t transition_ = -1;
    int32_t action_ = -2;
    int32_t spawnState_ = -1;
    int32_t empty_ = 1;
};
