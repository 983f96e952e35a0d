#pragma once
// What the Stadium's action queue asks of its owner: to carry one entry out.

#include "activities/stadium/run/SPaneAction.h"

class MStadiumActionRunner {
public:
    virtual ~MStadiumActionRunner() = default;

    // Carries out one entry; true when the next follows at once.
    virtual bool CarryOut(const SPaneAction &action) = 0;
};
