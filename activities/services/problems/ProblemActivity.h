#pragma once
// ProblemActivity: what the problem manager knows of the activity it serves, given by the
// activity itself: where its progress lies in the child's store, how many levels it has, where
// each level's problems come from (a list per level, or a level table of text ids) and whether a
// level has an alternate list. The manager tests no activity's kind.

#include "activities/services/problems/MProblemLevelTable.h"

#include <cstdint>
#include <memory>

struct ProblemActivity {
    // Makes a level table from its text id and column separator.
    using LevelTableMaker = std::unique_ptr<MProblemLevelTable> (*)(int32_t textId, char separator);

    // The activity's number in the child's store (CUserPrefs::Activity): it picks the keys of
    // the list order, position, totals and alternate flag.
    int32_t storeIndex = -1;
    int32_t levelCount = 14;
    // The store key of the level picked on the grow slide; 0 when the level is not stored.
    uint32_t levelKey = 0;
    // Level L reads the list firstList + 2L (its alternate list is the next id), each problem
    // linesPerProblem rows; 0 when the levels are read from the level table instead.
    int32_t firstList = 0;
    int16_t linesPerProblem = 1;
    // The review index: problem number, then the list that holds it.
    int32_t reviewIndexId = 0;
    // The level table, made once the manager is: one row of problem text ids per level. Null:
    // no table (an activity reading lists, or a table the test leaves out).
    LevelTableMaker makeLevelTable = nullptr;
    int32_t levelTableId = 0;
    // False: the activity plays no alternate lists and never stores the flag.
    bool hasAlternateLists = true;
};
