/*
 * Turns mouse drags into changes of a text box. One tracker passes each event to the selection and
 * then refreshes the caret; the other moves the box so that the grabbed point stays under the
 * mouse. Its begin and end must pair up, since hiding the mouse and lifting the box are undone at
 * the end.
 */
#include "text/CTextBoxTrackers.h"

#include "framework/core/XEvent.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "text/CTextBox.h"
#include "text/CTextSelection.h"

namespace {

XLayerPane *PaneOf(CTextBox *box) {
    XAnimationLayer *layer = box != nullptr ? box->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

CTextSelectionTracker::CTextSelectionTracker(const XEvent &press, CTextSelection *selection,
                                             CTextBox *box)
    : XTracker(PaneOf(box), false), selection_(selection), box_(box),
      grabOffset_(press.GetWhere() - box->GetBoxBounds().TopLeft()) {
    // The old highlight goes at the press, before TrackBegin starts the new selection.
    selection_->ClearHighlight(false);
}

void CTextSelectionTracker::TrackBegin(const XEvent &event) {
    selection_->TrackTo(event);
    selection_->UpdateCaretVisibility();
}

void CTextSelectionTracker::TrackMove(const XEvent &event) {
    selection_->TrackTo(event);
    selection_->UpdateCaretVisibility();
}

void CTextSelectionTracker::TrackEnd(const XEvent &) {
    selection_->UpdateCaretVisibility();
}

CTextBoxTracker::CTextBoxTracker(CTextBox *box, const XEvent &press, int32_t raise, int32_t lift)
    : CTextSpriteTracker(press, box, true), box_(box), raise_(raise), lift_(lift) {}

void CTextBoxTracker::TrackBegin(const XEvent &event) {
    HideMouse();
    if (lift_ != 0) {
        Lift();
    }
    if (raise_ != 0) {
        box_->RaiseToFront();
    }
    TrackMove(event);
}

void CTextBoxTracker::TrackMove(const XEvent &event) {
    XPoint point = event.GetWhere() - GetGrabOffset();
    // Clamped before the move, so the box never jumps to the unclamped place. An event at 50 with
    // a grab offset of 10 asks for 40.
    ClampPoint(point);
    box_->MoveTo(point);
}

void CTextBoxTracker::TrackEnd(const XEvent &) {
    if (lift_ != 0) {
        Drop();
    }
    ShowMouse();
}
