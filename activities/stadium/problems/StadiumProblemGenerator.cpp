/*
 * Hands the problem manager a new, still unparsed `StadiumProblem` per call.
 */
#include "activities/stadium/problems/StadiumProblemGenerator.h"

#include "activities/stadium/problems/StadiumProblem.h"

std::unique_ptr<CProblem> StadiumProblemGenerator::NewProblem() {
    return std::make_unique<StadiumProblem>();
}
