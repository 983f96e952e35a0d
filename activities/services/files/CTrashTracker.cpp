/*
 * Animates a refused drag by moving and scaling its images from where they stand to the can's top
 * left corner. Each frame is worked out from the starting values and the elapsed time, not from
 * the frame before, so slow drawing skips steps but does not lengthen the path. ZoomBack blocks
 * until the time is up.
 */
#include "activities/services/files/CTrashTracker.h"

#include "framework/core/XFixed.h"
#include "framework/display/XAnimation.h"
#include "framework/display/XBasicPane.h"
#include "platform/Clock.h"
#include "platform/Host.h"

#include <algorithm>
#include <vector>

namespace {

// Held at 1, so a late clock reading cannot carry a picture past the can.
double Fraction(uint32_t elapsedMs) {
    return std::min(1.0, static_cast<double>(elapsedMs) / XDragTracker::kZoomBackMs);
}

} // namespace

CTrashTracker::CTrashTracker(const XRect &canRect, const XDragData &data, XAnimationLayer *layer,
                             int32_t hideCursor)
    : XDragTracker(data, layer, hideCursor), canRect_(canRect) {}

XPoint CTrashTracker::GlidePoint(const XPoint &start, const XPoint &end, uint32_t elapsedMs) {
    const double f = Fraction(elapsedMs);
    // The cut applies to the offset: from x 200 to 50 after 100 ms, -150 * 0.3003 is cut to -45,
    // giving 155.
    return {start.x + static_cast<int32_t>((end.x - start.x) * f),
            start.y + static_cast<int32_t>((end.y - start.y) * f)};
}

void CTrashTracker::ZoomBack() {
    const std::vector<XAnimation *> &images = GetImages();
    std::vector<XPoint> starts;
    std::vector<int32_t> widths;
    for (XAnimation *image : images) {
        starts.push_back(image->GetPosition());
        // Taken before the first frame changes the images. The minimum of 1 keeps the scale's
        // division from meeting a zero width.
        widths.push_back(std::max(1, image->GetBoundsRect().Width()));
    }
    XBasicPane *pane = GetPane();
    auto frame = [&](uint32_t elapsed) {
        const double f = Fraction(elapsed);
        for (size_t i = 0; i < images.size(); ++i) {
            images[i]->MoveTo(GlidePoint(starts[i], canRect_.TopLeft(), elapsed));
            // Runs from 1 to can width over picture width: a picture 64 wide and a can 32 wide
            // give 0.75 halfway and 0.5 at the end.
            const double scale =
                1.0 + f * (static_cast<double>(canRect_.Width()) / widths[i] - 1.0);
            images[i]->SetScale(XFixed(scale), XFixed(scale));
        }
        if (pane != nullptr) {
            pane->Update();
        }
    };
    const uint32_t t0 = platform::TickCount();
    uint32_t elapsed = 0;
    while (elapsed < kZoomBackMs) {
        frame(elapsed);
        platform::WaitMs(kZoomFrameMs);
        elapsed = platform::TickCount() - t0; // unsigned: right across the clock's wrap
    }
    // The last frame lies in the can itself, whatever moment the clock gave.
    frame(kZoomBackMs);
}
