/*
 * Turns one row of a separated text table into a packed list of ids, which the getters expose
 * until the next SelectRow.
 */
#include "activities/airshow/problems/AirShowProblemTable.h"

#include "text/CTextNumber.h"

AirShowProblemTable::AirShowProblemTable(int32_t textId, char separator)
    : LookupTable(textId, separator), separator_(separator) {}

std::unique_ptr<MProblemLevelTable> AirShowProblemTable::Make(int32_t textId, char separator) {
    return std::make_unique<AirShowProblemTable>(textId, separator);
}

void AirShowProblemTable::SelectRow(int32_t level) {
    ids_.clear();
    CTextBuffer cell;
    // A zero here ends the call with an empty list, not with the ids of the level before.
    if (GetCell(0, level, cell) == 0) {
        return;
    }
    const int32_t columns = GetColumnCount(level, separator_);
    for (int32_t column = 1; column < columns; ++column) {
        GetCell(column, level, cell);
        // Blank cells leave no gap: a row of label, 5, blank, 7 gives the two ids 5 and 7.
        if (cell.GetLength() == 0) {
            continue;
        }
        int32_t id = 0;
        CTextNumber(cell).GetValue(id);
        ids_.push_back(id);
    }
}
