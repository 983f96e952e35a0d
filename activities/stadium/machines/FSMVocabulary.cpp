/*
 * Builds the tables of state and transition names at compile time from one small table of
 * machines, then answers lookups: a name to its id, an id to its machine, a state to its picture.
 * State ids follow by arithmetic from the machine number, while transition ids start where the
 * table says. The lookups scan or calculate and report a miss as -1 or 0; InitialStateOf throws
 * instead.
 */
#include "activities/stadium/machines/FSMVocabulary.h"

#include "platform/Exceptions.h"

#include <array>

namespace {

// One row for each named machine. Its states and transitions are numbered from 1, with ids running
// on without gaps from the initial state and from firstTransition. The rows for machines 1 to 12
// must stay first and in ascending order, since MachineOfTransition indexes them by position.
struct NamedMachine {
    int32_t machine;
    std::string_view ordinal;
    int32_t stateCount;
    int32_t firstTransition;
    int32_t transitionCount;
};

// The machines that have names, in order; the state and transition names are built from it.
constexpr std::array<NamedMachine, 13> kNamedMachines{{
    {1, "first", 12, 1001, 8},
    {2, "second", 6, 1031, 7},
    {3, "third", 4, 1061, 7},
    {4, "fourth", 9, 1091, 10},
    {5, "fifth", 9, 1121, 36},
    {6, "sixth", 10, 1157, 13},
    {7, "seventh", 8, 1187, 31},
    {8, "eighth", 3, 1218, 5},
    {9, "ninth", 24, 1248, 47},
    {10, "tenth", 13, 1295, 6},
    {11, "eleventh", 8, 1325, 7},
    {12, "twelveth", 7, 1355, 3},
    {14, "fourteenth", 2, 1415, 2},
}};

// Has no range check. MachineOfState also uses it for a limit: InitialState(13) is 700, the first
// id past machine 12.
constexpr int32_t InitialState(int32_t machine) {
    return 100 + 50 * (machine - 1);
}

// A fixed buffer, so that whole tables of names can be compile-time constants. The longest name,
// FS_fourteenth_initial, takes 21 of the 32 characters.
struct Name {
    std::array<char, 32> text{};
    int32_t length = 0;
    int32_t id = 0;

    constexpr std::string_view View() const { return {text.data(), static_cast<size_t>(length)}; }
    constexpr void Append(std::string_view part) {
        for (char c : part) {
            text[static_cast<size_t>(length++)] = c;
        }
    }
    // Digits come out lowest first and are then copied backwards: 12 is held as 2, 1 and appended
    // as 12. The do loop makes 0 give one digit; n must not be negative.
    constexpr void AppendNumber(int32_t n) {
        char digits[12]{};
        int32_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count > 0) {
            text[static_cast<size_t>(length++)] = digits[--count];
        }
    }
};

constexpr Name Special(std::string_view text, int32_t id) {
    Name name;
    name.Append(text);
    name.id = id;
    return name;
}

// Starts at 2 for the two special names that head the table.
constexpr int32_t CountStates() {
    int32_t count = 2;
    for (const NamedMachine &m : kNamedMachines) {
        count += m.stateCount;
    }
    return count;
}

// Starts at 1 for FTRANS_none.
constexpr int32_t CountTransitions() {
    int32_t count = 1;
    for (const NamedMachine &m : kNamedMachines) {
        count += m.transitionCount;
    }
    return count;
}

constexpr auto kStateNames = [] {
    std::array<Name, CountStates()> names{};
    size_t at = 0;
    names[at++] = Special("FS_unused", stadium::kStateUnused);
    names[at++] = Special("FS_match_any_state", stadium::kStateMatchAny);
    for (const NamedMachine &m : kNamedMachines) {
        for (int32_t n = 1; n <= m.stateCount; ++n) {
            Name &name = names[at++];
            name.Append("FS_");
            name.Append(m.ordinal);
            if (n == 1) {
                name.Append("_initial");
            } else {
                name.Append("_");
                name.AppendNumber(n);
            }
            // For machine 6, n = 7 gives 350 + 7 - 1 = 356.
            name.id = InitialState(m.machine) + n - 1;
        }
    }
    return names;
}();

