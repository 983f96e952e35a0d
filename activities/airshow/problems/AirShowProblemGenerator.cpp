/*
 * Hands the caller a new, still empty AirShowProblem to own.
 */
#include "activities/airshow/problems/AirShowProblemGenerator.h"

#include "activities/airshow/problems/AirShowProblem.h"

std::unique_ptr<CProblem> AirShowProblemGenerator::NewProblem() {
    return std::make_unique<AirShowProblem>();
}
