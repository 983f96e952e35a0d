#pragma once
// APlaneEngine: what a plane's state machine and the flight clearance ask of the engine that
// owns them: the fuel rule, reports for the pane, the clearance, the level lists and the end of
// a plane's part in a live command.

#include <cstdint>

class APlaneState;

class APlaneEngine {
public:
    virtual ~APlaneEngine() = default;

    virtual bool IsFuelUnlimited() const = 0;
    // A plane's (or the clearance's) report, handed on to the pane.
    virtual void ReportPlaneEvent(int32_t event, int32_t plane, int32_t a, int32_t b) = 0;
    virtual bool RequestClearance(int32_t kind, int32_t plane) = 0;
    // Takes the plane off the list of level `from` and onto that of level `to` (either may be
    // out of 0-3: no list).
    virtual void MovePlaneBetweenLevels(APlaneState *plane, int32_t from, int32_t to) = 0;
    // Marks the plane's part of the oldest live command it still flies as finished.
    virtual void PlaneDone(int32_t plane) = 0;
};
