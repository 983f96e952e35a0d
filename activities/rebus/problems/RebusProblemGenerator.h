#pragma once
// RebusProblemGenerator: makes the Rebus problems of the problem manager, each bound to the
// shared element table.

#include "activities/services/problems/CProblemGenerator.h"

class LookupTable;

class RebusProblemGenerator : public CProblemGenerator {
public:
    // The table is not owned.
    explicit RebusProblemGenerator(LookupTable *elementTable);
    ~RebusProblemGenerator() override;

    std::unique_ptr<CProblem> NewProblem() override;

private:
    LookupTable *elementTable_;
};
