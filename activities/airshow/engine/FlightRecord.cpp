/*
 * Stores what one command did, plane by plane, in fixed arrays. Each accessor checks the plane
 * number before indexing, so a wrong number reads as false or kUnset and writes nothing.
 */
#include "activities/airshow/engine/FlightRecord.h"

FlightRecord::FlightRecord() {
    // Zero would be a real task index and the ground level, so both arrays need -1 to mean not
    // given.
    task_.fill(kUnset);
    level_.fill(kUnset);
}

bool FlightRecord::IsTakingPart(int32_t plane) const {
    return IsValid(plane) && takingPart_[static_cast<size_t>(plane)] != 0;
}

void FlightRecord::SetTakingPart(int32_t plane, bool takingPart) {
    if (IsValid(plane)) {
        takingPart_[static_cast<size_t>(plane)] = takingPart ? 1 : 0;
    }
}

bool FlightRecord::IsDone(int32_t plane) const {
    return IsValid(plane) && done_[static_cast<size_t>(plane)] != 0;
}

void FlightRecord::SetDone(int32_t plane, bool done) {
    if (IsValid(plane)) {
        done_[static_cast<size_t>(plane)] = done ? 1 : 0;
    }
}

int32_t FlightRecord::GetTask(int32_t plane) const {
    return IsValid(plane) ? task_[static_cast<size_t>(plane)] : kUnset;
}

void FlightRecord::SetTask(int32_t plane, int32_t task) {
    if (IsValid(plane)) {
        task_[static_cast<size_t>(plane)] = task;
    }
}

int32_t FlightRecord::GetLevel(int32_t plane) const {
    return IsValid(plane) ? level_[static_cast<size_t>(plane)] : kUnset;
}

void FlightRecord::SetLevel(int32_t plane, int32_t level) {
    if (IsValid(plane)) {
        level_[static_cast<size_t>(plane)] = level;
    }
}

bool FlightRecord::AllGiven() const {
    for (int32_t plane = 0; plane < kPlaneCount; ++plane) {
        // With planes 1 and 4 taking part and only plane 1 given a task, plane 4 still has -1 and
        // the answer is false. With no plane taking part it is true.
        if (IsTakingPart(plane) && GetTask(plane) == kUnset) {
            return false;
        }
    }
    return true;
}
