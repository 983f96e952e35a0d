#pragma once
// AirGameFlightLog: what the engine asks of the open flight log while a show plays.

#include <cstdint>

class AirGameFlightLog {
public:
    virtual ~AirGameFlightLog() = default;

    // Row k under the pointer; row 0 sits above the first row.
    virtual void SetPointerRow(int32_t row) = 0;
    virtual void ResetPointer() = 0;
    // Marks the row under the pointer with a command status (3: a plane ran dry).
    virtual void SetCurrentRowMarker(int32_t mark) = 0;
    virtual void LockEditing() = 0;
};
