/*
 * Carries out drawing operations as calls on a device context. The constructor used decides
 * ownership: a context obtained from a window is remembered with window_ and released by the
 * destructor, while one passed in leaves window_ null. The origin lives in the context as its
 * viewport origin, so shapes and text are passed on without adding it. Without a context, drawing
 * calls do nothing and queries give a neutral answer, but GetClip throws.
 */
#include "framework/media/XPortDrawer.h"

#include "framework/core/XException.h"
#include "framework/media/CDibG.h"
#include "framework/media/CRegion.h"
#include "framework/media/XFontSpec.h"
#include "platform/DeviceContext.h"

#include <algorithm>

#include "framework/media/XPixelMap.h"

using platform::Region;

namespace {

// The ellipse of the rectangle, made only over the rows the context can show (and `margin`
// rows beyond them, so a frame's edges do not move).
Region OvalRegion(platform::DeviceContext &dc, const XRect &rect, int32_t margin) {
    // Device row 0 is logical row -orgY. With an origin of 30, 480 rows and a margin of 2, the
    // range runs from -32 to 452.
    const int64_t top = -int64_t{dc.GetViewportOrgY()} - margin;
    const int64_t bottom = top + dc.GetDeviceCaps(platform::VERTRES) + 2 * int64_t{margin};
    // Only the top and bottom carry a range here; the limits keep the 64-bit values within what
    // the casts can hold.
    const platform::IntRect rows{0, static_cast<int32_t>(std::max<int64_t>(top, INT32_MIN)), 0,
                                 static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))};
    return Region::Elliptic(ToIntRect(rect), &rows);
}

} // namespace

XPortDrawer::XPortDrawer(platform::DeviceContext *dc, MDrawingPane *pane) : dc_(dc) {
    if (pane != nullptr) {
        // SetupForPane is virtual, but during construction this class's own version runs, even
        // when the object is of a derived class.
        SetupForPane(*pane);
    }
}

XPortDrawer::XPortDrawer(MDrawingPane *pane) {
    window_ = pane != nullptr ? pane->GetDrawingWindow() : nullptr;
    if (window_ != nullptr) {
        dc_ = window_->GetDC();
        // GetDC may have returned null; SetOrigin then does nothing, so the setup needs no test of
        // its own.
        SetupForPane(*pane);
    }
}

XPortDrawer::XPortDrawer(MDrawingWindow *window) : window_(window) {
    if (window_ != nullptr) {
        dc_ = window_->GetDC();
    }
}

XPortDrawer::~XPortDrawer() {
    // Both tests matter: a caller's context has no window_ and must not be released here, and a
    // window may have had no context to lend.
    if (window_ != nullptr && dc_ != nullptr) {
        window_->ReleaseDC(dc_);
    }
}

void XPortDrawer::SetupForPane(MDrawingPane &pane) {
    SetOrigin(pane.GetWindowOrigin());
}

XSize XPortDrawer::GetSize() {
    // A window's client area takes precedence; otherwise the size is the device's resolution,
    // whatever the clip.
    if (window_ != nullptr) {
        return window_->GetClientSize();
    }
    if (dc_ == nullptr) {
        return XSize();
    }
    return XSize(dc_->GetDeviceCaps(platform::HORZRES), dc_->GetDeviceCaps(platform::VERTRES));
}

XPoint XPortDrawer::GetOrigin() {
    return dc_ ? XPoint(dc_->GetViewportOrgX(), dc_->GetViewportOrgY()) : XPoint();
}

void XPortDrawer::SetOrigin(const XPoint &origin) {
    if (dc_) {
        dc_->SetViewportOrg(origin.x, origin.y);
    }
}

void XPortDrawer::ClipToBounds() {
    if (dc_) {
        // Selecting null removes the clip altogether, where XPixelMapDrawer installs a rectangle
        // of the target's bounds.
        dc_->SelectClipRgn(nullptr);
    }
}

void XPortDrawer::GetClip(CRegion &region) {
    // The region needs a handle before the call below, because the context writes its clip into
    // that existing region.
    if (dc_ == nullptr || !region.EnsureHandle()) {
        throw XRangeException("The drawer's clip could not be read.");
    }
    if (dc_->GetClipRgn(*region.GetHandle()) == 0) {
        region.DeleteObject(); // no clip region: the region stands for no clipping
    }
}

void XPortDrawer::SetClipRgn(const CRegion &region) {
    if (dc_) {
        dc_->SelectClipRgn(region.GetHandle());
    }
}

void XPortDrawer::SetClipRect(const XRect &rect) {
    if (dc_) {
        const Region region = Region::FromRect(ToIntRect(rect));
        dc_->SelectClipRgn(&region);
    }
}

int32_t XPortDrawer::ExcludeClipRect(const XRect &rect) {
    // Without a context the result is the error code, so a caller can tell this from a clip that
    // was changed.
    return dc_ ? dc_->ExcludeClipRect(ToIntRect(rect)) : platform::RGN_ERROR;
}

