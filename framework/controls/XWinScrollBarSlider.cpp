/*
 * Paints the track and the raised thumb of a scroll bar from the state its base class keeps: the
 * thumb's rectangle, the direction and whether a page scroll is under way. Mouse tracking stays
 * with the base, and this class only adds a repaint at its end. Both constructors size the thumb
 * once their own settings are in place.
 */
#include "framework/controls/XWinScrollBarSlider.h"

#include "framework/media/XDrawer.h"

#include <new>

namespace {

constexpr XRGBColor kFace(192, 192, 192);
constexpr XRGBColor kShadow(128, 128, 128);
constexpr XRGBColor kTrack(210, 210, 210);
constexpr int32_t kFirstPageDelay = 300;

} // namespace

XWinScrollBarSlider::XWinScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position,
                                         const XSize &size, bool horizontal)
    : XScrollBarSlider(id, parent, position, size, 0, horizontal) {
    SetOpaque(true);
    delay_ = kFirstPageDelay;
    scaledThumb_ = 1;
    // The base constructor has finished before scaledThumb_ is set, so the thumb is sized here,
    // with the flag already on.
    ResizeThumb();
}

XWinScrollBarSlider::XWinScrollBarSlider(XInStream *stream) : XScrollBarSlider(stream) {
    SetOpaque(true);
    scaledThumb_ = 1;
    ResizeThumb();
}

uint32_t XWinScrollBarSlider::GetClassCode() const {
    return MakeFourCharCode("WSld");
}

void XWinScrollBarSlider::DrawContent(XDrawer &drawer, const XRect *) {
    const XRect local = GetLocalBounds();
    // A disabled slider is one flat area, without track shading or thumb.
    if (IsEnabled() == 0) {
        drawer.FillRect(local, kFace);
        return;
    }
    // For a horizontal slider of (0, 0, 100, 16) with its thumb at (30, 0, 50, 16), the track
    // parts are (0, 0, 30, 16) and (50, 0, 100, 16). A thumb at either end leaves the part on that
    // side empty, and it is skipped.
    const XRect &t = thumbRect_;
    // The track before and after the thumb; a horizontal slider's lie left and right of it.
    const XRect before = horizontal_ != 0 ? XRect(local.left, local.top, t.left, local.bottom)
                                          : XRect(local.left, local.top, local.right, t.top);
    const XRect after = horizontal_ != 0 ? XRect(t.right, local.top, local.right, local.bottom)
                                         : XRect(local.left, t.bottom, local.right, local.bottom);
    if (!before.IsEmpty()) {
        // While paging, only the part of the track on the side being paged towards is dark; the
        // other keeps the normal colour.
        drawer.FillRect(before, paging_ != 0 && pageBackward_ != 0 ? kShadow : kTrack);
    }
    if (!after.IsEmpty()) {
        drawer.FillRect(after, paging_ != 0 && pageBackward_ == 0 ? kShadow : kTrack);
    }
    if (t.IsEmpty()) {
        return;
    }
    // The right and bottom edges lie just outside the rectangle, so the last column and row of the
    // thumb are one less: a right edge of 50 gives r = 49.
    const int32_t r = t.right - 1;
    const int32_t b = t.bottom - 1;
    drawer.DrawLine(XPoint(t.left, t.top), XPoint(r, t.top), kFace);
    drawer.DrawLine(XPoint(t.left, t.top), XPoint(t.left, b), kFace);
    // Drawn after the light edges, so the corners they share, top right and bottom left, end up
    // black.
    drawer.DrawLine(XPoint(r, t.top), XPoint(r, b), kBlack);
    drawer.DrawLine(XPoint(t.left, b), XPoint(r, b), kBlack);
    drawer.DrawLine(XPoint(t.left + 1, t.top + 1), XPoint(r - 1, t.top + 1), kWhite);
    drawer.DrawLine(XPoint(t.left + 1, t.top + 1), XPoint(t.left + 1, b - 1), kWhite);
    drawer.DrawLine(XPoint(r - 1, t.top + 1), XPoint(r - 1, b - 1), kShadow);
    drawer.DrawLine(XPoint(t.left + 1, b - 1), XPoint(r - 1, b - 1), kShadow);
    const XRect face(t.left + 1, t.top + 1, r - 1, b - 1);
    if (!face.IsEmpty()) {
        drawer.FillRect(face, kFace);
    }
}

void XWinScrollBarSlider::TrackEnd(XTracker &tracker, const XEvent &event) {
    XScrollBarSlider::TrackEnd(tracker, event);
    // Comes after the base has handled the release, so the track is repainted from the state that
    // leaves behind.
    Invalidate(1);
}

std::unique_ptr<XStreamable> WinScrollBarSliderClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XWinScrollBarSlider>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void WinScrollBarSliderClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("WSld"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new WinScrollBarSliderClassCreatorFunctor);
    });
}
