#pragma once
// MDragTarget: what a drop target mixes in (see MDragSource.h for the whole drag). Being made
// appends the target to the program-wide list of targets; being destroyed takes it out, so no
// later drag sees it, and a drag under way forgets it.

#include "framework/core/XRect.h"

#include <cstdint>
#include <vector>

class XDragData;
struct XEvent;

class MDragTarget {
public:
    MDragTarget();
    virtual ~MDragTarget();
    MDragTarget(const MDragTarget &) = delete;
    MDragTarget &operator=(const MDragTarget &) = delete;

    virtual void Drop(XDragData &data);
    // Calls HiliteChanged only when the highlight changes.
    virtual void SetHilite(XDragData &data, int32_t hilite);
    virtual int32_t AcceptsDrag(XDragData &data);
    virtual void DoDrop(XDragData &data) = 0;
    // The drop area, in the coordinates of the drag's pane.
    virtual void GetDropRect(XRect &rect, XDragData &data) = 0;
    virtual void HiliteChanged(XDragData &data, int32_t hilite) = 0;

    bool IsHilited() const { return fHilited != 0; }

    // The registered targets, oldest first.
    static const std::vector<MDragTarget *> &GetTargets();

protected:
    int32_t fHilited = 0;
};

// The first registered target that accepts the data and whose drop rectangle holds the event's
// point (right and bottom edges outside); none when there is none.
MDragTarget *FindDropTarget(const XEvent &event, XDragData &data);
