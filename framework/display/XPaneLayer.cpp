/*
 * Drives a layer pane's repainting from a timer. Fire steps the stack, then RedrawDamage composes
 * what changed and passes it to the pane for invalidation. DrawPanes later paints the child panes
 * over the composed areas. The two halves meet in paneDamage_, which composing adds to and
 * painting empties.
 */
#include "framework/display/XPaneLayer.h"

#include "framework/display/XLayerPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/XDrawer.h"

#include <algorithm>
#include <cstdint>

XPaneLayer::XPaneLayer(XLayerPane *pane) : XLayer(nullptr, nullptr), XTimer(0, 0), pane_(pane) {
    kind_ = kPaneLayerKind;
    if (pane_ != nullptr) {
        paneDamage_.SetRect(pane_->GetLocalBounds());
    }
}

XPaneLayer::~XPaneLayer() = default;

void XPaneLayer::Draw(XDrawer &drawer, const XDamage &damage) {
    if (below_ != nullptr) {
        below_->Draw(drawer, damage);
    }
}

std::unique_ptr<XDamage> XPaneLayer::NewDamage() {
    return std::make_unique<XRectListDamage>();
}

void XPaneLayer::RedrawDamage() {
    if (HasDamage() == 0) {
        return;
    }
    std::unique_ptr<XDamage> damage = NewDamage();
    Compose(*damage);
    paneDamage_.AddDamage(*damage);
    if (pane_ != nullptr) {
        pane_->InvalidateDamage(*damage);
    }
}

void XPaneLayer::Fire() {
    Step();
    RedrawDamage();
    if (updateAtOnce_ != 0 && pane_ != nullptr) {
        if (XWindow *window = pane_->GetWindow()) {
            window->Update();
        }
    }
}

uint32_t XPaneLayer::GetMsUntilDue(uint32_t now) {
    if (HasDamage() != 0) {
        return 0;
    }
    const int32_t next = GetNextStepTime();
    // INT32_MAX means no step is scheduled, and is answered as the longest possible wait.
    if (next == INT32_MAX) {
        return UINT32_MAX;
    }
    // An animation steps once the clock has passed its time.
    const int64_t left = static_cast<int64_t>(next) + 1 - static_cast<int32_t>(now);
    // With a step at 1000, a clock of 990 gives 11 and a clock of 1005 gives -4, raised to 0. The
    // 64-bit sum keeps the added 1 from overflowing.
    return static_cast<uint32_t>(std::max<int64_t>(left, 0));
}

void XPaneLayer::DrawPanes(XDrawer &drawer) {
    if (paneDamage_.IsEmpty() || pane_ == nullptr) {
        return;
    }
    const XRect damaged = paneDamage_.GetBounds();
    const XRect local = pane_->GetLocalBounds();
    const XPoint saved = drawer.GetOrigin();
    try {
        for (int32_t i = 0; i < pane_->GetChildCount(); ++i) {
            XBasicPane *child = pane_->GetChildAt(i);
            // Set from the saved origin each time, so the children's offsets do not add up.
            drawer.SetOrigin(saved + child->GetPosition());
            const XRect common = child->GetBounds().Intersect(local).Intersect(damaged);
            if (!common.IsEmpty()) {
                const XRect inChild = child->ParentToLocal(common);
                child->Draw(drawer, &inChild);
            }
        }
    } catch (...) {
        drawer.SetOrigin(saved);
        throw;
    }
    drawer.SetOrigin(saved);
    // Reached only when every child was painted; after an exception the damage stays for the next
    // call.
    paneDamage_.MakeEmpty();
}
