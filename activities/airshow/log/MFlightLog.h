#pragma once
// MFlightLog: what the rows, trays and palette tiles of a flight log ask of the log they stand
// in: its layer and place, the state they share (ALogShared), and its part in row drags and tile
// drags.

#include "framework/core/XEvent.h"
#include "framework/core/XPoint.h"

#include <cstdint>

class ALogShared;
class XAnimationLayer;

class MFlightLog {
public:
    static constexpr int32_t kTilePickedUpSound = 600178;

    virtual ~MFlightLog() = default;

    virtual XAnimationLayer *GetLogLayer() const = 0;
    virtual int32_t GetLeft() const = 0;
    virtual ALogShared &GetShared() = 0;

    virtual void PickUp(int32_t top) = 0;
    virtual void MoveDraggedRow(int32_t top) = 0;
    virtual void Drop(int32_t top) = 0;
    virtual void PlaySoundIfSet(int32_t id) = 0;
    virtual void SetDragCursor() = 0;
    virtual void TakeTileFromRow(const XEvent &event, int32_t code, const XPoint &at) = 0;
    virtual void DropTile(const XEvent &event, int32_t code) = 0;
};
