/*
 * Checks that every direction of a cell's neighbourhood was filled in, -1 meaning unset, and
 * throws if not.
 */
#include "activities/stadium/Neighborhood.h"

#include "platform/Exceptions.h"

void Neighborhood::ThrowBadDirection() {
    throw CException("A Stadium neighbour direction must be 0 to 7.");
}

bool Neighborhood::IsComplete() {
    if (column_ == -1 || row_ == -1) {
        return false;
    }
    for (int32_t d = 0; d < kDirections; ++d) {
        if (kinds_[d] == -1) {
            return false;
        }
        // Only an occupied neighbour needs a machine.
        if (kinds_[d] == kOccupied && machines_[d] == -1) {
            return false;
        }
        // A neighbour off the grid has no position, so -1 passes there.
        if (kinds_[d] != kOffGrid && (columns_[d] == -1 || rows_[d] == -1)) {
            return false;
        }
    }
    // The check also records its success.
    complete_ = 1;
    return true;
}

void Neighborhood::Validate() {
    if (!IsComplete()) {
        throw CException("A Stadium cell's neighbourhood was not filled in completely.");
    }
    complete_ = 1;
}
