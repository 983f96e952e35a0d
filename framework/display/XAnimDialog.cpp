/*
 * Runs a dialog as one animation whose overrides pass visibility, scale, movement, order and layer
 * on to the controls in fControls, so they follow the face. Control positions are in layer
 * coordinates, not relative to the dialog. Presses reach a control through HandleMouseDown; the OK
 * and cancel commands, which Return and Escape also send, arrive in HandleCommand, which records
 * the result and closes. Close only posts the deletion, so the object outlives that call.
 */
#include "framework/display/XAnimDialog.h"

#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XSpriteRef.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <algorithm>

XAnimDialog::XAnimDialog(int32_t faceSpriteID, XAnimationLayer *layer, XCmdTarget *next,
                         XPoint position, bool modal)
    : XAnimation(nullptr), XCmdTarget(next), fFace(faceSpriteID), fModal(modal ? 1 : 0) {
    // The face's size decides the centring.
    fFace.Preload();
    // Hidden, placed and ordered while layer_ is still null, so none of this reports damage and
    // SetLayer adds the dialog with its final order.
    XAnimDialog::SetVisible(false);
    XLayerPane *pane = layer != nullptr ? layer->GetPane() : nullptr;
    if (next == nullptr && pane != nullptr) {
        SetNextHandler(pane);
    }
    // Here (0, 0) means centre: a 200 x 100 face in an 800 x 600 pane goes to (300, 250).
    if (position == XPoint(0, 0) && pane != nullptr) {
        XRect rect(XPoint(0, 0), GetFaceSize());
        rect.CenterIn(pane->GetLocalBounds());
        position = rect.TopLeft();
    }
    MoveTo(position);
    XAnimDialog::SetOrder(modal ? kModalDialogOrder : kModelessDialogOrder);
    XAnimDialog::SetLayer(layer, true);
}

XAnimDialog::~XAnimDialog() {
    if (fThresholdRaised && layer_ != nullptr) {
        // Deleted while open: the animations below would otherwise stay frozen.
        layer_->SetActiveThreshold(fSavedThreshold);
        fThresholdRaised = false;
    }
    std::vector<XAnimation *> controls;
    controls.swap(fControls);
    for (XAnimation *control : controls) {
        // A control's own destructor asks to be removed; it is no longer in the list.
        delete control;
    }
}

XSize XAnimDialog::GetFaceSize() const {
    const XRect bounds = fFace.GetRef()->GetBounds(XPoint(0, 0), xScale_, yScale_);
    return XSize(bounds.Width(), bounds.Height());
}

void XAnimDialog::Draw(XDrawer &drawer, const XRect &clip) {
    fFace.GetRef()->DrawScaled(position_.x, position_.y, drawer, &clip,
                               static_cast<uint32_t>(fCopyMode), xScale_, yScale_);
}

void XAnimDialog::GetBounds(XRect &bounds) const {
    bounds = fFace.GetRef()->GetBounds(position_, xScale_, yScale_);
}

bool XAnimDialog::HitTest(const XPoint &point) {
    if (visible_ == 0) {
        return false;
    }
    // The face is tested in its own coordinates; controls get the layer point, so one reaching
    // past the face still counts as the dialog.
    const XPoint local = point - position_;
    if (fFace.GetRef()->HitTest(local.x, local.y, xScale_, yScale_) != 0) {
        return true;
    }
    return std::any_of(fControls.begin(), fControls.end(),
                       [&point](XAnimation *control) { return control->HitTest(point); });
}

bool XAnimDialog::HandleMouseDown(const XEvent &event) {
    if (fModal == 0) {
        PostCommand(this, kDialogToFront);
    }
    // The first control hit gets the press and the walk stops, whether it takes it or not; list
    // order runs from the front-most control back.
    for (XAnimation *control : fControls) {
        if (control->HitTest(event.GetWhere())) {
            control->DispatchMouseDown(event);
            break;
        }
    }
    return true;
}

void XAnimDialog::SetVisible(bool visible) {
    XAnimation::SetVisible(visible);
    for (XAnimation *control : fControls) {
        control->SetVisible(visible);
    }
}

void XAnimDialog::SetScale(const XFixed &xScale, const XFixed &yScale) {
    for (XAnimation *control : fControls) {
        control->SetScale(xScale, yScale);
    }
    XAnimation::SetScale(xScale, yScale);
}

// The base MoveTo ends here as well, so the controls follow either call.
void XAnimDialog::OffsetBy(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) {
        return;
    }
    XAnimation::OffsetBy(dx, dy);
    for (XAnimation *control : fControls) {
        control->OffsetBy(dx, dy);
    }
}

