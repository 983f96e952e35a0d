/*
 * Extends the slider with paging on the track and a thumb sized to the visible share of the total.
 * A press on the thumb goes to the base slider; one beside it starts a tracker, whose callbacks
 * send page commands until the thumb reaches the mouse. The slider does not change its own value
 * when paging: the command climbs to the bar, which sets the value back on the slider.
 */
#include "framework/controls/XScrollBarSlider.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XTracker.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

constexpr int32_t kPageUp = static_cast<int32_t>(MakeFourCharCode("PgUp"));
constexpr int32_t kPageDown = static_cast<int32_t>(MakeFourCharCode("PgDn"));
constexpr int32_t kShortestThumb = 8;

} // namespace

XScrollBarSlider::XScrollBarSlider(uint32_t id, XPane *parent, const XPoint &position,
                                   const XSize &size, int32_t thumbImageId, bool horizontal)
    : XSlider(id, parent, position, size, thumbImageId, XPoint(0, 0), horizontal) {
    live_ = 1;
}

XScrollBarSlider::XScrollBarSlider(XInStream *stream) : XSlider(stream) {
    live_ = 1;
    if (stream != nullptr) {
        ReadScrollSliderFields(*stream);
    }
}

void XScrollBarSlider::ReadScrollSliderFields(XInStream &stream) {
    interval_ = stream.ReadLong();
    delay_ = stream.ReadLong();
}

void XScrollBarSlider::ReadFrom(XInStream &stream) {
    XSlider::ReadFrom(stream);
    ReadScrollSliderFields(stream);
}

void XScrollBarSlider::WriteTo(XOutStream &stream) const {
    XSlider::WriteTo(stream);
    stream.WriteLong(interval_);
    stream.WriteLong(delay_);
}

int XScrollBarSlider::HandleMouseDown(const XEvent &event) {
    if (IsEnabled() == 0) {
        // Consumed while disabled, so the press goes no further.
        return 1;
    }
    if (thumbRect_.Contains(event.GetWhere())) {
        return XSlider::HandleMouseDown(event);
    }
    // Continuous: the pages repeat while the mouse is held still.
    new XTracker(this, true);
    return 1;
}

void XScrollBarSlider::TrackBegin(XTracker &, const XEvent &event) {
    paging_ = 1;
    const XPoint where = event.GetWhere();
    // The direction is fixed at the press, so a thumb that passes the mouse ends the paging and
    // does not turn it back.
    pageBackward_ =
        (horizontal_ != 0 ? where.x < thumbRect_.left : where.y < thumbRect_.top) ? 1 : 0;
    PageAt(where);
    // TrackMove adds the interval to this time. With a delay of 300 and an interval of 100, a
    // press at 1000 pages at once, again no sooner than 1400, then at least 100 apart.
    nextTime_ = platform::TickCount() + static_cast<uint32_t>(delay_);
}

void XScrollBarSlider::TrackMove(XTracker &, const XEvent &event) {
    const uint32_t now = platform::TickCount();
    // Signed difference: the millisecond count may wrap.
    if (static_cast<int32_t>(now - (nextTime_ + static_cast<uint32_t>(interval_))) < 0) {
        return;
    }
    if (PageAt(event.GetWhere()) != 0) {
        nextTime_ = now;
    }
}

void XScrollBarSlider::TrackEnd(XTracker &, const XEvent &) {
    paging_ = 0;
}

// Sends a page command if the point is still on the pressed side of the thumb. Answers 0 once the
// thumb has reached it, which leaves the repeat time alone; a point outside the slider answers 1
// without paging, so the wait starts anew.
int32_t XScrollBarSlider::PageAt(const XPoint &point) {
    if (!GetLocalBounds().Contains(point)) {
        return 1;
    }
    const bool before = horizontal_ != 0 ? point.x < thumbRect_.left : point.y < thumbRect_.top;
    const bool beyond = horizontal_ != 0 ? point.x > thumbRect_.right : point.y > thumbRect_.bottom;
    if (pageBackward_ != 0 && before) {
        ProcessCommand(kPageUp, this);
        return 1;
    }
    if (pageBackward_ == 0 && beyond) {
        ProcessCommand(kPageDown, this);
        return 1;
    }
    return 0;
}

void XScrollBarSlider::SetBounds(const XRect &bounds, bool redraw) {
    if (bounds == GetBounds()) {
        return;
    }
    XSlider::SetBounds(bounds, redraw);
    ResizeThumb();
}

void XScrollBarSlider::ResizeThumb() {
    // A thumb that is not scaled keeps its size whatever the page and total are.
    if (scaledThumb_ == 0) {
        return;
    }
    const int32_t width = BoundsWidth();
    const int32_t height = BoundsHeight();
    XSize size(width, height);
    if (pageSize_ < total_) {
        const int32_t length = horizontal_ != 0 ? width : height;
        // A page of 10 in a total of 100 on a track of 160 gives 16; a page of 2 gives 3, raised
        // to 8 so it can still be grabbed. The product is taken in 64 bits to avoid overflow. A
        // page that covers the total skips this and the thumb fills the track.
        const auto scaled = static_cast<int32_t>(int64_t{pageSize_} * length / total_);
        (horizontal_ != 0 ? size.width : size.height) = std::max(scaled, kShortestThumb);
    }
    SetThumbSize(size);
}

void XScrollBarSlider::SetTotal(int32_t total) {
    if (total == total_) {
        return;
    }
    total_ = total;
    ResizeThumb();
}

void XScrollBarSlider::SetPageSize(int32_t pageSize) {
    if (pageSize == pageSize_) {
        return;
    }
    pageSize_ = pageSize;
    ResizeThumb();
}
