#pragma once
// CProblemGenerator: the maker of an activity's problems, owned by the problem manager that
// uses it.

#include "activities/services/problems/CProblem.h"

#include <memory>

class CProblemGenerator {
public:
    CProblemGenerator() = default;
    virtual ~CProblemGenerator() = default;
    CProblemGenerator(const CProblemGenerator &) = delete;
    CProblemGenerator &operator=(const CProblemGenerator &) = delete;

    // A new, empty problem of the activity's kind, or null (that problem is then skipped).
    virtual std::unique_ptr<CProblem> NewProblem() = 0;
};
