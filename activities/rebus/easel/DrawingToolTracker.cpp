/*
 * Turns pointer events into paint steps on the picture. The press and each move to a new picture
 * pixel convert the mouse point, call the tool's PaintStep and then update the pane, so PaintStep
 * has to leave the damage marked, which ShowStep does. The start and last points are the state the
 * tools share.
 */
#include "activities/rebus/easel/DrawingToolTracker.h"

#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBasicPane.h"
#include "framework/display/XLayerPane.h"
#include "framework/media/XPixelMap.h"

namespace {

XBasicPane *PaneOf(XPixMapAnimation *cell) {
    XAnimationLayer *layer = cell != nullptr ? cell->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetPane() : nullptr;
}

// A zoom below 1 (or a divisor of 0) would divide by zero; such a cell shows the picture as is.
int16_t ZoomOf(int16_t numerator, int16_t divisor) {
    // Integer division drops the fraction: 2 over 1 gives 2, while 1 over 2 gives 0 and is raised
    // to 1.
    const int32_t zoom = divisor != 0 ? numerator / divisor : 0;
    return static_cast<int16_t>(zoom >= 1 ? zoom : 1);
}

} // namespace

DrawingToolTracker::DrawingToolTracker(XPixMapAnimation *cell, int16_t zoomNumerator,
                                       XPixMapAnimation *picture, int16_t zoomDivisor,
                                       uint8_t colour, int16_t penWidth, int32_t,
                                       XCmdTarget *target)
    : XTracker(PaneOf(cell), false), cell_(cell), picture_(picture), target_(target),
      snapshot_(picture->GetPixelMap()->Clone()),
      zoomedCanvas_(std::make_unique<PaintCanvas>(cell->GetPixelMap())),
      pictureCanvas_(std::make_unique<PaintCanvas>(picture->GetPixelMap())),
      origin_(cell->GetBoundsRect().TopLeft()), colour_(colour), penWidth_(penWidth),
      zoom_(ZoomOf(zoomNumerator, zoomDivisor)) {}

DrawingToolTracker::~DrawingToolTracker() = default;

// With the cell at (10, 10) and zoom 2, the point (16, 12) becomes (6, 2) and then picture pixel
// (3, 1).
XPoint DrawingToolTracker::ToCanvasPoint(const XPoint &where) const {
    return (where - origin_) / zoom_;
}

void DrawingToolTracker::UpdatePane() {
    if (GetPane() != nullptr) {
        GetPane()->Update();
    }
}

void DrawingToolTracker::TrackBegin(const XEvent &event) {
    XTracker::TrackBegin(event);
    const XPoint p = ToCanvasPoint(event.GetWhere());
    // Both points are set before the first step because the rubber-band tools read the start point
    // in PaintStep.
    startPoint_ = p;
    lastPoint_ = p;
    PaintStep(p);
    UpdatePane();
}

void DrawingToolTracker::TrackMove(const XEvent &event) {
    XTracker::TrackMove(event);
    const XPoint p = ToCanvasPoint(event.GetWhere());
    if (p == lastPoint_) {
        return;
    }
    PaintStep(p);
    UpdatePane();
    // Stored only after the step, so that during PaintStep GetLastPoint still gives the previous
    // pixel.
    lastPoint_ = p;
}

void DrawingToolTracker::TrackEnd(const XEvent &event) {
    XTracker::TrackEnd(event);
    // Posted for each stroke, even one that left the picture as it was.
    PostCommand(target_, kPictureChangedCommand);
}

void DrawingToolTracker::RestoreSnapshot() {
    snapshot_->CopyTo(Picture(), nullptr, 0);
}

void DrawingToolTracker::ShowStep() {
    zoomedCanvas_->ZoomUpFrom(Picture(), zoom_);
    picture_->Invalidate(true);
    cell_->Invalidate(true);
}
