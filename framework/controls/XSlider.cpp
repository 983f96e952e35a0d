/*
 * Keeps three things in step: the value, the thumb rectangle and the track's geometry. LayoutTrack
 * derives the track ends and the scale from the bounds, the inset and the thumb's size, then
 * PlaceThumb turns the value into a thumb edge; ValueAt goes the other way, from a point to a
 * value. Changes of value pass through StoreValue and changes of range through StoreRange, and
 * both end in PlaceThumb, except while this slider's own thumb is dragged: then TrackThumb moves
 * the thumb and derives the value from it. Orientation and inset must therefore be set before the
 * thumb's size, whose change triggers the layout.
 */
#include "framework/controls/XSlider.h"

#include "framework/controls/ZThumbTracker.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XPixelMap.h"

#include <algorithm>
#include <new>

namespace {

// Bounds for the base class while the pictures are not yet measured; a track picture's size
// replaces it, and without a track picture it stays.
constexpr XSize kDefaultSliderSize(64, 64);

XSize PictureSize(const XPixelMap &map) {
    return map.GetSize();
}

} // namespace

XSlider::XSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                 int32_t thumbImageId, const XPoint &inset, bool horizontal)
    : XRangedControl(id, parent, XRect(position, size), 0, 0), thumbImageID_(thumbImageId),
      horizontal_(horizontal ? 1 : 0), inset_(inset) {
    if (thumbImageId != 0) {
        thumbPicture_ = std::make_unique<XPixelMap>(thumbImageId);
        // Lays out the track as well, so the track ends, the scale and the thumb's place follow
        // from this one call.
        SetThumbSize(PictureSize(*thumbPicture_));
    }
}

XSlider::XSlider(uint32_t id, XPane *parent, const XPoint &position, const XSize &size,
                 XPixelMap *thumb, const XPoint &inset, bool horizontal)
    : XRangedControl(id, parent, XRect(position, size), 0, 0), thumbPicture_(thumb),
      horizontal_(horizontal ? 1 : 0), inset_(inset) {
    if (thumbPicture_ != nullptr) {
        SetThumbSize(PictureSize(*thumbPicture_));
    }
}

XSlider::XSlider(uint32_t id, XPane *parent, const XPoint &position, int32_t trackImageId,
                 int32_t thumbImageId, const XPoint &inset)
    : XRangedControl(id, parent, XRect(position, kDefaultSliderSize), 0, 0),
      trackImageID_(trackImageId), thumbImageID_(thumbImageId), inset_(inset) {
    // A failing thumb picture leaves nothing behind: the track picture is owned already.
    trackPicture_ = std::make_unique<XPixelMap>(trackImageId);
    thumbPicture_ = std::make_unique<XPixelMap>(thumbImageId);
    const XSize track = PictureSize(*trackPicture_);
    // Decided before SetThumbSize, because the layout which that call triggers picks its axis from
    // this flag.
    horizontal_ = track.width >= track.height ? 1 : 0;
    SetThumbSize(PictureSize(*thumbPicture_));
    SetSize(XPoint(track.width, track.height), true);
}

XSlider::XSlider(uint32_t id, XPane *parent, const XPoint &position, XPixelMap *track,
                 XPixelMap *thumb, const XPoint &inset)
    : XRangedControl(id, parent, XRect(position, kDefaultSliderSize), 0, 0), trackPicture_(track),
      thumbPicture_(thumb), inset_(inset) {
    const XSize trackSize = trackPicture_ != nullptr ? PictureSize(*trackPicture_) : XSize();
    horizontal_ = trackSize.width >= trackSize.height ? 1 : 0;
    if (thumbPicture_ != nullptr) {
        SetThumbSize(PictureSize(*thumbPicture_));
    }
    if (trackPicture_ != nullptr) {
        SetSize(XPoint(trackSize.width, trackSize.height), true);
    }
}