// Controls share the dialog's order, which keeps them above a modal threshold of order_ - 1.
// Reordering can disturb the stacking, so OrderChanged comes last.
void XAnimDialog::SetOrder(int32_t order) {
    for (XAnimation *control : fControls) {
        control->SetOrder(order);
    }
    XAnimation::SetOrder(order);
    OrderChanged(nullptr);
}

void XAnimDialog::SetLayer(XAnimationLayer *layer, bool attached) {
    XAnimation::SetLayer(layer, attached);
    for (XAnimation *control : fControls) {
        control->SetLayer(layer, false);
    }
}

void XAnimDialog::OrderChanged(XAnimation *) {
    if (layer_ == nullptr) {
        return;
    }
    // Each control goes directly in front of the dialog and pushes earlier ones forward: adding A
    // then B gives dialog, B, A from the back.
    for (XAnimation *control : fControls) {
        layer_->PlaceInFrontOf(control, this);
    }
}

void XAnimDialog::Open() {
    if (fOpen != 0) {
        return;
    }
    try {
        OnOpen();
        if (layer_ != nullptr) {
            layer_->BringToFront(this);
        }
        OrderChanged(nullptr);
        SetVisible(true);
        XCmdTarget::SwitchTarget(this); // refused unless a subclass takes keys
        if (layer_ != nullptr) {
            fSavedThreshold = layer_->GetActiveThreshold();
            if (fModal != 0) {
                // Set before the call so that Close restores the threshold even if the layer
                // throws. Modal order 2147473647 gives threshold 2147473646, above the modeless
                // 2147463647.
                fThresholdRaised = true;
                layer_->SetActiveThreshold(order_ - 1);
            }
        }
        fOpen = 1;
    } catch (const CException &) {
        // fOpen is still 0 here, so OnClose is skipped while threshold and visibility are put
        // back.
        Close();
        throw;
    }
}

void XAnimDialog::Close() {
    if (fOpen != 0) {
        try {
            OnClose();
        } catch (const CException &) {
            // Closing goes on whatever the subclass met.
        }
    }
    if (fThresholdRaised && layer_ != nullptr) {
        layer_->SetActiveThreshold(fSavedThreshold);
    }
    fThresholdRaised = false;
    SetVisible(false);
    fOpen = 0;
    if (fDeleteOnClose != 0) {
        PostCommand(this, kDialogDeleteMe);
    }
}

void XAnimDialog::AddControl(XAnimation *control, XPoint offset) {
    if (control == nullptr) {
        return;
    }
    // Add a control only once, since the destructor deletes every entry. A dialog at (100, 50) and
    // offset (10, 20) put it at (110, 70).
    fControls.push_back(control);
    control->SetAttached(false);
    control->MoveTo(position_ + offset);
    control->SetVisible(IsVisible());
    control->SetOrder(order_);
    OrderChanged(nullptr);
}

void XAnimDialog::RemoveControl(XAnimation *control) {
    if (control == nullptr) {
        return;
    }
    auto it = std::find(fControls.begin(), fControls.end(), control);
    if (it == fControls.end()) {
        return;
    }
    fControls.erase(it);
    control->SetAttached(true);
    // Undoes the placing: from (110, 70) with the dialog at (100, 50) the control returns to (10,
    // 20).
    control->OffsetBy(-position_.x, -position_.y);
    if (auto *member = dynamic_cast<MDialogControl *>(control)) {
        member->LeftDialog(this);
    }
}

void XAnimDialog::OnOpen() {}

void XAnimDialog::OnClose() {}

int XAnimDialog::SendCommand(int32_t command) {
    return ProcessCommand(command, this);
}

int XAnimDialog::HandleCommand(int32_t command, XCmdTarget *sender) {
    // Close posts this command instead of deleting directly, so its callers can finish; after the
    // delete no member may be touched.
    if (command == kDialogDeleteMe) {
        delete this;
        return 1;
    }
    if (command == kDialogToFront) {
        if (layer_ != nullptr) {
            layer_->BringToFront(this);
        }
        return 1;
    }
    // The test against 0 keeps a command switched off with 0 from matching. fResult is set first
    // so that OnClose can read it.
    if (command != 0 && (command == fOKCommand || command == fCancelCommand)) {
        fResult = command;
        Close();
        return 1;
    }
    return XCmdTarget::HandleCommand(command, sender);
}

int XAnimDialog::HandleKeyDown(XEvent *event) {
    const uint32_t key = event->GetKeyCode();
    if (key == platform::VK_RETURN && fOKCommand != 0) {
        SendCommand(fOKCommand);
        return 1;
    }
    if (key == platform::VK_ESCAPE && fCancelCommand != 0) {
        SendCommand(fCancelCommand);
        return 1;
    }
    return XCmdTarget::HandleKeyDown(event);
}
