#pragma once
// The rule lists of the eighteen Stadium machines, one per machine number, in the order of the
// rules resource ('TEX ' 199990). They are filled each time the Stadium opens and read by every
// machine's step.
//
// The resource is a framework stream (with its header, so either byte order reads) of records
// of 22 signed 16-bit values: the machine number, then the rule's 21 values in FSMRule's order.

#include "activities/stadium/machines/FSMRule.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "framework/core/FourCharCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The rules resource.
inline constexpr uint32_t kFSMRulesType = MakeFourCharCode("TEX ");
inline constexpr int32_t kFSMRulesId = 199990;

namespace stadium {
// The lists themselves; read them through FSMRuleList. Every machine's step reads one, so the
// access is inline.
extern constinit std::array<std::vector<FSMRule>, kMachineCount> gRuleLists;
[[noreturn]] void ThrowNoSuchMachine();
} // namespace stadium

// The list of a machine 1 to 18; any other number throws CException.
inline std::vector<FSMRule> &FSMRuleList(int32_t machine) {
    if (machine < 1 || machine > stadium::kMachineCount) {
        stadium::ThrowNoSuchMachine();
    }
    return stadium::gRuleLists[static_cast<size_t>(machine - 1)];
}

// Empties all eighteen lists.
void ClearFSMRules();

// Empties the lists and reads the resource into them; XFSMReadRules when no fetcher of the
// resource chain has it.
void LoadFSMRules();
// Appends the resource's rules to the lists. A record naming a machine outside 1 to 18 throws
// XFSMReadRules and a record cut short the stream's XRangeException; the rules before either
// stay. A machine number with nothing after it ends the stream quietly.
void ReadFSMRules();