// Reads only the slider's own fields, since the base constructor has been given the stream
// already; a null stream leaves the member defaults.
XSlider::XSlider(XInStream *stream) : XRangedControl(stream) {
    if (stream != nullptr) {
        ReadSliderFields(*stream);
    }
}

XSlider::~XSlider() = default;

// The order of the reads must match WriteTo field by field. It serves new objects and, through
// ReadFrom, ones already in use.
void XSlider::ReadSliderFields(XInStream &stream) {
    horizontal_ = stream.ReadBool() ? 1 : 0;
    const int32_t x = stream.ReadLong();
    const int32_t y = stream.ReadLong();
    inset_ = XPoint(x, y);
    live_ = stream.ReadBool() ? 1 : 0;
    trackImageID_ = stream.ReadLong();
    thumbImageID_ = stream.ReadLong();
    // Old pictures go first, so an id of 0 really leaves none. Emptying the thumb rectangle also
    // makes SetThumbSize see a change when the new picture is as large as the old one; otherwise
    // it would return early and the new inset and orientation would not be laid out.
    trackPicture_.reset();
    thumbPicture_.reset();
    thumbRect_ = XRect();
    if (trackImageID_ != 0) {
        trackPicture_ = std::make_unique<XPixelMap>(trackImageID_);
    }
    if (thumbImageID_ != 0) {
        thumbPicture_ = std::make_unique<XPixelMap>(thumbImageID_);
    }
    if (trackPicture_ != nullptr) {
        const XSize track = PictureSize(*trackPicture_);
        SetSize(XPoint(track.width, track.height), true);
    }
    if (thumbPicture_ != nullptr) {
        SetThumbSize(PictureSize(*thumbPicture_));
    } else {
        // With no thumb picture SetThumbSize is not called, so the layout has to be asked for
        // here.
        LayoutTrack(false);
    }
}

void XSlider::ReadFrom(XInStream &stream) {
    XRangedControl::ReadFrom(stream);
    ReadSliderFields(stream);
}

// Pictures are stored by id alone: a slider built from picture pointers has ids of 0 and is read
// back without pictures.
void XSlider::WriteTo(XOutStream &stream) const {
    XRangedControl::WriteTo(stream);
    stream.WriteBool(horizontal_ != 0);
    stream.WriteLong(inset_.x);
    stream.WriteLong(inset_.y);
    stream.WriteBool(live_ != 0);
    stream.WriteLong(trackImageID_);
    stream.WriteLong(thumbImageID_);
}

uint32_t XSlider::GetClassCode() const {
    return MakeFourCharCode("Sldr");
}

void XSlider::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (trackPicture_ != nullptr) {
        drawer.DrawPixelMapAt(XPoint(0, 0), *trackPicture_, rect, 1);
    }
    // A disabled slider shows its track without a thumb.
    if (IsEnabled() != 0 && thumbPicture_ != nullptr) {
        drawer.DrawPixelMapAt(thumbRect_.TopLeft(), *thumbPicture_, rect, 1);
    }
}

int XSlider::HandleMouseDown(const XEvent &event) {
    if (IsEnabled() == 0) {
        return 1;
    }
    const XPoint where = event.GetWhere();
    if (!thumbRect_.Contains(where)) {
        // Lands the thumb's leading edge on the last value position at or before the press.
        const int32_t half = static_cast<int32_t>(pixelsPerUnit_) / 2;
        // With a scale of 10 and a track start of 0, a press at 27 asks ValueAt for 22, which
        // gives (5 + 22) / 10 = 2.7, so value 2 with its edge at 20. Without the half it would be
        // 3.2, and the thumb would land at 30, past the press. The jump must come before the
        // tracker is made: once that is current, StoreValue no longer moves the thumb.
        SetValue(ValueAt(XPoint(where.x - half, where.y - half)), true);
    }
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new ZThumbTracker(this);
    return 1;
}

