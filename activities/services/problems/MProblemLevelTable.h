#pragma once
// MProblemLevelTable: the level rows of an activity whose levels list their problems' text ids
// (the Air Show's level table): one row per level, whose ids the problem manager reads. A row
// whose first id is -1 is a review row: the ids after it are the candidates.

#include <cstdint>

class MProblemLevelTable {
public:
    virtual ~MProblemLevelTable() = default;

    // Loads the ids of the level's row; a level without a row has no ids.
    virtual void SelectRow(int32_t level) = 0;
    // The selected row's ids and their count.
    virtual const int32_t *GetIds() const = 0;
    virtual int32_t GetIdCount() const = 0;
};
