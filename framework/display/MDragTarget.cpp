/*
 * Keeps the list of live drop targets and searches it for the one under the mouse. Constructors
 * and destructors maintain the list, and FindDropTarget asks the candidates in turn, first whether
 * they accept the data and then for their rectangle. Drop and SetHilite pass on to the target's
 * own hooks.
 */
#include "framework/display/MDragTarget.h"

#include "framework/core/XEvent.h"
#include "framework/display/XDragTracker.h"

#include <algorithm>

namespace {

std::vector<MDragTarget *> &Targets() {
    static std::vector<MDragTarget *> targets;
    return targets;
}

} // namespace

MDragTarget::MDragTarget() {
    Targets().push_back(this);
}

MDragTarget::~MDragTarget() {
    std::vector<MDragTarget *> &targets = Targets();
    // From the tail: targets made last usually go first.
    auto it = std::find(targets.rbegin(), targets.rend(), this);
    if (it != targets.rend()) {
        // A reverse iterator's base lies one element further on, so stepping first makes it point
        // at the found target.
        targets.erase(std::next(it).base());
    }
    XDragTracker::ForgetTarget(this);
}

void MDragTarget::Drop(XDragData &data) {
    DoDrop(data);
}

void MDragTarget::SetHilite(XDragData &data, int32_t hilite) {
    if (hilite != fHilited) {
        // During this call IsHilited still gives the old state.
        HiliteChanged(data, hilite);
        fHilited = hilite;
    }
}

int32_t MDragTarget::AcceptsDrag(XDragData &) {
    return 1;
}

const std::vector<MDragTarget *> &MDragTarget::GetTargets() {
    return Targets();
}

MDragTarget *FindDropTarget(const XEvent &event, XDragData &data) {
    // A target may add or remove targets while it is asked; walk a snapshot of the live ones.
    const std::vector<MDragTarget *> snapshot = Targets();
    const XPoint where = event.GetWhere();
    for (MDragTarget *target : snapshot) {
        const std::vector<MDragTarget *> &live = Targets();
        // Only the pointer is compared, since the target may already be destroyed.
        if (std::find(live.begin(), live.end(), target) == live.end()) {
            continue;
        }
        if (target->AcceptsDrag(data) == 0) {
            continue;
        }
        XRect rect;
        target->GetDropRect(rect, data);
        if (rect.Contains(where)) {
            return target;
        }
    }
    return nullptr;
}