void XSlider::SetBounds(const XRect &bounds, bool redraw) {
    if (bounds == GetBounds()) {
        return;
    }
    // The base takes the new bounds first, because LayoutTrack measures the local bounds.
    XRangedControl::SetBounds(bounds, redraw);
    LayoutTrack(redraw);
}

// Called after thumbRect_ has changed; the caller passes the rectangle it saved before.
void XSlider::InvalidateMove(const XRect &oldRect, bool redraw) {
    if (redraw && oldRect != thumbRect_) {
        InvalidateRect(oldRect, 1);
        InvalidateRect(thumbRect_, 1);
    }
}

void XSlider::SetValue(int32_t value, bool redraw) {
    const int32_t clamped = Clamp(value);
    if (clamped == GetValue()) {
        return;
    }
    const XRect old = thumbRect_;
    StoreValue(clamped, redraw);
    InvalidateMove(old, redraw);
}

bool XSlider::IsDraggingThumb() const {
    auto *tracker = dynamic_cast<ZThumbTracker *>(XBaseTracker::GetCurrentTracker());
    // The slider is compared too, so that dragging another slider's thumb does not stop this one
    // from following its value.
    return tracker != nullptr && tracker->GetSlider() == this;
}

void XSlider::StoreValue(int32_t value, bool redraw) {
    XRangedControl::StoreValue(value, redraw);
    // During a drag the thumb follows the mouse, not the value.
    if (!IsDraggingThumb()) {
        PlaceThumb(redraw);
    }
}

void XSlider::StoreRange(int32_t minimum, int32_t maximum, bool redraw) {
    XRangedControl::StoreRange(minimum, maximum, redraw);
    // The scale depends on the range, so it comes before the placing that uses it. Unlike
    // StoreValue, this places the thumb even during a drag.
    ComputePixelsPerUnit();
    PlaceThumb(redraw);
}

// A scale of 0 marks an empty track or an empty range, and ValueAt tests for it before dividing. A
// track from 4 to 104 with a range of 0 to 50 gives 2 pixels per unit.
void XSlider::ComputePixelsPerUnit() {
    if (trackStart_ == trackEnd_ || minimum_ == maximum_) {
        pixelsPerUnit_ = 0.0f;
    } else {
        pixelsPerUnit_ =
            static_cast<float>(trackEnd_ - trackStart_) / static_cast<float>(maximum_ - minimum_);
    }
}

void XSlider::SetThumbSize(const XSize &size) {
    if (thumbRect_.Width() == size.width && thumbRect_.Height() == size.height) {
        return;
    }
    // Damaged here because LayoutTrack saves its old rectangle only after the resize and so never
    // sees the former size.
    InvalidateRect(thumbRect_, 1);
    thumbRect_.right = thumbRect_.left + size.width;
    thumbRect_.bottom = thumbRect_.top + size.height;
    LayoutTrack(true);
}

// The track ends bound the thumb's leading edge, not its whole length. A horizontal slider 200
// wide with an inset of 4 and a thumb 16 wide gets a track from 4 to 180, so the thumb's far side
// stops at 196, again 4 from the border. Across the track the thumb sits at the inset.
void XSlider::LayoutTrack(bool redraw) {
    const XRect local = GetLocalBounds();
    const int32_t w = thumbRect_.Width();
    const int32_t h = thumbRect_.Height();
    const XRect old = thumbRect_;
    if (horizontal_ != 0) {
        trackStart_ = static_cast<int16_t>(inset_.x);
        trackEnd_ = static_cast<int16_t>(local.Width() - inset_.x - w);
        thumbRect_.top = inset_.y;
        thumbRect_.bottom = thumbRect_.top + h;
    } else {
        trackStart_ = static_cast<int16_t>(inset_.y);
        trackEnd_ = static_cast<int16_t>(local.Height() - inset_.y - h);
        thumbRect_.left = inset_.x;
        thumbRect_.right = thumbRect_.left + w;
    }
    ComputePixelsPerUnit();
    InvalidateMove(old, redraw);
    PlaceThumb(redraw);
}

