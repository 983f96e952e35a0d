/*
 * Fills the machines' rule lists from the rules resource. LoadFSMRules checks that the resource
 * exists, empties the lists and has ReadFSMRules append one record after another.
 */
#include "activities/stadium/machines/FSMRules.h"

#include "activities/stadium/machines/XFSMReadRules.h"
#include "framework/core/XInHandleStream.h"
#include "framework/media/ResourceChain.h"
#include "platform/Exceptions.h"

#include <array>

namespace {

// Reads 21 values; each neighbour's code and state lie side by side.
FSMRule ReadRule(XInStream &stream) {
    FSMRule rule;
    rule.fromState = stream.ReadShort();
    for (FSMRule::Condition &condition : rule.conditions) {
        condition.code = stream.ReadShort();
        condition.state = stream.ReadShort();
    }
    rule.nextState = stream.ReadShort();
    rule.action = stream.ReadShort();
    rule.transition = stream.ReadShort();
    rule.spawnState = stream.ReadShort();
    return rule;
}

} // namespace

// Built empty before the program starts, so reading them needs no first-use check.
constinit std::array<std::vector<FSMRule>, stadium::kMachineCount> stadium::gRuleLists;

void stadium::ThrowNoSuchMachine() {
    throw CException("A Stadium machine number must be 1 to 18.");
}

void ClearFSMRules() {
    for (std::vector<FSMRule> &list : stadium::gRuleLists) {
        list.clear();
    }
}

void LoadFSMRules() {
    // Tested before clearing, so a missing resource leaves the lists as they were.
    if (FindResourceInChain(kFSMRulesType, kFSMRulesId) == 0) {
        throw XFSMReadRules();
    }
    ClearFSMRules();
    ReadFSMRules();
}

void ReadFSMRules() {
    XInHandleStream stream(kFSMRulesType, kFSMRulesId, 0, false);
    int32_t machine = stream.ReadShort();
    while (!stream.AtEnd()) {
        // Read before the machine number is checked, so a cut record throws first.
        const FSMRule rule = ReadRule(stream);
        if (machine < 1 || machine > stadium::kMachineCount) {
            throw XFSMReadRules();
        }
        // The order of appending is the firing priority, as a step takes the first rule that
        // holds.
        FSMRuleList(machine).push_back(rule);
        if (!stream.AtEnd()) {
            machine = stream.ReadShort();
        }
    }
}
