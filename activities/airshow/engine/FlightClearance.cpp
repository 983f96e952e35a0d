/*
 * Keeps a single holder for the manoeuvre clearance: Request hands it out or takes it back,
 * MotionDone frees it whoever holds it, and the engine hears of changes as plane events.
 */
#include "activities/airshow/engine/FlightClearance.h"

#include "activities/airshow/engine/APlaneEngine.h"

namespace {

// The clearance's report travels as a plane event with 8 in the plane's place.
constexpr int32_t kClearanceEvent = 5;
constexpr int32_t kClearanceSource = 8;

} // namespace

bool FlightClearance::Request(int32_t kind, int32_t plane) {
    if (kind == kGiveBack) {
        // A plane that is not the holder cannot free it, and giving back sends no report.
        if (holder_ == plane) {
            holder_ = kFree;
        }
        return IsFree();
    }
    if (!IsFree()) {
        return false;
    }
    holder_ = plane;
    engine_->ReportPlaneEvent(kClearanceEvent, kClearanceSource, plane, 0);
    return true;
}

void FlightClearance::MotionDone(int32_t code) {
    switch (code) {
    case 1:
    case 3:
    case 7:
    case 10:
    case 14:
    case 16:
        holder_ = kFree;
        // The report says 6 for nobody, while holder_ itself stores 7 for free.
        engine_->ReportPlaneEvent(kClearanceEvent, kClearanceSource, kNobody, 0);
        break;
    case 5:
    case 13:
        holder_ = kFree;
        break;
    default:
        break;
    }
}
