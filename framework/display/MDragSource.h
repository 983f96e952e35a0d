#pragma once
// Drag and drop inside one window.
//
// A drag source (MDragSource, mixed into an animation such as a thumbnail) packs what is dragged
// into an XDragData when a press on it becomes a drag; a drag tracker (XDragTracker) then moves
// pictures of the items with the mouse above everything else on an animation layer. Drop
// targets (MDragTarget) register themselves in one program-wide list when made; the first one,
// in registration order, that accepts the data and whose drop rectangle holds the mouse is the
// target under the mouse and is highlighted. The release drops the data on it; with no target,
// the pictures glide back to the press point and the source learns that nothing took them.

#include <cstdint>

class XAnimationLayer;
class XDragData;
class XDragTracker;
struct XEvent;

// Whether a press on a source becomes a drag; always.
bool XShouldStartDrag(const XEvent &event);

class MDragSource {
public:
    MDragSource() = default;
    virtual ~MDragSource();
    MDragSource(const MDragSource &) = delete;
    MDragSource &operator=(const MDragSource &) = delete;

    // Called from the source's press handling: fills a data and makes the tracker that runs the
    // drag from this press to the release (the pane that dispatched the press begins it). The
    // layer carries the drag pictures; its pane is the drag's pane, whose coordinates the data
    // uses. With hideCursor the system cursor is hidden while dragging.
    virtual void StartDrag(const XEvent &mouseDown, XAnimationLayer *layer, int32_t hideCursor);
    // The drag has ended; the data says whether and where it was dropped.
    virtual void DragFinished(XDragData &data);
    // The source puts its items and flavors into the data.
    virtual void FillDragData(XDragData &data, const XEvent &mouseDown) = 0;
    virtual void DoDragFinished(XDragData &data);
    // A source may run the drag with a tracker of its own kind.
    virtual XDragTracker *MakeDragTracker(const XDragData &data, XAnimationLayer *layer,
                                          int32_t hideCursor);
};
