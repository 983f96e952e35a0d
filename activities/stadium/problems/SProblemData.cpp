/*
 * Sizes all eleven tables to 49 entries up front, so that a reader can fill them by cell index.
 */
#include "activities/stadium/problems/SProblemData.h"

SProblemData::SProblemData()
    : startMarks(kCells, 0), startMachines(kCells, -1), expectedMachines(kCells, -1),
      hintMachines(kCells, -1), hintMarks(kCells, 0), fixedCells(kCells, ' '),
      countedCells(kCells, ' '), judgedCells(kCells, ' '), finalTransitions(kCells, -1),
      finalMachines(kCells, -1), finalStates(kCells, -1) {}
