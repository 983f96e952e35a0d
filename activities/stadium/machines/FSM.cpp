/*
 * Holds the parts of a cell's rule machine that lie outside the matching loop: setting it to a
 * known condition, comparing two of them, and the exceptions that matching raises.
 */
#include "activities/stadium/machines/FSM.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "platform/Exceptions.h"

void FSM::ThrowUntestable() {
    throw CException("A Stadium rule has a condition code that cannot be tested.");
}

void FSM::ThrowUnknownKind() {
    throw CException("A Stadium neighbour is of an unknown kind.");
}

// A default FSM has its empty flag set.
void FSM::Clear() {
    *this = FSM();
}

void FSM::Start(int32_t machine) {
    // Looked up before any field is written, so a bad machine number leaves the cell unchanged.
    const int32_t initial = InitialStateOf(machine);
    machine_ = machine;
    state_ = initial;
    transition_ = stadium::kTransitionNone;
    action_ = -1;
    spawnState_ = stadium::kStateUnused;
    empty_ = 0;
}

// Stores machine and state unchecked.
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

bool FSM::operator==(const FSM &other) const {
    return machine_ == other.machine_ && state_ == other.state_ &&
           transition_ == other.transition_ && action_ == other.action_ &&
           spawnState_ == other.spawnState_ && empty_ == other.empty_;
}
