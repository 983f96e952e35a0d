#pragma once
// The Air Show as the problem manager serves it: 20 levels, each a row of problem text ids in
// the level table 699998 (AirShowProblemTable), no alternate lists, the review index 699999.

#include "activities/airshow/problems/AirShowProblemTable.h"
#include "activities/services/problems/ProblemActivity.h"
#include "framework/core/CUserPrefs.h"

inline constexpr ProblemActivity kAirShowProblems{
    .storeIndex = CUserPrefs::kAirShow,
    .levelCount = 20,
    .levelKey = CUserPrefs::kAirshowLevelKey,
    .firstList = 0,
    .linesPerProblem = 1,
    .reviewIndexId = 699999,
    .makeLevelTable = &AirShowProblemTable::Make,
    .levelTableId = 699998,
    .hasAlternateLists = false,
};
