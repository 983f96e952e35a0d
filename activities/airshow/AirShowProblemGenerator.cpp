/*
 * Hands out a fresh AirShowProblem on each call, owned solely by the caller through the base type.
 */
#include "activities/airshow/AirShowProblemGenerator.h"

#include "activities/airshow/AirShowProblem.h"

std::unique_ptr<CProblem> AirShowProblemGenerator::NewProblem() {
    return std::make_unique<AirShowProblem>();
}
