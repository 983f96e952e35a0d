#pragma once
// FlightClearance: only one plane at a time may start a manoeuvre. A waiting plane asks for the
// clearance on every go event and holds it until a motion code of its animation frees it.

#include <cstdint>

class APlaneEngine;

class FlightClearance {
public:
    static constexpr int32_t kFree = 7;
    // The request kind that gives the clearance back; 0-7 ask for it.
    static constexpr int32_t kGiveBack = 8;
    // The holder reported when nobody holds it.
    static constexpr int32_t kNobody = 6;

    explicit FlightClearance(APlaneEngine *engine) : engine_(engine) {}

    // Kind 8: a holding plane gives it back; true when it is free afterwards. Kinds 0-7: true
    // when the plane gets it (reported as event 5), false while another plane holds it.
    bool Request(int32_t kind, int32_t plane);
    // Codes 1, 3, 7, 10, 14 and 16 free it with a report; 5 and 13 free it silently.
    void MotionDone(int32_t code);
    void Reset() { holder_ = kFree; }

    int32_t GetHolder() const { return holder_; }
    bool IsFree() const { return holder_ == kFree; }

private:
    APlaneEngine *engine_;
    int32_t holder_ = kFree;
};
