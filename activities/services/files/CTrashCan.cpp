/*
 * Keeps dropped works in a list, newest at the back, and offers the newest to be dragged out
 * again. A drop copies the entry and rectangle of each item it can resolve into the list; a press
 * puts the index of the last entry into the drag data, and GetDraggedEntry turns that index back
 * into the work. The list also decides the resting frame, so it is changed before the frame is
 * set.
 */
#include "activities/services/files/CTrashCan.h"

#include "activities/services/files/CTrashTracker.h"
#include "framework/controls/XImageGroup.h"
#include "framework/core/XEvent.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XDragData.h"

CTrashCan::CTrashCan(XAnimationLayer *layer, XCmdTarget *commandTarget, int32_t spriteId,
                     int32_t dragOutSound, int32_t dropSound)
    : XAnimation(layer), images_(std::make_unique<XImageGroup>(kFrameCount, spriteId)),
      commandTarget_(commandTarget), dragOutSound_(dragOutSound), dropSound_(dropSound) {}

CTrashCan::~CTrashCan() = default;

void CTrashCan::SetFrame(int32_t frame) {
    frame_ = frame;
    Invalidate(true);
}

void CTrashCan::Draw(XDrawer &drawer, const XRect &clip) {
    images_->DrawFrame(frame_, drawer, position_, &clip, 1);
}

void CTrashCan::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, images_->GetSize());
}

// The rectangle is tested first, so the image is asked only about points inside it. Its
// transparent pixels are those of the frame now shown.
bool CTrashCan::HitTest(const XPoint &point) {
    return GetBoundsRect().Contains(point) && !images_->IsTransparentAt(frame_, point - position_);
}

// The press is taken even when no drag starts. The check for an empty list matters beyond the
// sound: FillDragData reads the last entry without testing for one.
bool CTrashCan::HandleMouseDown(const XEvent &event) {
    if (event.GetClickCount() == 1 && !trashed_.empty()) {
        if (dragOutSound_ != 0) {
            sound_.Play(dragOutSound_);
        }
        StartDrag(event, GetLayer(), 0);
    }
    return true;
}

int32_t CTrashCan::AcceptsDrag(XDragData &data) {
    return data.GetSource() != static_cast<MDragSource *>(this) && CarriesOnlyThumbnails(data) ? 1
                                                                                               : 0;
}

void CTrashCan::DoDrop(XDragData &data) {
    for (int32_t i = 0; i < data.GetItemCount(); ++i) {
        const int32_t ref = data.GetItemRef(i);
        if (const SFileInfo *entry = GetItemEntry(data, ref)) {
            trashed_.push_back({*entry, data.GetItemRect(ref)});
        }
    }
    SetFrame(RestingFrame());
    if (dropSound_ != 0) {
        sound_.Play(dropSound_);
    }
    // Posted once per drop, however many works it brought, and after the list and frame are up to
    // date.
    PostCommand(commandTarget_, kTrashedCommand);
}

void CTrashCan::GetDropRect(XRect &rect, XDragData &) {
    rect = GetBoundsRect();
}

void CTrashCan::HiliteChanged(XDragData &, int32_t hilite) {
    // The step is relative: 0 goes to 1 or 2 to 3, and the call without hilite steps back. Two
    // calls of the same kind in a row would leave that pair.
    SetFrame(frame_ + (hilite != 0 ? 1 : -1));
}

void CTrashCan::StartDrag(const XEvent &mouseDown, XAnimationLayer *layer, int32_t hideCursor) {
    MDragSource::StartDrag(mouseDown, layer, hideCursor);
    SetFrame(0);
}

void CTrashCan::FillDragData(XDragData &data, const XEvent &mouseDown) {
    const STrashedFile &last = trashed_.back();
    const XPoint where = mouseDown.GetWhere();
    // Centres the picture on the pointer: one 64 wide, pressed at x 100, gets its left edge at 68.
    const XPoint topLeft(where.x - last.rect.Width() / 2, where.y - last.rect.Height() / 2);
    AddThumbnailFlavor(data, 0, static_cast<int32_t>(trashed_.size()) - 1);
    data.SetItemBounds(0, XRect(topLeft, XSize(last.rect.Width(), last.rect.Height())));
    if (last.info.thumbnail != nullptr) {
        data.SetItemPixMap(0, last.info.thumbnail.get(), topLeft, 1);
    }
}

void CTrashCan::DoDragFinished(XDragData &data) {
    MDragTarget *target = data.GetDropTarget();
    // A null target means the drag was refused. The entry never left the list, so nothing needs
    // putting back then.
    if (target != nullptr && target != static_cast<MDragTarget *>(this) && !trashed_.empty()) {
        trashed_.pop_back(); // the table has it now
    }
    SetFrame(RestingFrame());
}

XDragTracker *CTrashCan::MakeDragTracker(const XDragData &data, XAnimationLayer *layer,
                                         int32_t hideCursor) {
    return new CTrashTracker(GetBoundsRect(), data, layer, hideCursor);
}

const SFileInfo *CTrashCan::GetDraggedEntry(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(trashed_.size())) {
        return nullptr;
    }
    // Points into the list itself, so it holds only until a work is added or removed.
    return &trashed_[static_cast<size_t>(index)].info;
}
