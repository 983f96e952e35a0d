/*
 * Starts a drag in three steps: StartDrag builds the data, lets the source fill it, then hands it
 * to MakeDragTracker. The end comes back through DragFinished, which passes it to the overridable
 * DoDragFinished.
 */
#include "framework/display/MDragSource.h"

#include "framework/display/XDragData.h"
#include "framework/display/XDragTracker.h"

bool XShouldStartDrag(const XEvent &) {
    return true;
}

MDragSource::~MDragSource() = default;

void MDragSource::StartDrag(const XEvent &mouseDown, XAnimationLayer *layer, int32_t hideCursor) {
    XDragData data(this, mouseDown);
    // Filled before the tracker copies it; later additions here would not reach the drag.
    FillDragData(data, mouseDown);
    // Made, the tracker is current and keeps its own copy of the data.
    MakeDragTracker(data, layer, hideCursor);
}

void MDragSource::DragFinished(XDragData &data) {
    DoDragFinished(data);
}

void MDragSource::DoDragFinished(XDragData &) {}

XDragTracker *MDragSource::MakeDragTracker(const XDragData &data, XAnimationLayer *layer,
                                           int32_t hideCursor) {
    return new XDragTracker(data, layer, hideCursor);
}
