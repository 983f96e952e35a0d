/*
 * Makes a new rebus problem for each request and passes it the element table pointer given at
 * construction.
 */
#include "activities/rebus/RebusProblemGenerator.h"

#include "activities/rebus/RebusProblem.h"

RebusProblemGenerator::RebusProblemGenerator(LookupTable *elementTable)
    : elementTable_(elementTable) {}

RebusProblemGenerator::~RebusProblemGenerator() = default;

std::unique_ptr<CProblem> RebusProblemGenerator::NewProblem() {
    return std::make_unique<RebusProblem>(elementTable_);
}
