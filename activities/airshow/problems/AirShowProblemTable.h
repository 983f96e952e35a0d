#pragma once
// AirShowProblemTable: the Air Show's level table. Row L (one per level) holds a label and then
// the text ids of the level's problems; a review row has -1 as its first id, followed by the
// candidates. The problem manager reads the selected row's ids.

#include "activities/services/problems/MProblemLevelTable.h"
#include "text/LookupTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class AirShowProblemTable : public LookupTable, public MProblemLevelTable {
public:
    AirShowProblemTable(int32_t textId, char separator);
    ~AirShowProblemTable() override = default;

    // The maker the Air Show gives the problem manager (kAirShowProblems).
    static std::unique_ptr<MProblemLevelTable> Make(int32_t textId, char separator);

    // The ids of the row's non-empty cells after the label, packed in column order.
    void SelectRow(int32_t level) override;
    const int32_t *GetIds() const override { return ids_.data(); }
    int32_t GetIdCount() const override { return static_cast<int32_t>(ids_.size()); }

private:
    char separator_;
    std::vector<int32_t> ids_;
};
