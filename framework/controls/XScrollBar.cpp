/*
 * Joins two arrow buttons and a slider into one control whose value is held by the bar itself.
 * Commands from the parts arrive in HandleCommand, which works out a new value, stores it and
 * tells the listeners. The Store methods pass each change of value, range or enabling down through
 * UpdateParts, so the parts follow the bar however the change was made. Parts come either from the
 * stream, found by id, or from Build, and Layout places them whenever the bar's size changes.
 */
#include "framework/controls/XScrollBar.h"

#include "framework/controls/XMacScrollBar.h"
#include "framework/controls/XMacScrollBarSlider.h"
#include "framework/controls/XRepeaterButton.h"
#include "framework/controls/XScrollBarSlider.h"
#include "framework/controls/XWinScrollBar.h"
#include "framework/controls/XWinScrollBarSlider.h"
#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XDrawer.h"

#include <algorithm>

namespace {

constexpr uint32_t kBackArrowId = MakeFourCharCode("ScUp");
constexpr uint32_t kForwardArrowId = MakeFourCharCode("ScDn");
constexpr uint32_t kSliderId = MakeFourCharCode("ScTb");
constexpr int32_t kPageUp = static_cast<int32_t>(MakeFourCharCode("PgUp"));
constexpr int32_t kPageDown = static_cast<int32_t>(MakeFourCharCode("PgDn"));

} // namespace

XScrollBar::XScrollBar(uint32_t id, XPane *parent, const XRect &bounds, bool vertical)
    : XRangedControl(id, parent, bounds, 0, 0), horizontal_(vertical ? 0 : 1) {}

XScrollBar::XScrollBar(XInStream *stream) : XRangedControl(stream) {
    if (stream != nullptr) {
        ReadBarFields(*stream);
    }
}

void XScrollBar::ReadBarFields(XInStream &stream) {
    horizontal_ = stream.ReadBool() ? 1 : 0;
    // Runs after the base has read the children, since the parts are looked up among them.
    FindParts();
}

// A child with the right id but the wrong class counts as absent, because the cast gives null.
void XScrollBar::FindParts() {
    backArrow_ = dynamic_cast<XRepeaterButton *>(FindByID(kBackArrowId));
    forwardArrow_ = dynamic_cast<XRepeaterButton *>(FindByID(kForwardArrowId));
    slider_ = dynamic_cast<XScrollBarSlider *>(FindByID(kSliderId));
    // Build makes parts only when the back arrow is null, so a partial set that includes it would
    // never be completed.
    if (backArrow_ != nullptr && (forwardArrow_ == nullptr || slider_ == nullptr)) {
        throw XDomainException("A scroll bar in the stream has its back arrow but lacks its " +
                               std::string(forwardArrow_ == nullptr ? "forward arrow" : "slider") +
                               ".");
    }
}

void XScrollBar::ReadFrom(XInStream &stream) {
    XRangedControl::ReadFrom(stream);
    ReadBarFields(stream);
}

void XScrollBar::WriteTo(XOutStream &stream) const {
    XRangedControl::WriteTo(stream);
    stream.WriteBool(horizontal_ != 0);
}

// Paging moves one less than a page, so one line stays in view: with value 10 and page size 5,
// page down gives 14 and page up gives 6, before clamping.
int XScrollBar::HandleCommand(int32_t command, XCmdTarget *sender) {
    const int32_t current = GetValue();
    const int32_t page = slider_ != nullptr ? slider_->GetPageSize() : 0;
    int32_t next = current;
    int32_t code = 0;
    switch (static_cast<uint32_t>(command)) {
    case kBackArrowId:
        next = current - 1;
        code = kLineBack;
        break;
    case kForwardArrowId:
        next = current + 1;
        code = kLineForward;
        break;
    case static_cast<uint32_t>(kPageUp):
        next = current - page + 1;
        code = kPageBack;
        break;
    case static_cast<uint32_t>(kPageDown):
        next = current + page - 1;
        code = kPageForward;
        break;
    case kSliderId:
        // The slider already holds the dragged value while the bar still holds the old one, so the
        // comparison below sees the change.
        next = slider_ != nullptr ? slider_->GetValue() : current;
        code = kThumb;
        break;
    default:
        return XRangedControl::HandleCommand(command, sender);
    }
    // Clamped before the comparison, so an arrow pressed at the end of the range counts as no
    // change and stays silent.
    next = Clamp(next);
    if (next != current) {
        // Stored first, so a listener that asks the bar for its value gets the new one.
        StoreValue(next, true);
        Broadcast(SScrollBarMesg{this, code, next});
    }
    return 1;
}

void XScrollBar::DrawContent(XDrawer &drawer, const XRect *) {
    drawer.FrameRect(GetLocalBounds(), XRGBColor(0, 0, 0), XPoint(1, 1));
}

void XScrollBar::SetBounds(const XRect &bounds, bool redraw) {
    const XRect oldLocal = GetLocalBounds();
    XRangedControl::SetBounds(bounds, redraw);
    // Parts are placed in local coordinates, so a bar that only moves needs no new layout.
    if (GetLocalBounds() != oldLocal) {
        Layout(redraw);
    }
}

