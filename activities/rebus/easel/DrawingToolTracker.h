#pragma once
// DrawingToolTracker: one stroke of an easel drawing tool, from the press to the release.
//
// The easel shows the picture being painted twice: as a thumbnail (the picture animation, whose
// pixel map is the picture itself) and zoomed in the canvas cell. A stroke paints on the
// picture, in picture pixels: each mouse point is taken relative to the cell and divided by the
// zoom, and a move that stays on the same picture pixel paints nothing. After every step the
// zoomed view is made again from the whole picture and both animations are redrawn at once.
//
// The tracker copies the picture at the press, so the rubber-band tools (line, rectangle, oval)
// and the drag tool redraw from the same starting picture at every move. At the release it
// posts command 599000 (a picture changed) to its target, which learns of the change after the
// tracker is gone. Each tool says what one step paints (PaintStep).

#include "activities/rebus/easel/PaintCanvas.h"
#include "framework/core/XPoint.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/display/XTracker.h"

#include <cstdint>
#include <memory>

class XCmdTarget;
class XPixelMap;

class DrawingToolTracker : public XTracker {
public:
    static constexpr int32_t kPictureChangedCommand = 599000;

    // The zoom is zoomNumerator / zoomDivisor (the easel shows 2 over 1); the ignored value is
    // the easel's and plays no part.
    DrawingToolTracker(XPixMapAnimation *cell, int16_t zoomNumerator, XPixMapAnimation *picture,
                       int16_t zoomDivisor, uint8_t colour, int16_t penWidth, int32_t ignored,
                       XCmdTarget *target);
    ~DrawingToolTracker() override;

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    // Paints one step of the stroke ending at the picture pixel p.
    virtual void PaintStep(const XPoint &p) = 0;

    // The picture pixel under a point of the pane.
    XPoint ToCanvasPoint(const XPoint &where) const;

    int16_t GetZoom() const { return zoom_; }
    const XPoint &GetStartPoint() const { return startPoint_; }
    const XPoint &GetLastPoint() const { return lastPoint_; }

protected:
    // The snapshot over the picture again, as at the press.
    void RestoreSnapshot();
    // The zoomed view made again from the picture, and both animations redrawn.
    void ShowStep();
    // Redraws the pane's damage now.
    void UpdatePane();

    XPixelMap &Picture() const { return *picture_->GetPixelMap(); }
    XPixelMap &Snapshot() const { return *snapshot_; }
    PaintCanvas &PictureCanvas() const { return *pictureCanvas_; }
    uint8_t GetColour() const { return colour_; }
    int16_t GetPenWidth() const { return penWidth_; }

private:
    XPixMapAnimation *cell_;
    XPixMapAnimation *picture_;
    XCmdTarget *target_;
    std::unique_ptr<XPixelMap> snapshot_;
    std::unique_ptr<PaintCanvas> zoomedCanvas_;
    std::unique_ptr<PaintCanvas> pictureCanvas_;
    XPoint origin_;
    uint8_t colour_;
    int16_t penWidth_;
    int16_t zoom_;
    XPoint lastPoint_;
    XPoint startPoint_;
};
