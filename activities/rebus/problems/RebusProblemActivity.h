#pragma once
// The Rebus as the problem manager serves it: 12 levels, level L reading the list 500000 + 2L
// (its alternate list the next id), one row per problem, the review index 599999.

#include "activities/services/problems/ProblemActivity.h"
#include "framework/core/CUserPrefs.h"

inline constexpr ProblemActivity kRebusProblems{
    .storeIndex = CUserPrefs::kRebus,
    .levelCount = 12,
    .levelKey = CUserPrefs::kRebusLevelKey,
    .firstList = 500000,
    .linesPerProblem = 1,
    .reviewIndexId = 599999,
};
