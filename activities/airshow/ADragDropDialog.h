#pragma once
// ADragDropDialog: a sliding Air Show dialog whose rows the child drags (the schedule and the
// flight logs): it adds the pick-up and drop sounds and the drag cursor. The derived dialogs
// keep the slot of the row being dragged in the dragged slot.

#include "activities/airshow/ASlidingDialog.h"
#include "activities/airshow/AirShowConstants.h"
#include "framework/display/XCursorSaver.h"

#include <memory>

class ADragDropDialog : public ASlidingDialog {
public:
    static constexpr uint32_t kDragCursor = 1104;

    // Without a media record the dialog plays no sounds at all. The record is not owned.
    ADragDropDialog(int32_t faceSpriteId, FarwindPane *owner, const XRect &home, int32_t order,
                    int32_t direction, int16_t step, const AMediaIds *mediaIds);
    ~ADragDropDialog() override;

    virtual void PickUp();
    virtual void Drop();
    // The drag cursor cell is made at the first pick-up and serves every later one.
    void SetDragCursor();
    void SetArrowCursor();

    const XCursorID *GetDragCursorCell() const { return dragCursor_.get(); }
    const AMediaIds *GetMediaIds() const { return mediaIds_; }
    int32_t GetDraggedSlot() const { return draggedSlot_; }
    void SetDraggedSlot(int32_t slot) { draggedSlot_ = slot; }

private:
    int32_t draggedSlot_ = 0;
    std::unique_ptr<XCursorID> dragCursor_;
    const AMediaIds *mediaIds_;
};
