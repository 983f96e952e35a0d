/*
 * Carries input and painting between the platform host and the pane tree. MouseDown, MouseUp and
 * KeyDown deal with the capture and the scanning manager, then hand over to the Route methods,
 * which find the receiver. Points arrive in window coordinates, are converted to the top pane's
 * for the search, then back, and finally to the target's own. Update takes the damage collected by
 * the host and paints it through a context from GetDC, which must be paired with ReleaseDC.
 */
#include "framework/display/XWindow.h"

#include "framework/core/XApplication.h"
#include "framework/display/XPaneDialog.h"
#include "framework/display/XPaneHitTestFilter.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XTracker.h"
#include "framework/media/CRegion.h"
#include "framework/media/XPaletteService.h"
#include "platform/DeviceContext.h"
#include "platform/Host.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Shared by all windows and used to tell whether a repeated click stays on the same pane.
// ForgetPane has to clear it when a pane dies, or a new pane at the same address could pass for
// the old one.
XBasicPane *gLastPressedPane = nullptr;

// The event's point, from window coordinates into the pane's.
XEvent LocalizedTo(XBasicPane &pane, const XEvent &event) {
    XEvent copy = event;
    copy.SetWhere(pane.WindowToLocal(event.GetWhere()));
    return copy;
}

} // namespace

XWindow::XWindow(XTopPane *topPane) : topPane_(topPane) {}

XWindow::~XWindow() {
    // The top pane can outlive the window; without this its destructor would call into a destroyed
    // window.
    if (topPane_ != nullptr) {
        topPane_->ForgetWindow();
    }
}

bool XWindow::IsValid() const {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->HasMainWindow();
}

void XWindow::Invalidate(const XRect &rect) {
    if (IsValid() && !rect.IsEmpty()) {
        platform::GetHost()->InvalidateRect(ToIntRect(rect));
    }
}

void XWindow::Validate(const XRect &rect) {
    if (IsValid()) {
        platform::GetHost()->ValidateRect(ToIntRect(rect));
    }
}

void XWindow::Invalidate(bool) {
    Invalidate(GetClientRect());
}

void XWindow::Update() {
    if (!IsValid()) {
        return;
    }
    const XRect damaged = ToXRect(platform::GetHost()->GetUpdateRect());
    if (damaged.IsEmpty()) {
        return;
    }
    // Cleared before painting, so that damage reported while the panes draw is kept for the next
    // paint instead of being wiped with the old.
    Validate(damaged);
    platform::DeviceContext *dc = GetDC();
    try {
        Paint(dc, &damaged);
    } catch (...) {
        ReleaseDC(dc);
        throw;
    }
    ReleaseDC(dc);
}

int XWindow::KeyDown(const XEvent &event) {
    if (MScanMgr *scanner = XApplication::GetScanMgr()) {
        if (scanner->HandleKey(event.KeyForm()) != 0) {
            return 1;
        }
    }
    return RouteKeyDown(event);
}

int XWindow::KeyUp(const XEvent &event) {
    return RouteKeyUp(event);
}

int XWindow::RouteKeyDown(const XEvent &event) {
    XCmdTarget *target = XCmdTarget::GetCurrentTarget();
    if (target == nullptr) {
        return 0;
    }
    XEvent key = event.KeyForm();
    return target->ProcessKeyDown(&key);
}

int XWindow::RouteKeyUp(const XEvent &event) {
    XCmdTarget *target = XCmdTarget::GetCurrentTarget();
    if (target == nullptr) {
        return 0;
    }
    XEvent key = event.KeyForm();
    return target->ProcessKeyUp(&key);
}

void XWindow::Paint(platform::DeviceContext *dc, const XRect *rect) {
    if (dc == nullptr) {
        return;
    }
    // GetDC has already selected the palette for Update, but Paint may also be given a context
    // from elsewhere.
    GetPaletteService().SelectAppPalette(*dc);
    const XRect area = rect != nullptr ? *rect : ToXRect(dc->GetClipBox());
    DrawPanes(dc, &area);
}

