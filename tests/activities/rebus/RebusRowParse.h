#pragma once
// One Rebus problem row read as the problem manager reads it: a problem from the generator over
// the element table, parsed from the row's text.

#include "activities/rebus/problems/RebusProblem.h"
#include "activities/rebus/problems/RebusProblemGenerator.h"
#include "text/CTextBuffer.h"

#include <memory>
#include <string>

namespace rebustest {

inline std::unique_ptr<RebusProblem> ParseRow(LookupTable *elementTable, const std::string &row) {
    RebusProblemGenerator generator(elementTable);
    std::unique_ptr<CProblem> made = generator.NewProblem();
    auto problem = std::unique_ptr<RebusProblem>(static_cast<RebusProblem *>(made.release()));
    problem->Parse(CTextBuffer(row.c_str()));
    return problem;
}

} // namespace rebustest