int32_t XPortDrawer::IntersectClipRect(const XRect &rect) {
    return dc_ ? dc_->IntersectClipRect(ToIntRect(rect)) : platform::RGN_ERROR;
}

XRect XPortDrawer::GetClipBox() {
    if (dc_ == nullptr) {
        return kEmptyRect;
    }
    // The context's box is taken as device coordinates, so the origin is subtracted: a left edge
    // at 50 with an origin of 20 becomes 30.
    return ToXRect(dc_->GetClipBox()) - GetOrigin();
}

bool XPortDrawer::RectVisible(const XRect &rect) {
    // Without a context nothing counts as visible.
    return dc_ && dc_->RectVisible(ToIntRect(rect));
}

bool XPortDrawer::PointVisible(const XPoint &point) {
    return dc_ && dc_->PtVisible(point.x, point.y);
}

void XPortDrawer::DrawLine(const XPoint &from, const XPoint &to, const XRGBColor &color,
                           int32_t /*mode*/) {
    if (dc_ == nullptr) {
        return;
    }
    // The old pen colour is put back after the line, but the context's current point stays where
    // LineTo left it.
    const uint32_t previous = dc_->SetPenColor(ToColorRef(color));
    dc_->MoveTo(from.x, from.y);
    dc_->LineTo(to.x, to.y);
    dc_->SetPenColor(previous);
}

void XPortDrawer::FrameRect(const XRect &rect, const XRGBColor &color, const XPoint &penSize,
                            int32_t /*mode*/) {
    if (dc_) {
        dc_->FrameRgn(Region::FromRect(ToIntRect(rect)), ToColorRef(color), penSize.x, penSize.y);
    }
}

void XPortDrawer::FillRect(const XRect &rect, const XRGBColor &color, int32_t /*mode*/) {
    if (dc_) {
        dc_->FillRgn(Region::FromRect(ToIntRect(rect)), ToColorRef(color));
    }
}

void XPortDrawer::FrameRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                                 const XRGBColor &color, const XPoint &penSize, int32_t /*mode*/) {
    if (dc_) {
        // The corner sizes go to the region as given; unlike in XPixelMapDrawer, they are not
        // clamped to the rectangle here.
        dc_->FrameRgn(Region::RoundRect(ToIntRect(rect), cornerWidth, cornerHeight),
                      ToColorRef(color), penSize.x, penSize.y);
    }
}

void XPortDrawer::FillRoundRect(const XRect &rect, int16_t cornerWidth, int16_t cornerHeight,
                                const XRGBColor &color, int32_t /*mode*/) {
    if (dc_) {
        dc_->FillRgn(Region::RoundRect(ToIntRect(rect), cornerWidth, cornerHeight),
                     ToColorRef(color));
    }
}

void XPortDrawer::FrameOval(const XRect &rect, const XRGBColor &color, const XPoint &penSize,
                            int32_t /*mode*/) {
    if (dc_) {
        // Framing also follows the edge where the region was cut to the visible rows, so that cut
        // is kept more than a pen's height away. A pen 3 high gives a margin of 4, a negative one
        // gives 1, and the cap keeps the sum small.
        const int32_t margin = std::clamp(penSize.y, 0, 1 << 20) + 1;
        dc_->FrameRgn(OvalRegion(*dc_, rect, margin), ToColorRef(color), penSize.x, penSize.y);
    }
}

void XPortDrawer::FillOval(const XRect &rect, const XRGBColor &color, int32_t /*mode*/) {
    if (dc_) {
        // A fill draws no edge along the cut, so it needs no margin.
        dc_->FillRgn(OvalRegion(*dc_, rect, 0), ToColorRef(color));
    }
}

void XPortDrawer::DrawText(const char *text, const XRect &rect, const XTextSpec &style) {
    if (dc_ == nullptr || text == nullptr || *text == 0) {
        return;
    }
    // The context draws text without a background, as this drawer always asked it to.
    const uint32_t previous = dc_->SetTextColor(ToColorRef(style.GetColor()));
    // The rectangle goes in unshifted because the viewport origin places it.
    DrawTextInDC(dc_, rect, text, style);
    dc_->SetTextColor(previous);
}

void XPortDrawer::CopyPixMap(const XPixelMap &map, const XRect &source, const XRect &dest,
                             const XRect *clip, uint32_t flags) {
    CDibG *dib = map.GetDib();
    if (dc_ == nullptr || dib == nullptr) {
        return;
    }
    // The caller's clip is forwarded as it is, without being intersected with the drawer's clip
    // box first, and only the transparent bit of the flags is read.
    dib->Draw(dc_, dest.left, dest.top, dest.Width(), dest.Height(), source.left, source.top,
              source.Width(), source.Height(), clip, (flags & CDibG::kTransparent) != 0);
}