void XWindow::DrawPanes(platform::DeviceContext *dc, const XRect *rect) {
    if (topPane_ == nullptr || dc == nullptr) {
        return;
    }
    XPortDrawer drawer(dc, topPane_);
    if (rect != nullptr) {
        const XRect local = topPane_->WindowToLocal(*rect).Intersect(topPane_->GetLocalBounds());
        topPane_->Draw(drawer, &local);
    } else {
        topPane_->Draw(drawer, nullptr);
    }
    // Drawn after the panes so that it lies on top. It gets the rectangle in window coordinates,
    // not the one clipped to the top pane.
    if (MScanMgr *scanner = XApplication::GetScanMgr()) {
        scanner->DrawPointer(drawer, rect);
    }
}

void XWindow::MouseDown(const XEvent &event) {
    // Taken before the scanning manager sees the press, since MouseUp ignores a release without
    // capture. A press the manager consumes thus still gets its release routed.
    if (platform::Host *host = platform::GetHost()) {
        host->SetCapture();
    }
    if (MScanMgr *scanner = XApplication::GetScanMgr()) {
        if (scanner->HandleClick(event.MouseForm()) != 0) {
            return;
        }
    }
    RouteMouseDown(event);
}

void XWindow::RouteMouseDown(const XEvent &event) {
    if (topPane_ == nullptr) {
        return;
    }
    XEvent mouse = event.MouseForm();
    // The top pane is built without a parent pane, so its parent coordinates are the window's.
    mouse.SetWhere(topPane_->ParentToLocal(mouse.GetWhere()));
    if (!topPane_->HitTest(mouse.GetWhere(), &XPaneHitTestFilter::GetDefault())) {
        return;
    }
    XBasicPane *target = topPane_->FindClickTarget(mouse);
    if (target == nullptr) {
        // A press outside a shown modal dialog: nothing takes it, the user hears so.
        XPaneDialog *modal = XPaneDialog::GetTopModal();
        if (modal != nullptr && modal->IsShown()) {
            if (platform::Host *host = platform::GetHost()) {
                host->Beep();
            }
        }
        return;
    }
    // After a press on pane A, a press on B with count 2 is lowered to 1. B is then remembered, so
    // a following press on B with count 3 keeps its 3.
    if (mouse.clickCount > 1 && target != gLastPressedPane) {
        mouse.clickCount = 1;
    }
    // Remembered before the dispatch, which may delete the pane (a dying pane is forgotten).
    gLastPressedPane = target;
    // Back to window coordinates, which LocalizedTo expects.
    mouse.SetWhere(topPane_->LocalToParent(mouse.GetWhere()));
    target->DispatchMouseDown(LocalizedTo(*target, mouse));
}

void XWindow::MouseUp(const XEvent &event) {
    platform::Host *host = platform::GetHost();
    if (host == nullptr || !host->HasCapture()) {
        return;
    }
    // The capture is held while the release is routed and given back even when a handler throws;
    // otherwise the window would keep the mouse.
    try {
        RouteMouseUp(event);
    } catch (...) {
        host->ReleaseCapture();
        throw;
    }
    host->ReleaseCapture();
}

void XWindow::RouteMouseUp(const XEvent &event) {
    XEvent mouse = event.MouseForm();
    if (XTracker *tracker = XTracker::GetCurrent()) {
        if (XBasicPane *pane = tracker->GetPane()) {
            pane->DispatchMouseUp(LocalizedTo(*pane, mouse));
        } else {
            // Its pane died during the press: the release still ends it.
            std::unique_ptr<XTracker> done(tracker);
            // The unique_ptr deletes the tracker after End, also when End throws.
            tracker->End(mouse);
        }
        return;
    }
    if (topPane_ == nullptr) {
        return;
    }
    mouse.SetWhere(topPane_->ParentToLocal(mouse.GetWhere()));
    if (!topPane_->HitTest(mouse.GetWhere(), &XPaneHitTestFilter::GetDefault())) {
        return;
    }
    XBasicPane *target = topPane_->FindClickTarget(mouse);
    if (target == nullptr) {
        return;
    }
    mouse.SetWhere(topPane_->LocalToParent(mouse.GetWhere()));
    target->DispatchMouseUp(LocalizedTo(*target, mouse));
}

