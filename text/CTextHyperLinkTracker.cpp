/*
 * Turns a press on a link into a pressed look that follows the pointer, and a release over that
 * link into its activation. Moves and the release both ask IsOnLink afresh, so dragging off and
 * back restores the look. When the reference's object is no hyperlink, link_ is null and the
 * handlers do nothing.
 */
#include "text/CTextHyperLinkTracker.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"
#include "text/CTextBox.h"
#include "text/EmbedHyperLink.h"
#include "text/EmbedRef.h"

namespace {

XLayerPane *PaneOf(CTextBox *box) {
    XAnimationLayer *layer = box != nullptr ? box->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

} // namespace

CTextHyperLinkTracker::CTextHyperLinkTracker(CTextBox *box, EmbedRef *ref)
    : XTracker(PaneOf(box), false), box_(box), ref_(ref),
      link_(dynamic_cast<EmbedHyperLink *>(ref->GetObject())) {}

bool CTextHyperLinkTracker::IsOnLink(const XEvent &event) {
    if (box_ == nullptr || link_ == nullptr) {
        return false;
    }
    // Box-relative: a press at (120, 50) in a box at (100, 40) gives (20, 10).
    const XPoint point = event.GetWhere() - box_->GetBoxBounds().TopLeft();
    if (!box_->GetTextRect().Contains(point)) {
        return false;
    }
    int32_t hit = 0;
    const int32_t index = box_->CharIndexAtPoint(point, hit);
    // Comparing references keeps a neighbouring link from counting as this one.
    return hit != 0 && CTextBoxEmbeds::FindLinkAt(box_->GetText().GetEmbedList(), index) == ref_;
}

void CTextHyperLinkTracker::TrackBegin(const XEvent &) {
    if (link_ != nullptr) {
        link_->NotePress();
        link_->SetPressed(box_, true);
    }
}

void CTextHyperLinkTracker::TrackMove(const XEvent &event) {
    if (link_ != nullptr) {
        link_->SetPressed(box_, IsOnLink(event));
    }
}

void CTextHyperLinkTracker::TrackEnd(const XEvent &event) {
    if (link_ == nullptr) {
        return;
    }
    // The look is cleared wherever the release falls, and before the link acts.
    link_->SetPressed(box_, false);
    if (IsOnLink(event)) {
        link_->Activate();
    }
}
