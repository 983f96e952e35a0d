#pragma once
// GroundLevel: the ground, where any number of planes may stand.

#include "activities/airshow/engine/Level.h"

class GroundLevel : public Level {
public:
    bool IsFull() const override { return false; }
};