void XWindow::MouseMove(const XEvent &event) {
    RouteMouseMove(event);
}

void XWindow::RouteMouseMove(const XEvent &event) {
    XEvent mouse = event.MouseForm();
    if (XTracker *tracker = XTracker::GetCurrent()) {
        if (XBasicPane *pane = tracker->GetPane()) {
            pane->DispatchMouseMoved(LocalizedTo(*pane, mouse));
        }
        // Moves are dropped when the tracker has lost its pane, and the pane under the mouse stays
        // as it was for the whole of the tracking.
        return;
    }
    if (topPane_ == nullptr) {
        return;
    }
    // Stays null outside the top pane or when no pane wants the move. SetPaneUnderMouse is told
    // even then, so that the previous pane does not remain the one under the mouse.
    XBasicPane *target = nullptr;
    mouse.SetWhere(topPane_->ParentToLocal(mouse.GetWhere()));
    if (topPane_->HitTest(mouse.GetWhere(), &XPaneHitTestFilter::GetDefault())) {
        target = topPane_->FindMoveTarget(mouse);
    }
    if (target != nullptr) {
        mouse.SetWhere(topPane_->LocalToParent(mouse.GetWhere()));
        target->DispatchMouseMoved(LocalizedTo(*target, mouse));
    }
    XBasicPane::SetPaneUnderMouse(target);
}

XRect XWindow::GetClientRect() {
    const XSize size = GetClientSize();
    return {0, 0, size.width, size.height};
}

XPoint XWindow::GetScreenOrigin() const {
    int32_t x = 0;
    int32_t y = 0;
    if (const platform::Host *host = platform::GetHost()) {
        host->GetWindowOrigin(&x, &y);
    }
    return {x, y};
}

platform::DeviceContext *XWindow::GetDC() {
    if (!IsValid()) {
        return nullptr;
    }
    // The window owns each context until ReleaseDC. Holding them by unique_ptr keeps the returned
    // pointers valid when the vector grows or another context is erased.
    dcs_.push_back(std::make_unique<platform::DeviceContext>());
    platform::DeviceContext *dc = dcs_.back().get();
    GetPaletteService().SelectAppPalette(*dc);
    return dc;
}

void XWindow::ReleaseDC(platform::DeviceContext *dc) {
    const auto it = std::find_if(dcs_.begin(), dcs_.end(),
                                 [dc](const auto &owned) { return owned.get() == dc; });
    // A null pointer or a context not from GetDC is ignored, and no present is requested.
    if (it == dcs_.end()) {
        return;
    }
    dcs_.erase(it);
    // What was drawn on the screen shows at the host's next turn.
    if (platform::Host *host = platform::GetHost()) {
        host->RequestPresent();
    }
}

XSize XWindow::GetClientSize() {
    if (!IsValid()) {
        return {};
    }
    // A short-lived context, kept out of dcs_, just to read the width and height in pixels; going
    // through ReleaseDC would request a present for each size query.
    platform::DeviceContext dc;
    return {dc.GetDeviceCaps(platform::HORZRES), dc.GetDeviceCaps(platform::VERTRES)};
}

XBasicPane *XWindow::GetLastPressedPane() {
    return gLastPressedPane;
}

void XWindow::ForgetPane(const XBasicPane *pane) {
    if (gLastPressedPane == pane) {
        gLastPressedPane = nullptr;
    }
}

void *AllocWindowMemory(size_t bytes, bool zeroed) {
    // One byte at least, so that a block of nothing is still a block to free.
    const size_t size = bytes != 0 ? bytes : 1;
    // Both branches use the C heap, so FreeWindowMemory can release either kind with free.
    return zeroed ? std::calloc(size, 1) : std::malloc(size);
}

void FreeWindowMemory(void *block) {
    std::free(block);
}
