/*
 * Stores a command's planes as one flag per plane beside its kind, arguments and status; the range
 * checks keep a bad plane number from indexing outside the array.
 */
#include "activities/airshow/engine/AGameCommand.h"

#include <algorithm>

AGameCommand::AGameCommand(uint32_t kind, uint16_t arg, uint16_t arg2)
    : kind_(kind), arg_(arg), arg2_(arg2) {}

bool AGameCommand::IsPlane(int32_t plane) const {
    return plane >= 0 && plane < kPlaneCount && planes_[static_cast<size_t>(plane)] != 0;
}

bool AGameCommand::AnyPlane() const {
    return std::any_of(planes_.begin(), planes_.end(), [](int32_t flag) { return flag != 0; });
}

void AGameCommand::AddPlane(int32_t plane) {
    if (plane >= 0 && plane < kPlaneCount) {
        planes_[static_cast<size_t>(plane)] = 1;
    }
}

// The status counts too, so a flown command differs from an otherwise equal one not yet flown.
bool AGameCommand::operator==(const AGameCommand &other) const {
    return planes_ == other.planes_ && kind_ == other.kind_ && arg_ == other.arg_ &&
           arg2_ == other.arg2_ && status_ == other.status_;
}
