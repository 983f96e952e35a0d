#pragma once
// The Stadium as the problem manager serves it: 19 levels, level L reading the list 100000 + 2L
// (its alternate list the next id), seven rows per problem, the review index 199999.

#include "activities/services/problems/ProblemActivity.h"
#include "framework/core/CUserPrefs.h"

inline constexpr ProblemActivity kStadiumProblems{
    .storeIndex = CUserPrefs::kStadium,
    .levelCount = 19,
    .levelKey = CUserPrefs::kStadiumLevelKey,
    .firstList = 100000,
    .linesPerProblem = 7,
    .reviewIndexId = 199999,
};
