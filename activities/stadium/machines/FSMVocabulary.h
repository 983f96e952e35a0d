#pragma once
// The fixed vocabulary of the Stadium machines: state and transition ids with the names the
// problems, the judging and the animation table use for them, the pictures of the states, and
// the way back from an id to its machine.
//
// Machines are numbered 1 to 18. Machine m owns the 50 state ids from 100 + 50 (m - 1); its
// first state (the initial one) is that id. Twelve machines, and the fourteenth, have names
// ("first" ... "twelveth", "fourteenth") and named states and transitions; the others have none.

#include <cstdint>
#include <string_view>

namespace stadium {

// The spawn state a machine carries before any rule has fired.
inline constexpr int32_t kStateUnused = 90;
// In a rule's condition: any state.
inline constexpr int32_t kStateMatchAny = 91;
// The transition of a step in which no rule fired.
inline constexpr int32_t kTransitionNone = 1000;
inline constexpr int32_t kMachineCount = 18;

} // namespace stadium

// 100 + 50 (machine - 1); a machine outside 1 to 18 throws CException.
int32_t InitialStateOf(int32_t machine);

// The id of a state or transition name, compared exactly and with case; -1 for any other text.
int32_t LookupStateName(std::string_view name);
int32_t LookupTransitionName(std::string_view name);

// The picture of a cell in the state: 130000 + 100 n + m for the n-th state of machine m, save
// for a few states that share another machine's picture. 0 (no picture) for a state without a
// name.
int32_t StateMediaId(int32_t state);

// The named machine 1 to 12 whose block holds the state or transition; -1 for any other id
// (the fourteenth machine included).
int32_t MachineOfState(int32_t state);
int32_t MachineOfTransition(int32_t transition);
