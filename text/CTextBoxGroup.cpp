/*
 * Passes activation and keys from a pane to the group's current box, which the box list keeps
 * track of. HandleKeyDown is the pane's way in; it calls HandleKey and refreshes the pane if the
 * key was handled. Panes report through HeldBy and ReleasedBy when they start and stop holding the
 * group, and the destructor uses that record to detach from them.
 */
#include "text/CTextBoxGroup.h"

#include "framework/core/XEvent.h"
#include "framework/display/XAnimation.h"
#include "platform/Messages.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextLayerPane.h"

#include <algorithm>

CTextBoxGroup::CTextBoxGroup(CTextAnimationLayer *layer, CTextLayerPane *pane,
                             int32_t defaultFontId, CTextLayerPane *ownerPane,
                             XAnimation *indicator, int32_t raiseNow)
    : pane_(pane), layer_(layer), defaultFontId_(defaultFontId), raiseNow_(raiseNow),
      indicator_(indicator), ownerPane_(ownerPane != nullptr ? ownerPane : GetCurrentPane()) {
    if (CTextLayerPane *current = GetCurrentPane()) {
        // Done in the body, when the members are initialised, because the pane may call back into
        // the group.
        current->SetActiveGroup(this);
    }
}

CTextBoxGroup::~CTextBoxGroup() {
    // Each box leaves through its own SetGroup, which takes it out of the list.
    for (int32_t n = boxes_.GetCount(); n > 0 && boxes_.GetCount() > 0; --n) {
        // Takes the first box each time, since the list shortens as boxes leave; n limits the
        // rounds, so the loop ends even if a box stays listed.
        boxes_.GetAt(0)->SetGroup(nullptr);
    }
    // Each pane that holds the group lets it go, the current one or not; RemoveGroup calls
    // ReleasedBy, which shrinks the list.
    while (!holders_.empty()) {
        CTextLayerPane *pane = holders_.back();
        pane->RemoveGroup(this);
        // Repeated here so that the list is sure to shrink and the loop to end; releasing a pane
        // that is already gone does nothing.
        ReleasedBy(pane);
    }
}

void CTextBoxGroup::HeldBy(CTextLayerPane *pane) {
    // A pane is recorded once however often it reports, so one release is enough.
    if (pane != nullptr && std::find(holders_.begin(), holders_.end(), pane) == holders_.end()) {
        holders_.push_back(pane);
    }
}

void CTextBoxGroup::ReleasedBy(CTextLayerPane *pane) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), pane), holders_.end());
}

void CTextBoxGroup::Activate() {
    if (active_ != 0) {
        return;
    }
    if (indicator_ != nullptr) {
        XAnimationLayer *own = indicator_->GetLayer();
        CTextLayerPane *current = GetCurrentPane();
        CTextAnimationLayer *textLayer =
            current != nullptr ? current->GetTextAnimationLayer() : nullptr;
        if (raiseNow_ == 0 && textLayer != nullptr && own == textLayer) {
            // Raised once the press that activated the group has been handled.
            textLayer->SetRaiseAfterPress(indicator_);
        } else if (own != nullptr) {
            own->BringToFront(indicator_);
        }
        indicator_->Invalidate(false);
    }
    if (MTextBoxFocus *box = boxes_.GetCurrent()) {
        box->Activate();
    }
    // Set last, so IsActive still answers false while the box is being activated.
    active_ = 1;
}

void CTextBoxGroup::Deactivate() {
    if (active_ == 0) {
        return;
    }
    if (MTextBoxFocus *box = boxes_.GetCurrent()) {
        box->Deactivate();
    }
    active_ = 0;
}

int CTextBoxGroup::HandleKeyDown(const XEvent &event) {
    if (boxes_.GetCount() == 0) {
        return 0;
    }
    const int handled = HandleKey(event);
    if (handled != 0 && pane_ != nullptr) {
        pane_->Update();
    }
    return handled;
}

int CTextBoxGroup::HandleKey(const XEvent &event) {
    MTextBoxFocus *box = boxes_.GetCurrent();
    if (box == nullptr) {
        return 0;
    }
    if (event.GetKeyCode() == platform::VK_TAB &&
        box->GetTabHandling() == MTextBoxFocus::kTabMovesFocus && boxes_.GetCount() >= 2) {
        boxes_.FindNext(box,
                        event.shiftState != 0 ? CTextBoxList::kBackwards : CTextBoxList::kForwards);
        // Reported as not handled although the focus moved, so HandleKeyDown does not update the
        // pane for it.
        return 0;
    }
    return box->HandleKeyEvent(event);
}
