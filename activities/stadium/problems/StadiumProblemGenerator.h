#pragma once
// StadiumProblemGenerator: makes the Stadium problems of the problem manager.

#include "activities/services/problems/CProblemGenerator.h"

class StadiumProblemGenerator : public CProblemGenerator {
public:
    StadiumProblemGenerator() = default;
    ~StadiumProblemGenerator() override = default;

    std::unique_ptr<CProblem> NewProblem() override;
};
