#pragma once
// StadiumProblem: one problem of a Stadium problem list, read from its block of seven lines.
//
// Lines end with a carriage return (a line feed after it is skipped) and are split at tabs.
// Line 1 holds the problem's own values in columns 1 to 25; columns 26 to 102 of lines 1 to 7
// are rows 0 to 6 of the eleven cell tables, seven columns per table. The text is outside
// input: a missing column reads as empty, a column without a number as 0, an unknown letter or
// name as the table's empty value, and a block of fewer than seven lines leaves the missing
// rows empty.

#include "activities/services/problems/CProblem.h"
#include "activities/stadium/problems/SProblemData.h"

class StadiumProblem : public CProblem {
public:
    StadiumProblem() = default;
    ~StadiumProblem() override = default;

    void Parse(const CTextBuffer &text) override;

    const SProblemData &GetData() const { return data_; }

    // The machine 1 to 12 of a cell's letter (either case), else -1.
    static int32_t MachineOfLetter(char letter);
    // The mark 1 to 4 of a cell's letter (either case), else 0.
    static int32_t MarkOfLetter(char letter);

private:
    SProblemData data_;
};