// The maximum is placed at trackEnd_ directly, so that truncated float arithmetic cannot leave the
// thumb a pixel short. With a range of 0 to 3 on a track from 0 to 100, value 1 lands at 33 and
// value 3 exactly at 100. An empty range puts the thumb at the start.
void XSlider::PlaceThumb(bool redraw) {
    int32_t edge = 0;
    if (minimum_ == maximum_) {
        edge = trackStart_;
    } else if (GetValue() == maximum_) {
        edge = trackEnd_;
    } else {
        edge = static_cast<int32_t>(static_cast<float>(GetValue() - minimum_) * pixelsPerUnit_ +
                                    static_cast<float>(trackStart_));
    }
    const XRect old = thumbRect_;
    if (horizontal_ != 0) {
        // The far side is set first because Width() still needs the old left edge; the other order
        // would change the thumb's size. The vertical case does the same.
        thumbRect_.right = edge + thumbRect_.Width();
        thumbRect_.left = edge;
    } else {
        thumbRect_.bottom = edge + thumbRect_.Height();
        thumbRect_.top = edge;
    }
    InvalidateMove(old, redraw);
}

void XSlider::ValueChangedWhileTracking() {
    ProcessCommand(static_cast<int32_t>(GetID()), this);
}

void XSlider::TrackingDone() {
    ProcessCommand(static_cast<int32_t>(GetID()), this);
}

int32_t XSlider::ValueAt(const XPoint &point) const {
    if (pixelsPerUnit_ == 0.0f) {
        return minimum_;
    }
    const int32_t c = horizontal_ != 0 ? point.x : point.y;
    // Half a unit is added before the cast truncates, which rounds to the nearest value: with a
    // scale of 10 and a start of 0, an edge at 24 gives 2.9 and so 2, one at 27 gives 3.2 and so
    // 3. Clamp catches points beyond the track.
    const float units =
        (pixelsPerUnit_ / 2.0f + static_cast<float>(c - trackStart_)) / pixelsPerUnit_;
    return Clamp(minimum_ + static_cast<int32_t>(units));
}

void XSlider::TrackThumb(ZThumbTracker &tracker, const XRect &startThumb) {
    if (!tracker.HasMoved()) {
        return;
    }
    const XPoint now = tracker.GetCurrentEvent().GetWhere();
    const XPoint press = tracker.GetPressEvent().GetWhere();
    const int32_t startEdge = horizontal_ != 0 ? startThumb.left : startThumb.top;
    // Travel is measured from the press, not from the previous move, so rounding and clamping do
    // not add up over a drag.
    const int32_t travel = horizontal_ != 0 ? now.x - press.x : now.y - press.y;
    // Limits the travel so that the edge stays on the track: a thumb that started at 40 on a track
    // from 4 to 180 may move by -36 to 140. The inner max keeps the upper bound from falling below
    // the lower, which std::clamp requires, when the thumb is too long for the track.
    const auto d = static_cast<int16_t>(std::clamp(
        travel, trackStart_ - startEdge, std::max(trackStart_ - startEdge, trackEnd_ - startEdge)));
    const XRect old = thumbRect_;
    thumbRect_ = startThumb + (horizontal_ != 0 ? XPoint(d, 0) : XPoint(0, d));
    InvalidateMove(old, true);
    // StoreValue sees the drag and leaves the thumb where the mouse put it, even between two value
    // positions.
    SetValue(ValueAt(thumbRect_.TopLeft()), true);
}

void XSlider::InstallStockClasses() {
    SliderClassCreatorFunctor::Install();
}

// Only a failed allocation becomes a null result; other exceptions reach the caller.
std::unique_ptr<XStreamable> SliderClassCreatorFunctor::Create(XInStream *stream) {
    try {
        return std::make_unique<XSlider>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void SliderClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("Sldr"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new SliderClassCreatorFunctor);
    });
}
