#pragma once
// AirShowProblemGenerator: makes the Air Show's problems for the problem manager.

#include "activities/services/problems/CProblemGenerator.h"

class AirShowProblemGenerator : public CProblemGenerator {
public:
    // An empty AirShowProblem.
    std::unique_ptr<CProblem> NewProblem() override;
};
