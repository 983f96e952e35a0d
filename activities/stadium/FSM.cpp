/*
 * Runs one cell's rule machine against its eight neighbours. Start, Set or Clear prepares the
 * cell, and Step then looks up the machine's rules and applies the first that fits. The fields
 * hold both the current state and the outcome of the last step, which callers read through the
 * getters.
 */
#include "activities/stadium/FSM.h"

#include "activities/stadium/FSMRules.h"
#include "activities/stadium/FSMVocabulary.h"
#include "activities/stadium/Neighborhood.h"
#include "platform/Exceptions.h"

void FSM::Clear() {
    *this = FSM();
}

void FSM::Start(int32_t machine) {
    // Looked up before any field is written, so a throw for an unknown machine leaves the cell as
    // it was.
    const int32_t initial = InitialStateOf(machine);
    machine_ = machine;
    state_ = initial;
    transition_ = stadium::kTransitionNone;
    action_ = -1;
    spawnState_ = stadium::kStateUnused;
    empty_ = 0;
}

void FSM::Set(int32_t machine, int32_t state, int32_t transition) {
    machine_ = machine;
    state_ = state;
    transition_ = transition;
    action_ = -1;
    spawnState_ = stadium::kStateUnused;
    empty_ = 0;
}

void FSM::Restart() {
    state_ = InitialStateOf(machine_);
    transition_ = stadium::kTransitionNone;
    action_ = -1;
}

int32_t FSM::Step(const Neighborhood &neighborhood) {
    FindMatchingRule(FSMRuleList(machine_), neighborhood);
    return action_;
}

void FSM::FindMatchingRule(const std::vector<FSMRule> &rules, const Neighborhood &neighborhood) {
    // Cleared first so that a step without a match reports no transition and action -1; state_ and
    // spawnState_ keep their earlier values.
    transition_ = stadium::kTransitionNone;
    action_ = -1;
    for (const FSMRule &rule : rules) {
        if (rule.fromState != state_) {
            continue;
        }
        bool holds = true;
        // Stops at the first condition that fails, so later conditions of that rule are not tested
        // and cannot throw.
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

bool FSM::MatchCondition(int32_t code, int32_t state, const Neighborhood &neighborhood,
                         int32_t direction) {
    // Codes -9 to -26 hold for anything but a cell holding machine -8 - code.
    const bool excludesMachine = code <= -9 && code >= -26;
    // Taken over the three kinds, -2 means occupied, -6 empty and -7 off the grid; -3 rejects only
    // empty, -4 only occupied and -8 only off the grid, while -5 accepts everything. An unlisted
    // code is simply false for an empty or off-grid neighbour and throws only for an occupied one.
    switch (neighborhood.GetKind(direction)) {
    case Neighborhood::kEmpty:
        return code == -4 || code == -5 || code == -6 || code == -8 || excludesMachine;
    case Neighborhood::kOffGrid:
        return code == -3 || code == -4 || code == -5 || code == -7 || excludesMachine;
    case Neighborhood::kOccupied: {
        const int32_t machine = neighborhood.GetMachine(direction);
        if (code >= 1 && code <= stadium::kMachineCount) {
            return machine == code && StateMatches(neighborhood.GetState(direction), state);
        }
        if (excludesMachine) {
            return machine != -8 - code;
        }
        switch (code) {
        case -2:
        case -3:
        case -5:
        case -8:
            return true;
        case -4:
        case -6:
        case -7:
            return false;
        default:
            throw CException("A Stadium rule has a condition code that cannot be tested.");
        }
    }
    default:
        throw CException("A Stadium neighbour is of an unknown kind.");
    }
}

bool FSM::StateMatches(int32_t a, int32_t b) {
    return a == stadium::kStateMatchAny || b == stadium::kStateMatchAny || a == b;
}

// Compares the last step's outcome too, so two cells with the same machine and state differ if
// their last actions did.
bool FSM::operator==(const FSM &other) const {
    return machine_ == other.machine_ && state_ == other.state_ &&
           transition_ == other.transition_ && action_ == other.action_ &&
           spawnState_ == other.spawnState_ && empty_ == other.empty_;
}
