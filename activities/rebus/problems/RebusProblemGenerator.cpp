/*
 * Creates empty problems that hold the shared element table; each gets its content later, when its
 * Parse is called.
 */
#include "activities/rebus/problems/RebusProblemGenerator.h"

#include "activities/rebus/problems/RebusProblem.h"

RebusProblemGenerator::RebusProblemGenerator(LookupTable *elementTable)
    : elementTable_(elementTable) {}

RebusProblemGenerator::~RebusProblemGenerator() = default;

std::unique_ptr<CProblem> RebusProblemGenerator::NewProblem() {
    return std::make_unique<RebusProblem>(elementTable_);
}
