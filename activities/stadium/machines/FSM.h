#pragma once
// The rule machine of one Stadium cell: which machine it is, its state, and what its last step
// produced. An empty cell holds an FSM whose empty flag is set.
//
// A plain value: nothing derives from it, and the automaton copies its cells wholesale every
// step.
//
// A step fires the first rule of the machine's list (FSMRules.h) whose from-state is the
// current state and whose eight conditions hold for the cell's neighbours; later rules are
// never looked at.

#include "activities/stadium/machines/FSMRule.h"
#include "activities/stadium/machines/FSMRules.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/Neighborhood.h"

#include <cstdint>
#include <vector>

class FSM {
public:
    // An empty cell.
    FSM() = default;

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
    // (Inline, with the matching below: it is the heart of every step of the automaton.)
    int32_t Step(const Neighborhood &neighborhood) {
        FindMatchingRule(FSMRuleList(machine_), neighborhood);
        return action_;
    }

    // Whether the condition (code, state) holds for the neighbour in the direction.
    static bool MatchCondition(int32_t code, int32_t state, const Neighborhood &neighborhood,
                               int32_t direction);
    // Two states match when they are equal or either is the any-state.
    static bool StateMatches(int32_t a, int32_t b) {
        return a == stadium::kStateMatchAny || b == stadium::kStateMatchAny || a == b;
    }

    int32_t GetMachine() const { return machine_; }
    int32_t GetState() const { return state_; }
    int32_t GetTransition() const { return transition_; }
    int32_t GetAction() const { return action_; }
    int32_t GetSpawnState() const { return spawnState_; }
    bool IsEmpty() const { return empty_ != 0; }

    bool operator==(const FSM &other) const;

private:
    void FindMatchingRule(const std::vector<FSMRule> &rules, const Neighborhood &neighborhood);

    // For the codes -2 to -8, bit -code is set where the code holds for the kind of neighbour.
    static constexpr uint32_t kHoldsOnEmpty = 1u << 4 | 1u << 5 | 1u << 6 | 1u << 8;
    static constexpr uint32_t kHoldsOffGrid = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 7;
    static constexpr uint32_t kHoldsOnOccupied = 1u << 2 | 1u << 3 | 1u << 5 | 1u << 8;

    [[noreturn]] static void ThrowUntestable();
    [[noreturn]] static void ThrowUnknownKind();

    int32_t machine_ = -1;
    int32_t state_ = -1;
    int32_t transition_ = -1;
    int32_t action_ = -2;
    int32_t spawnState_ = -1;
    int32_t empty_ = 1;
};

inline bool FSM::MatchCondition(int32_t code, int32_t state, const Neighborhood &neighborhood,
                                int32_t direction) {
    const int32_t kind = neighborhood.GetKind(direction);
    // -2 to -8 test the kind alone; -9 to -26 hold for anything but a cell holding machine
    // -8 - code.
    const bool kindCode = code <= -2 && code >= -8;
    const bool excludesMachine = code <= -9 && code >= -26;
    if (kind == Neighborhood::kOccupied) {
        const int32_t machine = neighborhood.GetMachine(direction);
        if (code >= 1 && code <= stadium::kMachineCount) {
            return machine == code && StateMatches(neighborhood.GetState(direction), state);
        }
        if (kindCode) {
            return ((kHoldsOnOccupied >> -code) & 1u) != 0;
        }
        if (excludesMachine) {
            return machine != -8 - code;
        }
        ThrowUntestable();
    }
    if (kind == Neighborhood::kEmpty) {
        return excludesMachine || (kindCode && ((kHoldsOnEmpty >> -code) & 1u) != 0);
    }
    if (kind == Neighborhood::kOffGrid) {
        return excludesMachine || (kindCode && ((kHoldsOffGrid >> -code) & 1u) != 0);
    }
    ThrowUnknownKind();
}

inline void FSM::FindMatchingRule(const std::vector<FSMRule> &rules,
                                  const Neighborhood &neighborhood) {
    transition_ = stadium::kTransitionNone;
    action_ = -1;
    for (const FSMRule &rule : rules) {
        if (rule.fromState != state_) {
            continue;
        }
        bool holds = true;
        for (int32_t d = 0; d < Neighborhood::kDirections && holds; ++d) {
            const FSMRule::Condition &condition = rule.conditions[static_cast<size_t>(d)];
            holds = MatchCondition(condition.code, condition.state, neighborhood, d);
        }
        if (holds) {
            state_ = rule.nextState;
            transition_ = rule.transition;
            action_ = rule.action;
            spawnState_ = rule.spawnState;
            return;
        }
    }
}
