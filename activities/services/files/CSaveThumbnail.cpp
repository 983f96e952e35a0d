/*
 * Draws the work being saved and is the source of a drag with a single item. A press sets
 * dragging_ and starts the drag, FillDragData supplies the entry and its picture, and
 * DoDragFinished settles both flags. Draw chooses between picture and grey from these flags alone,
 * so each change of them is followed by Invalidate.
 */
#include "activities/services/files/CSaveThumbnail.h"

#include "framework/core/XEvent.h"
#include "framework/display/XDragData.h"
#include "framework/media/XDrawer.h"

namespace {

const XRGBColor kPlacedGrey(197, 197, 197);

} // namespace

CSaveThumbnail::CSaveThumbnail(const SFileInfo &work, XAnimationLayer *layer, int32_t grabSound)
    : XPixMapAnimation(work.thumbnail.get(), false, layer), work_(work), grabSound_(grabSound) {}

CSaveThumbnail::~CSaveThumbnail() = default;

void CSaveThumbnail::Draw(XDrawer &drawer, const XRect &clip) {
    const XRect bounds = GetBoundsRect();
    if (placed_ || dragging_) {
        drawer.FillRect(bounds, kPlacedGrey);
    } else {
        XPixMapAnimation::Draw(drawer, clip);
    }
    drawer.FrameRect(bounds, XRGBColor(0, 0, 0));
}

bool CSaveThumbnail::HandleMouseDown(const XEvent &event) {
    if (event.GetClickCount() != 1 || placed_ || work_.thumbnail == nullptr) {
        return true;
    }
    if (grabSound_ != 0) {
        sound_.Play(grabSound_);
    }
    // Set before StartDrag, so that the place is already marked as empty when the drag begins.
    dragging_ = true;
    Invalidate(true);
    StartDrag(event, GetLayer(), 0);
    return true;
}

void CSaveThumbnail::FillDragData(XDragData &data, const XEvent &) {
    AddThumbnailFlavor(data, 0, 0);
    data.SetItemPixMap(0, work_.thumbnail.get(), GetBoundsRect().TopLeft(), 1);
}

void CSaveThumbnail::DoDragFinished(XDragData &data) {
    // Without a drop target placed_ stays false, so the picture returns and can be dragged again.
    if (data.GetDropTarget() != nullptr) {
        placed_ = true;
    }
    dragging_ = false;
    Invalidate(true);
}

const SFileInfo *CSaveThumbnail::GetDraggedEntry(int32_t index) const {
    return index == 0 ? &work_ : nullptr;
}