constexpr auto kTransitionNames = [] {
    std::array<Name, CountTransitions()> names{};
    size_t at = 0;
    names[at++] = Special("FTRANS_none", stadium::kTransitionNone);
    for (const NamedMachine &m : kNamedMachines) {
        for (int32_t n = 1; n <= m.transitionCount; ++n) {
            Name &name = names[at++];
            name.Append("FTRANS_");
            name.Append(m.ordinal);
            name.Append("_");
            name.AppendNumber(n);
            name.id = m.firstTransition + n - 1;
        }
    }
    return names;
}();

// A changed count in kNamedMachines stops the build here: the state counts add up to 115 plus 2,
// the transition counts to 182 plus 1.
static_assert(kStateNames.size() == 117);
static_assert(kTransitionNames.size() == 183);
static_assert(kStateNames.back().View() == "FS_fourteenth_2" && kStateNames.back().id == 751);
static_assert(kTransitionNames.back().View() == "FTRANS_fourteenth_2");

// States whose picture is another state's.
struct MediaException {
    int32_t state;
    int32_t mediaId;
};
constexpr std::array<MediaException, 17> kMediaExceptions{{
    {202, 140203},
    {203, 140303},
    {256, 130304},
    {257, 130204},
    {306, 130605},
    {307, 130105},
    {308, 140706},
    {407, 140706},
    {452, 130808},
    {520, 130109},
    {521, 130309},
    {522, 130509},
    {523, 130709},
    {562, 140706},
    {606, 130211},
    {607, 130611},
    {656, 130312},
}};

template <size_t N> int32_t Lookup(const std::array<Name, N> &names, std::string_view text) {
    for (const Name &name : names) {
        if (name.View() == text) {
            return name.id;
        }
    }
    return -1;
}

} // namespace

int32_t InitialStateOf(int32_t machine) {
    if (machine < 1 || machine > stadium::kMachineCount) {
        throw CException("A Stadium machine number must be 1 to 18.");
    }
    return InitialState(machine);
}

int32_t LookupStateName(std::string_view name) {
    return Lookup(kStateNames, name);
}

int32_t LookupTransitionName(std::string_view name) {
    return Lookup(kTransitionNames, name);
}

int32_t StateMediaId(int32_t state) {
    // The exceptions come first because their states also lie in the named ranges, where the
    // formula would give another picture: 202 would yield 130303 instead of 140203.
    for (const MediaException &exception : kMediaExceptions) {
        if (exception.state == state) {
            return exception.mediaId;
        }
    }
    for (const NamedMachine &m : kNamedMachines) {
        const int32_t position = state - InitialState(m.machine) + 1;
        if (position >= 1 && position <= m.stateCount) {
            // State 351 is the second of machine 6, so its picture is 130000 + 200 + 6 = 130206.
            return 130000 + 100 * position + m.machine;
        }
    }
    return 0;
}

// Whole blocks of 50 count, whether the state has a name or not: 356 and 399 both give machine 6.
int32_t MachineOfState(int32_t state) {
    if (state < InitialState(1) || state >= InitialState(13)) {
        return -1;
    }
    return (state - InitialState(1)) / 50 + 1;
}

int32_t MachineOfTransition(int32_t transition) {
    // Machines 1 to 12 are the first twelve entries; each block runs up to the next one's
    // start, the twelfth's for the usual 30 ids.
    for (size_t i = 0; i < 12; ++i) {
        const int32_t first = kNamedMachines[i].firstTransition;
        // So 1030 still belongs to machine 1, whose named transitions end at 1008, and 1385 is
        // past the twelfth block and gives -1.
        const int32_t end = i + 1 < 12 ? kNamedMachines[i + 1].firstTransition : first + 30;
        if (transition >= first && transition < end) {
            return kNamedMachines[i].machine;
        }
    }
    return -1;
}
