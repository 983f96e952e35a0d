/*
 * Hands out a fresh StadiumProblem, owned by the caller, per call.
 */
#include "activities/stadium/StadiumProblemGenerator.h"

#include "activities/stadium/StadiumProblem.h"

std::unique_ptr<CProblem> StadiumProblemGenerator::NewProblem() {
    return std::make_unique<StadiumProblem>();
}
