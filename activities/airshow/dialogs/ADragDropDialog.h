#pragma once
// ADragDropDialog: a sliding Air Show dialog whose rows the child drags (the schedule and the
// flight logs): it adds the pick-up and drop sounds and the drag cursor. The derived dialogs
// keep the slot of the row being dragged in the dragged slot.

#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/dialogs/ASlidingDialog.h"
#include "framework/display/XCursorSaver.h"

#include <algorithm>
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

    // The top of the row slot nearest to a dragged row's top y, for `count` slots 21 pixels
    // apart from `first`; negative when y lies more than `below` under the first slot.
    static int32_t SnappedSlotTop(int32_t y, int32_t first, int32_t count, int32_t below);
    // The dragged row, at array place `from`, goes to place `to`: the rows between move one
    // slot towards the place it left.
    template <typename Row>
    static void ShiftRows(std::unique_ptr<Row> *rows, int32_t from, int32_t to) {
        if (from < to) {
            for (int32_t i = from + 1; i <= to; ++i) {
                rows[i]->MoveToSlot(i - 1);
            }
            std::rotate(rows + from, rows + from + 1, rows + to + 1);
        } else if (to < from) {
            for (int32_t i = to; i < from; ++i) {
                rows[i]->MoveToSlot(i + 1);
            }
            std::rotate(rows + to, rows + from, rows + from + 1);
        }
    }

    const XCursorID *GetDragCursorCell() const { return dragCursor_.get(); }
    const AMediaIds *GetMediaIds() const { return mediaIds_; }
    int32_t GetDraggedSlot() const { return draggedSlot_; }
    void SetDraggedSlot(int32_t slot) { draggedSlot_ = slot; }

private:
    int32_t draggedSlot_ = 0;
    std::unique_ptr<XCursorID> dragCursor_;
    const AMediaIds *mediaIds_;
};