// Combines the stored flag with the range: a bar with range 0 to 0 answers 0 even when enabled,
// and comes back by itself once the range opens.
int32_t XScrollBar::IsEnabled() const {
    return XRangedControl::IsEnabled() != 0 && minimum_ < maximum_ ? 1 : 0;
}

void XScrollBar::StoreEnabled(int32_t enabled, bool redraw) {
    XRangedControl::StoreEnabled(enabled, redraw);
    UpdateParts(redraw);
}

void XScrollBar::StoreValue(int32_t value, bool redraw) {
    XRangedControl::StoreValue(value, redraw);
    UpdateParts(redraw);
}

void XScrollBar::StoreRange(int32_t minimum, int32_t maximum, bool redraw) {
    XRangedControl::StoreRange(minimum, maximum, redraw);
    UpdateParts(redraw);
    if (slider_ != nullptr) {
        slider_->ResizeThumb();
    }
}

void XScrollBar::Build() {
    building_ = 1;
    if (backArrow_ == nullptr) {
        backArrow_ = MakeBackArrow(kBackArrowId, XPoint(0, 0));
        forwardArrow_ = MakeForwardArrow(kForwardArrowId, XPoint(0, 0));
        // The size is provisional; Layout gives the slider the track between the arrows.
        slider_ = MakeSlider(kSliderId, XPoint(0, 0), XSize(64, 64));
        // The bar's thickness is the arrow's and a pixel of border on each side, along the
        // bottom or right edge of the rectangle it was given.
        const XPoint arrow = backArrow_->GetSize();
        XRect fitted = GetBounds();
        if (horizontal_ != 0) {
            // With an arrow 16 high and bottom at 200, top becomes 182: 16 for the arrow and 2 for
            // the border.
            fitted.top = fitted.bottom - arrow.y - 2;
        } else {
            fitted.left = fitted.right - arrow.x - 2;
        }
        if (fitted != GetBounds()) {
            // The changed thickness makes SetBounds call Layout. When the bar already fits,
            // nothing would trigger it, hence the direct call below.
            SetBounds(fitted, true);
        } else {
            Layout(false);
        }
    }
    UpdateParts(false);
    built_ = 1;
    building_ = 0;
}

// Puts the arrows at the two ends, inside the border, and gives the slider the rest. A vertical
// bar 18 by 200 with 16 by 16 arrows has its forward arrow at y 183 and its track from (1, 17) to
// (17, 183).
void XScrollBar::Layout(bool redraw) {
    if (backArrow_ == nullptr || forwardArrow_ == nullptr) {
        return;
    }
    const int32_t width = BoundsWidth();
    const int32_t height = BoundsHeight();
    const XPoint back = backArrow_->GetSize();
    const XPoint forward = forwardArrow_->GetSize();
    backArrow_->MoveTo(XPoint(1, 1), redraw);
    XRect track;
    if (horizontal_ != 0) {
        forwardArrow_->MoveTo(XPoint(width - forward.x - 1, 1), redraw);
        track = XRect(back.x + 1, 1, width - forward.x - 1, height - 1);
    } else {
        forwardArrow_->MoveTo(XPoint(1, height - forward.y - 1), redraw);
        track = XRect(1, back.y + 1, width - 1, height - forward.y - 1);
    }
    // A bar too short for both arrows would give an inverted track; the slider gets an empty one
    // instead.
    if (track.right < track.left || track.bottom < track.top) {
        track = XRect(0, 0, 0, 0);
    }
    if (slider_ != nullptr) {
        slider_->SetBounds(track, redraw);
    }
}

void XScrollBar::UpdateParts(bool redraw) {
    if (slider_ != nullptr) {
        // The range goes before the value, so that the value meets the new limits and not the old
        // ones.
        slider_->SetRange(minimum_, maximum_, redraw);
        slider_->SetValue(GetValue(), redraw);
    }
    // The bar's own IsEnabled, which includes the range test, so the parts go disabled when there
    // is nothing to scroll.
    const int32_t enabled = IsEnabled();
    if (backArrow_ != nullptr) {
        backArrow_->SetEnabled(enabled, redraw);
    }
    if (forwardArrow_ != nullptr) {
        forwardArrow_->SetEnabled(enabled, redraw);
    }
    if (slider_ != nullptr) {
        slider_->SetEnabled(enabled, redraw);
    }
}

// Kept by the slider alone: before Build there is none, and the call has no effect. The same holds
// for SetPageSize and SetLive.
void XScrollBar::SetTotal(int32_t total) {
    if (slider_ != nullptr) {
        slider_->SetTotal(total);
    }
}

void XScrollBar::SetPageSize(int32_t pageSize) {
    if (slider_ != nullptr) {
        slider_->SetPageSize(pageSize);
    }
}

void XScrollBar::SetLive(bool live) {
    if (slider_ != nullptr) {
        slider_->SetLive(live);
    }
}

void XScrollBar::InstallStockClasses() {
    WinScrollBarClassCreatorFunctor::Install();
    WinScrollBarSliderClassCreatorFunctor::Install();
    MacScrollBarClassCreatorFunctor::Install();
    MacScrollBarSliderClassCreatorFunctor::Install();
}
