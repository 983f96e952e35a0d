#pragma once
// The problems of a level of the sample archive, read as the problem manager hands them out: the
// level's list (text 100000 + 2 level) in blocks of seven lines.

#include "activities/stadium/problems/SProblemData.h"
#include "activities/stadium/problems/StadiumProblem.h"
#include "text/CTextBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stadtest {

inline std::vector<SProblemData> SampleLevelProblems(int32_t level) {
    const std::string text = CTextBuffer(100000 + 2 * level).ToXString().CStr();
    std::vector<SProblemData> problems;
    std::string block;
    int lines = 0;
    for (char c : text) {
        block += c;
        if (c == '\n' && ++lines == 7) {
            StadiumProblem problem;
            problem.Parse(CTextBuffer(block.c_str()));
            problems.push_back(problem.GetData());
            block.clear();
            lines = 0;
        }
    }
    return problems;
}

} // namespace stadtest
