/*
 * Moves the drag pictures with the mouse and keeps the data's position, the highlighted target and
 * the cursor in step with them. fData holds the last position, which MoveTo turns into an offset
 * for the pictures, so the moves, the release and the glide back all go through it. A list of live
 * trackers lets ForgetTarget clear a dying target from each of them.
 */
#include "framework/display/XDragTracker.h"

#include "framework/display/MDragSource.h"
#include "framework/display/MDragTarget.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XProcessorClass.h"
#include "framework/display/ZRectAnimation.h"
#include "framework/display/ZTranslucentPixMapAnimation.h"
#include "platform/Clock.h"
#include "platform/Host.h"

#include <algorithm>

namespace {

// The drags under way; one at a time in practice, as there is one mouse.
std::vector<XDragTracker *> &LiveDrags() {
    static std::vector<XDragTracker *> drags;
    return drags;
}

XBasicPane *PaneOf(XAnimationLayer *layer) {
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

XDragTracker::XDragTracker(const XDragData &data, XAnimationLayer *layer, int32_t hideCursor)
    : XTracker(PaneOf(layer), false), fHideCursor(hideCursor), fData(data), fLayer(layer) {
    LiveDrags().push_back(this);
}

XDragTracker::~XDragTracker() {
    // Leaving the list first means ForgetTarget cannot reach a tracker that is being torn down.
    std::vector<XDragTracker *> &drags = LiveDrags();
    drags.erase(std::remove(drags.begin(), drags.end(), this), drags.end());
    if (cursorHidden_) {
        XShowCursor(); // a drag cut short before its release still gives the cursor back
    }
    // Each picture leaves fImages before it is deleted, so the list never holds a dead pointer.
    while (!fImages.empty()) {
        XAnimation *image = fImages.back();
        fImages.pop_back();
        delete image;
    }
}

// Clears the pointer without calling SetHilite, since the target is going away; the next TrackMove
// looks for a target afresh.
void XDragTracker::ForgetTarget(MDragTarget *target) {
    for (XDragTracker *drag : LiveDrags()) {
        if (drag->fTarget == target) {
            drag->fTarget = nullptr;
        }
    }
}

// Without a layer there are no pictures, but the drag still runs and the cursor is still hidden
// when asked.
void XDragTracker::TrackBegin(const XEvent &) {
    if (fLayer != nullptr) {
        for (int32_t i = 0; i < fData.GetItemCount(); ++i) {
            const int32_t ref = fData.GetItemRef(i);
            const XRect r = fData.GetItemRect(ref);
            XPixelMap *map = fData.GetItemPixMap(ref);
            XAnimation *image = nullptr;
            if (map == nullptr) {
                image = new ZRectAnimation(XPoint(r.Width(), r.Height()), fLayer);
            } else if (IsPentiumProcessor()) {
                image = new ZTranslucentPixMapAnimation(map, false, fLayer);
            } else {
                image = new XPixMapAnimation(map, false, fLayer);
            }
            fImages.push_back(image);
            // The tracker owns its pictures, and they take no presses.
            image->SetAttached(false);
            image->SetOrder(kDragOrder);
            image->MoveTo(r.TopLeft());
        }
    }
    if (fHideCursor != 0) {
        XHideCursor();
        cursorHidden_ = true;
    }
}

// Shifts the pictures by the step since the last position, so each keeps its place relative to the
// mouse: from (100, 50) to (103, 48) they move by (3, -2). The offset has to be taken before
// SetWhere replaces the old position.
void XDragTracker::MoveTo(const XPoint &where) {
    const XPoint d = where - fData.GetWhere();
    for (XAnimation *image : fImages) {
        image->OffsetBy(d.x, d.y);
    }
    fData.SetWhere(where);
}

void XDragTracker::TrackMove(const XEvent &event) {
    MoveTo(event.GetWhere());
    // MoveTo has already run, so the data passed to the target search holds the new position.
    MDragTarget *target = FindDropTarget(event, fData);
    if (target != fTarget) {
        if (fTarget != nullptr) {
            fTarget->SetHilite(fData, 0);
        }
        fTarget = target;
    }
    if (fTarget != nullptr) {
        // Called on every move, even when the target has not changed, so a target can follow the
        // position within itself.
        fTarget->SetHilite(fData, 1);
    }
}

void XDragTracker::TrackEnd(const XEvent &event) {
    // The target is the one the last TrackMove found; the release does not search again. Recording
    // it first lets Drop and DragFinished read the outcome from the data.
    fData.SetDropResult(fTarget);
    MoveTo(event.GetWhere());
    if (fTarget != nullptr) {
        MDragTarget *target = fTarget;
        target->SetHilite(fData, 0);
        target->Drop(fData);
    }
    // Asks the data, not fTarget: a target destroyed during its Drop clears fTarget through
    // ForgetTarget, yet the drop was taken and must not glide back.
    if (fData.GetDropTarget() == nullptr) {
        ZoomBack();
    }
    if (MDragSource *source = fData.GetSource()) {
        source->DragFinished(fData);
    }
    if (cursorHidden_) {
        XShowCursor();
        // Cleared so that the destructor does not show the cursor a second time.
        cursorHidden_ = false;
    }
}

void XDragTracker::ZoomBack() {
    // The start is copied because MoveTo changes the data's position with each frame.
    const XPoint s = fData.GetWhere();
    const XPoint e = fData.GetMouseDown().GetWhere();
    XBasicPane *pane = GetPane();
    auto frame = [&](const XPoint &p) {
        MoveTo(p);
        if (pane != nullptr) {
            pane->Update();
        }
    };
    const uint32_t t0 = platform::TickCount();
    uint32_t elapsed = 0;
    while (elapsed <= kZoomBackMs) {
        // The fraction of the way home, at most 1 because of the loop's test. Going from x = 200
        // to x = 100, at 111 ms it is a third: the shift of -33.3 is cut to -33 and the pictures
        // stand at 167.
        const double f = static_cast<double>(elapsed) / kZoomBackMs;
        frame(XPoint(s.x + static_cast<int32_t>((e.x - s.x) * f),
                     s.y + static_cast<int32_t>((e.y - s.y) * f)));
        platform::WaitMs(kZoomFrameMs);
        elapsed = platform::TickCount() - t0; // unsigned: right across the clock's wrap
    }
    // The frames rarely fall on the end itself; the glide always finishes at the press point.
    if (fData.GetWhere() != e) {
        frame(e);
    }
}
