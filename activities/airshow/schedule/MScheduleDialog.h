#pragma once
// MScheduleDialog: what a schedule row asks of the dialog it stands in while the child drags it:
// its layer, the rows' count and how many are locked, and the dialog's part of picking up, moving
// and dropping a row at a height.

#include <cstdint>

class XAnimationLayer;

class MScheduleDialog {
public:
    virtual ~MScheduleDialog() = default;

    // The layer the rows draw in: the dialog's.
    virtual XAnimationLayer *GetRowLayer() const = 0;
    virtual int32_t GetRowCount() const = 0;
    virtual int32_t GetLockedCount() const = 0;
    virtual void PickUp(int32_t top) = 0;
    virtual void MoveDraggedRow(int32_t top) = 0;
    virtual void Drop(int32_t top) = 0;
};
