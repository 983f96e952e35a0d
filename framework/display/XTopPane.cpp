/*
 * Decides which pane a mouse event or a repaint goes to. Both event searches share FindTarget and
 * differ only in their filter, which adds a question to the pane after the plain hit test. Drawing
 * first asks FindOpaquePane for a pane that hides everything behind it, and falls back to the
 * whole tree when there is none.
 */
#include "framework/display/XTopPane.h"

#include "framework/display/XCursorSaver.h"
#include "framework/display/XPaneDialog.h"
#include "framework/display/XWindow.h"
#include "framework/media/XDrawer.h"

bool XMouseClickFilter::Accept(XBasicPane &pane, const XPoint &point) {
    return XPaneHitTestFilter::Accept(pane, point) && pane.AcceptsClicks() != 0;
}

bool XMouseMoveFilter::Accept(XBasicPane &pane, const XPoint &point) {
    return XPaneHitTestFilter::Accept(pane, point) && pane.WantsMouseMoved() != 0;
}

XTopPane::XTopPane(uint32_t id, XWindow *window, const XRect &bounds)
    : XPane(id, nullptr, bounds), window_(window),
      clickFilter_(std::make_unique<XMouseClickFilter>()),
      moveFilter_(std::make_unique<XMouseMoveFilter>()) {
    if (window_ != nullptr) {
        window_->SetTopPane(this);
    }
    SetNextHandler(window_);
}

XTopPane::~XTopPane() {
    // Done in this body because, once a base destructor runs, virtual calls such as GetWindow no
    // longer reach this class.
    DeleteChildren(true);
    // The window may have been given another top pane since, which must stay in place.
    if (window_ != nullptr && window_->GetTopPane() == this) {
        window_->SetTopPane(nullptr);
    }
}

int XTopPane::WantsMouseMoved() {
    return IsShown() ? 1 : 0;
}

int XTopPane::MouseEnter() {
    SetCursorById(XCursorID(kArrowCursor));
    return 1;
}

XBasicPane *XTopPane::FindTarget(const XEvent &event, XPaneHitTestFilter *filter) {
    XPaneDialog *modal = XPaneDialog::GetTopModal();
    if (modal != nullptr && modal->IsShown()) {
        return modal->FindPaneAt(modal->WindowToLocal(LocalToWindow(event.GetWhere())), filter);
    }
    return FindPaneAt(event.GetWhere(), filter);
}

XBasicPane *XTopPane::FindClickTarget(const XEvent &event) {
    return FindTarget(event, clickFilter_.get());
}

XBasicPane *XTopPane::FindMoveTarget(const XEvent &event) {
    return FindTarget(event, moveFilter_.get());
}

void XTopPane::SetClickFilter(XMouseClickFilter *filter, bool deleteOld) {
    // Released first, so that reset does not delete the old filter; the caller must then still
    // hold a pointer to it.
    if (!deleteOld) {
        (void)clickFilter_.release();
    }
    clickFilter_.reset(filter);
}

void XTopPane::SetMoveFilter(XMouseMoveFilter *filter, bool deleteOld) {
    if (!deleteOld) {
        (void)moveFilter_.release();
    }
    moveFilter_.reset(filter);
}

XBasicPane *XTopPane::FindOpaquePane(XBasicPane &pane, const XRect &rect) {
    if (!pane.GetLocalBounds().Contains(rect)) {
        return nullptr;
    }
    // The pane itself is only the fallback, since a covering child lies in front of it.
    XBasicPane *candidate = pane.IsOpaque() ? &pane : nullptr;
    if (auto *parent = dynamic_cast<XPane *>(&pane)) {
        XBasicPane *front = nullptr;
        for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
            XBasicPane *child = parent->GetChildAt(i);
            if (!child->IsShown()) {
                continue;
            }
            if (XBasicPane *found = FindOpaquePane(*child, child->ParentToLocal(rect))) {
                // Later children lie in front, so the last find wins: if children 0 and 2 both
                // cover the rectangle, 2 is returned.
                front = found;
            }
        }
        if (front != nullptr) {
            return front;
        }
    }
    return candidate;
}

void XTopPane::Draw(XDrawer &drawer, const XRect *rect) {
    if (IsShown() && rect != nullptr) {
        if (XBasicPane *opaque = FindOpaquePane(*this, *rect)) {
            if (opaque != this) {
                // Only the covering pane is drawn; nothing behind it shows.
                const XPoint origin = drawer.GetOrigin();
                // The drawer moves by the distance between the two panes: from a top pane at (0,
                // 0) to one at (40, 30) it shifts by (40, 30). The rectangle is converted to
                // match.
                const XPoint offset = opaque->GetWindowOrigin() - GetWindowOrigin();
                const XRect inPane = opaque->WindowToLocal(LocalToWindow(*rect));
                drawer.OffsetOrigin(offset);
                try {
                    opaque->Draw(drawer, &inPane);
                } catch (...) {
                    drawer.SetOrigin(origin);
                    throw;
                }
                // XWindow::DrawPanes goes on to use this drawer for the scanning pointer, so the
                // origin has to be put back.
                drawer.SetOrigin(origin);
                return;
            }
        }
    }
    XPane::Draw(drawer, rect);
}
